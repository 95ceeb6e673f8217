// AddressBlock: the lines of a mailing address assembled from an address
// record (name, title, organisation, streets, city line, country line,
// phone), as the address block object shows and prints them.
//
// Kept apart from the object so that every assembly rule can be checked
// against a record made of plain values.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace data {
class RecordCursor;
}
namespace xbase {
class CodePage;
}

namespace layout {

// Where the ZIP or postal code goes.
enum class TZipFormatOptions { zoAfterState, zoBeforeCity, zoAfterCountry, zoBeforeCountry };

struct AddressBlockOptions {
  bool useName = true;
  bool useTitle = true;
  bool useCompany = true;
  bool useStreet = true;
  bool useStreet2 = true;
  bool useCityState = true;
  bool useZip = true;
  bool usePhone = false;
  bool useCountry = true;
  TZipFormatOptions zipOptions = TZipFormatOptions::zoAfterState;
  bool upperCase = false;

  bool operator==(const AddressBlockOptions&) const = default;
};

namespace AddressBlock {

// A field's text with trailing blanks removed; nullopt when the record has
// no field of that name.
using FieldReader = std::function<std::optional<QString>(const QString& name)>;

// The lines, each only when it holds something. A field the record lacks
// ends the assembly: the lines before it stay. Upper case maps every letter
// the code page holds (null: Windows-1252), so that Müller prints as MÜLLER.
QStringList assemble(const AddressBlockOptions& options, const FieldReader& field,
                     const xbase::CodePage* codePage = nullptr);

// The reader of the cursor's current record (every field empty when there
// is none).
FieldReader recordReader(const data::RecordCursor& cursor);

}  // namespace AddressBlock
}  // namespace layout
