#include "utilities/case_conversion.h"

#include <utility>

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
  const xbase::CodePage& codePage = c.table()->codePage();
  QStringList present;
  for (const QString& f : fields)
    if (c.table()->fieldIndex(f.toStdString()) >= 0) present << f;

  while (!c.eof()) {
    // Only what changes is written: a record already in the wanted case is
    // left as it is (its file bytes and index entries untouched).
    QList<std::pair<QString, QString>> changes;
    for (const QString& f : present) {
      const QString before = c.text(f);
      QString after = convertCase(before, kind, codePage);
      if (after != before) changes.append({f, std::move(after)});
    }
    xbase::Status s;
    if (!changes.isEmpty()) {
      s = c.edit();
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
