#include "layout/address_block.h"

#include "data/record_cursor.h"
#include "data/text_helpers.h"
#include "xbase/codepage.h"

namespace layout {
namespace AddressBlock {
namespace {

// The record's fields; a field the record lacks reads as empty and is
// remembered, so that the line it belongs to is not added.
class Fields {
 public:
  explicit Fields(const FieldReader& read) : read_(read) {}
  bool missing() const { return missing_; }
  QString text(const char* name) const {
    std::optional<QString> v = read_(QString::fromLatin1(name));
    if (!v) missing_ = true;
    return v.value_or(QString());
  }
  // The text without its leading spaces.
  QString lead(const char* name) const { return data::trimLeft(text(name)); }
  // The text without leading spaces and with one space after it; nothing
  // for an empty field.
  QString piece(const char* name) const { return pieceOf(text(name)); }
  static QString pieceOf(const QString& value) {
    const QString t = data::trimLeft(value);
    return t.isEmpty() ? QString() : t + QLatin1Char(' ');
  }

 private:
  const FieldReader& read_;
  mutable bool missing_ = false;
};

bool blank(const QString& s) {
  return data::trimBoth(s).isEmpty();
}

// Adds the lines in their order; a missing field ends the assembly and the
// lines before it stand.
void assembleInto(const AddressBlockOptions& o, const Fields& f, QStringList* lines) {
  // Adds a line that is not empty (or, for the city line after the state,
  // not blank); false when the line needed a field the record lacks.
  auto add = [&f, lines](const QString& line, bool blankCounts = true) {
    if (f.missing()) return false;
    if (blankCounts ? !line.isEmpty() : !blank(line)) lines->append(line);
    return true;
  };
  using Z = TZipFormatOptions;
  const Z zip = o.zipOptions;
  if (o.useName) {
    const QString middle = f.text("MIDDLE");
    const QString m = blank(middle) ? middle : middle + QLatin1Char('.');
    if (!add(f.piece("PREFIX") + f.piece("FNAME") + Fields::pieceOf(m) + f.piece("LNAME"))) return;
  }
  if (o.useTitle && !add(f.text("TITLE"))) return;
  if (o.useCompany && !add(f.text("ORG"))) return;
  if (o.useStreet && !add(f.text("STREET"))) return;
  if (o.useStreet2 && !add(f.text("STREET2"))) return;

  bool ok = true;
  if (o.useCityState && o.useZip && zip == Z::zoAfterState) {
    ok = add(f.piece("CITY") + QLatin1Char(' ') + f.piece("STATE") + f.lead("ZIP"), false);
  } else if (o.useCityState && o.useZip && zip == Z::zoBeforeCity) {
    ok = add(f.piece("ZIP") + f.piece("CITY") + f.piece("STATE"));
  } else if (o.useCityState) {
    ok = add(f.piece("CITY") + f.lead("STATE"));
  } else if (o.useZip && (zip == Z::zoAfterState || zip == Z::zoBeforeCity)) {
    ok = add(f.lead("ZIP"));
  }
  if (!ok) return;

  if (o.useCountry && o.useZip && zip == Z::zoAfterCountry) {
    ok = add(f.piece("COUNTRY") + f.lead("ZIP"));
  } else if (o.useCountry && o.useZip && zip == Z::zoBeforeCountry) {
    ok = add(f.piece("ZIP") + f.lead("COUNTRY"));
  } else if (o.useCountry) {
    ok = add(f.lead("COUNTRY"));
  } else if (o.useZip && (zip == Z::zoAfterCountry || zip == Z::zoBeforeCountry)) {
    ok = add(f.lead("ZIP"));
  }
  if (!ok) return;

  if (o.usePhone) add(f.text("PHONE"));
}

}  // namespace

QStringList assemble(const AddressBlockOptions& options, const FieldReader& field,
                     const xbase::CodePage* codePage) {
  QStringList lines;
  assembleInto(options, Fields(field), &lines);
  if (options.upperCase) {
    const xbase::CodePage& cp = codePage ? *codePage : xbase::CodePage::windows1252();
    for (QString& line : lines) line = data::upperInCodePage(line, cp);
  }
  return lines;
}

FieldReader recordReader(const data::RecordCursor& cursor) {
  return [&cursor](const QString& name) -> std::optional<QString> {
    bool known = cursor.fieldIndex(name) >= 0;
    if (!known && cursor.isOpen()) {
      for (const xbase::FieldDef& def : cursor.fileFields()) {
        if (name.compare(QString::fromStdString(def.name), Qt::CaseInsensitive) == 0) known = true;
      }
    }
    if (!known) return std::nullopt;
    return cursor.text(name);
  };
}

}  // namespace AddressBlock
}  // namespace layout
