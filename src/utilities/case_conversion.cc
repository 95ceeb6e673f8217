#include "utilities/case_conversion.h"

#include <string>
#include <utility>
#include <vector>

#include "data/text_helpers.h"
#include "xbase/table.h"

namespace utilities {

namespace {

// The conversion on text in the code page's bytes, one byte a character:
// how a whole file's columns are converted, on their stored bytes.
void convertStored(std::string* bytes, CaseKind kind, const xbase::CodePage& codePage) {
  const uint8_t* upper = codePage.upperTable();
  const uint8_t* lower = codePage.lowerTable();
  char previous = ' ';
  for (char& ch : *bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (kind == CaseKind::kUpper) {
      ch = static_cast<char>(upper[b]);
    } else if (kind == CaseKind::kFirstCapital && previous == ' ') {
      ch = static_cast<char>(upper[lower[b]]);
    } else {
      ch = static_cast<char>(lower[b]);
    }
    previous = ch;
  }
}

}  // namespace

QString convertCase(const QString& text, CaseKind kind, const xbase::CodePage& codePage) {
  std::string bytes;
  if (codePage.encode(text.toStdString(), &bytes)) {
    convertStored(&bytes, kind, codePage);
    return QString::fromStdString(codePage.decode(bytes));
  }
  // Text the code page cannot hold does not come from a field: its other
  // characters take their usual case.
  switch (kind) {
    case CaseKind::kUpper:
      return data::upperInCodePage(text, codePage);
    case CaseKind::kLower:
      return data::lowerInCodePage(text, codePage);
    case CaseKind::kFirstCapital:
      break;
  }
  QString out = data::lowerInCodePage(text, codePage);
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (i == 0 || out[i - 1] == QLatin1Char(' '))
      out.replace(i, 1, data::upperInCodePage(out.mid(i, 1), codePage));
  }
  return out;
}

CaseConversion::Outcome CaseConversion::run(const QStringList& fields, CaseKind kind,
                                            CaseRecords records, const Progress& progress) {
  Outcome out;
  data::RecordCursor& c = *engine_.cursor();
  if (!c.isOpen()) return out;
  const QString view = engine_.dbFilter();
  const uint32_t recno = c.recNo();
  if (records == CaseRecords::kAll) engine_.query("!ISDEL");
  const uint32_t total = engine_.queryRecCount();
  if (records != CaseRecords::kCurrent) c.first();
  xbase::Table* table = c.table();
  const xbase::CodePage& codePage = table->codePage();
  // The columns are text columns of the address file, converted on their
  // stored bytes; a column the file lacks or holds as another type is
  // passed over.
  std::vector<int> stored;
  for (const QString& f : fields) {
    const int index = table->fieldIndex(f.toStdString());
    if (index >= 0 && table->fields()[size_t(index)].type == xbase::FieldType::kCharacter)
      stored.push_back(index);
  }

  std::vector<std::pair<int, std::string>> storedChanges;
  std::string bytes;
  while (!c.eof()) {
    // Only what changes is written: a record already in the wanted case is
    // left as it is (its file bytes and index entries untouched).
    storedChanges.clear();
    const std::string_view record = table->recordBytes();
    for (const int index : stored) {
      const xbase::FieldDef& def = table->fields()[size_t(index)];
      const std::string_view before = record.substr(def.offset, def.length);
      bytes.assign(before);
      convertStored(&bytes, kind, codePage);
      if (bytes != before) storedChanges.emplace_back(index, codePage.decode(bytes));
    }
    xbase::Status s;
    if (!storedChanges.empty()) {
      s = c.edit();
      for (const auto& [index, text] : storedChanges) {
        if (!s) break;
        s = table->setText(index, text);
      }
      if (s) s = c.post();
    }
    if (!s) {
      c.cancel();
      ui_.infoBox("The record could not be converted: " + QString::fromStdString(s.message()));
      out.failed = true;
      break;
    }
    ++out.converted;
    if (records == CaseRecords::kCurrent) break;
    c.next();
    const int percent = total ? int(qint64(out.converted) * 100 / total) : 100;
    if (progress && !progress(percent)) {
      out.cancelled = !c.eof();
      break;
    }
  }

  engine_.query(view);
  if (recno > 0) c.goTo(recno);
  return out;
}

}  // namespace utilities
