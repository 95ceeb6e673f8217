#include "utilities/case_conversion.h"

#include <string>
#include <utility>
#include <vector>

#include "data/text_helpers.h"
#include "xbase/table.h"

namespace utilities {

QString convertCase(const QString& text, CaseKind kind, const xbase::CodePage& codePage) {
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

namespace {

// convertCase on a text column's stored bytes, one byte a character: the
// same tables, without decoding and encoding every value of a whole file.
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
  // Text columns are converted on their stored bytes; any other kind of
  // column through its text.
  std::vector<int> stored;
  QStringList others;
  for (const QString& f : fields) {
    const int index = table->fieldIndex(f.toStdString());
    if (index < 0) continue;
    if (table->fields()[size_t(index)].type == xbase::FieldType::kCharacter) {
      stored.push_back(index);
    } else {
      others << f;
    }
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
    QList<std::pair<QString, QString>> changes;
    for (const QString& f : others) {
      const QString before = c.text(f);
      QString after = convertCase(before, kind, codePage);
      if (after != before) changes.append({f, std::move(after)});
    }
    xbase::Status s;
    if (!changes.isEmpty() || !storedChanges.empty()) {
      s = c.edit();
      for (const auto& [index, text] : storedChanges) {
        if (!s) break;
        s = table->setText(index, text);
      }
      for (const auto& [field, text] : changes) {
        if (!s) break;
        s = c.setText(field, text);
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
