// The program's own tables in sysdata: the user's letter, report, envelope
// and label definitions (created when missing), the label stock templates and
// the states and provinces (shipped with the program, opened only).
#pragma once

#include <QString>
#include <QStringList>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/ui.h"

namespace data {

enum class SystemTable { kLetter, kReport, kEnvelope, kLabel, kTemplate, kCsz };

// "LETTER.DBF" and so on.
QString systemTableFileName(SystemTable table);
// The table's one tag and the expression it is created with on open.
QString systemTableTag(SystemTable table);
QString systemTableTagExpression(SystemTable table);

class SystemTables {
 public:
  // sysdata is the folder of the system tables (ending in a slash or not).
  SystemTables(const QString& sysdata, platform::Ui& ui) : sysdata_(sysdata), ui_(ui) {}

  bool openLetterTable(RecordCursor& cursor, Apollo& engine);
  bool openReportTable(RecordCursor& cursor, Apollo& engine);
  bool openEnvelopeTable(RecordCursor& cursor, Apollo& engine);
  bool openLabelTable(RecordCursor& cursor, Apollo& engine);
  bool openTemplateTable(RecordCursor& cursor, Apollo& engine);
  bool openCszTable(RecordCursor& cursor, Apollo& engine);

  bool open(SystemTable table, RecordCursor& cursor, Apollo& engine);
  // Path of a table's DBF (found without regard to case when it exists).
  QString path(SystemTable table) const;

 private:
  // *missing tells whether the table's DBF is not there at all.
  bool openExisting(SystemTable table, RecordCursor& cursor, xbase::Status* status, bool* missing);
  bool create(SystemTable table, Apollo& engine);
  bool keepDamagedAside(SystemTable table);
  void restoreDamaged(SystemTable table);
  // Builds the table's tag when its index is missing, or always for a table
  // just created.
  void ensureTag(SystemTable table, Apollo& engine, bool created);
  // Path of a table's CDX (found without regard to case when it exists).
  QString cdxPath(SystemTable table) const;

  QString sysdata_;
  platform::Ui& ui_;
  QString keptName_;       // the damaged table's name beside the new one
  QStringList keptFiles_;  // its files as they were named before
  QString keptSuffix_;
};

}  // namespace data
