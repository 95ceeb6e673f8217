// ReportDesigns: see report_designs.h.
#include "reports/report_designs.h"

#include <QFile>

#include "data/record_cursor.h"
#include "platform/ui.h"
#include "reports/report_layout_file.h"

namespace reports {

// Trims the blanks around each of the three fields, so findReport's comparison and the file
// lookups in load, remove and clone see only the bare text.
StoredReport readStoredReport(const data::RecordCursor& reports) {
  StoredReport r;
  r.description = reports.text(QStringLiteral("DESCRIPT")).trimmed();
  r.layout = reports.text(QStringLiteral("LAYOUT")).trimmed();
  r.binary = reports.text(QStringLiteral("BINARY")).trimmed();
  return r;
}

// Walks from the first record and skips deleted rows; the first match in the cursor's order wins
// and the cursor is left on it, so among duplicate descriptions only the earliest is found; with
// no match the cursor ends at eof and *out is untouched.
bool findReport(data::RecordCursor& reports, const QString& text, StoredReport* out) {
  for (reports.first(); !reports.eof(); reports.next()) {
    if (reports.deleted()) continue;
    const StoredReport r = readStoredReport(reports);
    if (r.description != text.trimmed()) continue;
    *out = r;
    return true;
  }
  return false;
}

ReportDesigns::ReportDesigns(data::RecordCursor& reports, const QString& sysdata, platform::Ui& ui)
    : reports_(reports), files_(sysdata, 'R'), ui_(ui) {}

// A row is current only when the cursor is open, not past the end and standing on a record; read,
// load, remove and clone all depend on this.
bool ReportDesigns::hasRow() const {
  return reports_.isOpen() && !reports_.eof() && reports_.hasRecord();
}

StoredReport ReportDesigns::read() const {
  return hasRow() ? readStoredReport(reports_) : StoredReport{};
}

// The design is cleared first, so both a new report and a row whose layout file is missing start
// with empty bands.
bool ReportDesigns::load(ReportDesign& design, bool isNew, StoredReport* row, int ppi) {
  design.clear();
  if (isNew || !hasRow()) {
    *row = {kNewReportDescription, kNewReportLayout, QString()};
    design.vars = ReportVars::newReport(ppi);
    return true;
  }
  *row = read();
  // An empty path means the row's file does not exist; that counts as success, leaving the bands
  // empty and design.vars unchanged.
  const QString path = files_.existingFile(row->binary);
  if (path.isEmpty()) return true;
  QString error;
  if (design.load(path, ppi, &error, row->description)) return true;
  ui_.infoBox(error);
  return false;
}

// Writes BINARY, then DESCRIPT, then LAYOUT, stopping at the first failing status; storeDesignRow
// is given append and decides whether a new row is added or the current one is edited.
bool ReportDesigns::store(const StoredReport& row, bool append) {
  const auto write = [&] {
    xbase::Status s = reports_.setText(QStringLiteral("BINARY"), row.binary);
    if (s) s = reports_.setText(QStringLiteral("DESCRIPT"), row.description);
    if (s) s = reports_.setText(QStringLiteral("LAYOUT"), row.layout);
    return s;
  };
  return printing::storeDesignRow(reports_, append, write, ui_, QStringLiteral("report"));
}

bool ReportDesigns::save(ReportDesign& design, bool isNew, StoredReport row, int ppi) {
  // The description is cut to 60 characters, so a 75-character description is stored as its first
  // 60.
  row.description = row.description.left(kReportDescriptionWidth);
  // A row that names no proper layout file gets one of its own.
  if (isNew || files_.pathOf(row.binary).isEmpty()) row.binary = files_.nextName();
  // nextName gives an empty name when no free layout file name is left.
  if (row.binary.isEmpty()) {
    ui_.infoBox(QStringLiteral("Every report layout file name in the sysdata directory is taken"));
    return false;
  }
  const QString path = files_.pathOf(row.binary);
  // This is noted before writing, so a failed store deletes only a file this call created; an
  // existing row's file that has been overwritten stays.
  const bool existed = QFile::exists(path);
  QString error;
  if (!design.save(path, ppi, &error)) {
    ui_.infoBox(error);
    return false;
  }
  if (!store(row, isNew)) {
    // A new row is not kept, and neither is the file written for it.
    if (!existed) QFile::remove(path);
    return false;
  }
  return true;
}

bool ReportDesigns::remove() {
  // The row is read before the delete, so its file name is still known; the file is removed only
  // after the row delete succeeds.
  if (!hasRow()) return false;
  const StoredReport row = read();
  if (!printing::deleteDesignRow(reports_, row.description, ui_, QStringLiteral("report")))
    return false;
  files_.remove(row.binary);
  return true;
}

bool ReportDesigns::clone() {
  if (!hasRow()) return false;
  const StoredReport old = read();
  if (!ui_.yesNoBox(printing::cloneQuestion(old.description), QStringLiteral("CLONE")))
    return false;
  StoredReport row;
  row.binary = files_.nextName();
  if (row.binary.isEmpty()) {
    ui_.infoBox(QStringLiteral("Every report layout file name in the sysdata directory is taken"));
    return false;
  }
  // A long description is cut after the prefix is added: a 55-character description becomes 64
  // characters and is stored as its first 60.
  row.description = (QStringLiteral("Clone of ") + old.description).left(kReportDescriptionWidth);
  row.layout = old.layout;
  // The file as it is, byte for byte; a report whose file has gone is
  // cloned all the same and prints with empty bands, as the original does.
  const QString from = files_.existingFile(old.binary);
  const QString to = files_.pathOf(row.binary);
  // copied is false when the source is missing or the copy fails; in both cases the new row is
  // still stored.
  const bool copied = !from.isEmpty() && QFile::copy(from, to);
  if (!store(row, true)) {
    if (copied) QFile::remove(to);
    return false;
  }
  return true;
}

}  // namespace reports
