// Replacing the values of one column of the address file: ReplaceRequest
// (what the user asked for), replaceConfirmation (the question put before a
// run), replaceText (replacing the matching text within a value) and
// SearchReplace (the walk over the records). TSearchAndReplace is its window.
#pragma once

#include <QString>
#include <functional>

#include "data/apollo.h"
#include "platform/ui.h"

namespace xbase {
class CodePage;
}

namespace utilities {

// The columns offered, in the order of the drop-down: caption and field.
struct ReplaceColumn {
  const char* caption;
  const char* field;
};
inline constexpr ReplaceColumn kReplaceColumns[] = {
    {"Last Name", "LNAME"},   {"First Name", "FNAME"}, {"Middle Initial", "MIDDLE"},
    {"Title", "TITLE"},       {"Organization", "ORG"}, {"Address 1", "STREET"},
    {"Address 2", "STREET2"}, {"City", "CITY"},        {"State", "STATE"},
    {"Zip", "ZIP"},           {"Country", "COUNTRY"},  {"Phone 1", "PHONE"},
    {"Phone 2", "PHONE2"},    {"Email", "EMAIL"},      {"Fax", "FAX"},
    {"Codes", "CODES"},       {"Comment 1", "USER1"},  {"Comment 2", "USER2"},
};

struct ReplaceRequest {
  QString field;
  QString caption;    // the column's caption, for the question
  bool exact = true;  // "Is exactly equal to", else "Contains"
  QString findValue;  // empty: the column is empty
  bool caseSensitive = true;
  bool wholeField = true;  // replace the whole value, else the matching text
  QString replaceValue;
  QString filter;  // the main window's filter, empty for all records
};

// The three lines the user confirms before a run.
QString replaceConfirmation(const ReplaceRequest& request);

// True when value (without its trailing blanks) meets the request's
// condition. The typed find value is compared here rather than pasted into
// an engine expression, so no value can change what the condition means.
bool replaceMatches(const QString& value, const ReplaceRequest& request,
                    const xbase::CodePage& codePage);

// value with every occurrence of find replaced by replacement, scanning from
// the left and going on after each occurrence; without regard to case unless
// caseSensitive. At most 51 occurrences are replaced; the rest of the value
// after the 51st stays as it was.
QString replaceText(const QString& value, const QString& find, const QString& replacement,
                    bool caseSensitive, const xbase::CodePage& codePage);

class SearchReplace {
 public:
  // Told the percent done now and then (after the first record, then at
  // most every 20 ms, and at the end), so that a window can repaint.
  using Progress = std::function<void(int percent)>;

  struct Outcome {
    int replaced = 0;
    bool failed = false;  // a bad filter or a record the engine refused; the user was told
  };

  // engine: the address file's engine calls, over the cursor to change.
  SearchReplace(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

  // Changes the column of every record not flagged deleted (and, with a
  // filter, for which the filter is true) whose value meets the condition.
  // The view, the order and the current record are as they were
  // afterwards. A record the engine refuses to write is left as it was,
  // the user is told why, and the run ends there.
  Outcome run(const ReplaceRequest& request, const Progress& progress = nullptr);

 private:
  Outcome fail(Outcome out, const QString& what, const xbase::Status& s);

  data::Apollo& engine_;
  platform::Ui& ui_;
};

}  // namespace utilities
