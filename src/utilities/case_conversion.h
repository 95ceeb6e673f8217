// Case conversion of chosen columns of the address file: convertCase (one
// value) and CaseConversion (the walk over the records, written back as it
// goes). TConvertToUpper is its window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/ui.h"

namespace xbase {
class CodePage;
}

namespace utilities {

enum class CaseKind { kUpper, kLower, kFirstCapital };
enum class CaseRecords { kCurrent, kAll, kFilter };

// The columns that can be converted, in the order each record is converted:
// the window's check box, its label and the field.
struct CaseColumn {
  const char* control;
  const char* label;
  const char* field;
};
inline constexpr CaseColumn kCaseColumns[] = {
    {"cLast", "Last", "LNAME"},
    {"cFirst", "First", "FNAME"},
    {"cMiddle", "Middle", "MIDDLE"},
    {"ctitle", "Title", "TITLE"},
    {"cOrganization", "Organization", "ORG"},
    {"cStreet", "Address 1", "STREET"},
    {"CsTREET2", "Address 2", "STREET2"},
    {"cCity", "City", "CITY"},
    {"cState", "State/Province", "STATE"},
    {"cZip", "Zip/Postal Code", "ZIP"},
    {"cCountry", "Country", "COUNTRY"},
    {"cPrefix", "Prefix", "PREFIX"},
    {"cUser1", "Comment 1", "USER1"},
    {"cUser2", "Comment 2", "USER2"},
    {"cCodes", "Codes", "CODES"},
};

// text in the chosen case. Every letter of the file's code page changes, as
// the engine's UPPER( and LOWER( change it, so "josé" becomes "JOSÉ". First
// letter capitalized lower-cases the whole value and then capitalizes its
// first character and every character after a blank; only the blank starts
// a word, so O'BRIEN becomes O'brien and 1ST AVE becomes 1st Ave.
QString convertCase(const QString& text, CaseKind kind, const xbase::CodePage& codePage);

class CaseConversion {
 public:
  // Told the percent done after each record (the next record already in
  // hand); returns false to stop there.
  using Progress = std::function<bool(int percent)>;

  struct Outcome {
    int converted = 0;
    bool cancelled = false;
    bool failed = false;  // a record could not be written; the user was told
  };

  // engine: the address file's engine calls, over the cursor to convert.
  CaseConversion(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

  // Converts fields of the current record, of every record not flagged
  // deleted, or of every record of the present view. The view and the
  // current record are as they were afterwards. A record the engine refuses
  // to write is left as it was and ends the run.
  Outcome run(const QStringList& fields, CaseKind kind, CaseRecords records,
              const Progress& progress = nullptr);

 private:
  data::Apollo& engine_;
  platform::Ui& ui_;
};

}  // namespace utilities
