#include "data/system_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/program_folder.h"

namespace data {

namespace {

struct Schema {
  SystemTable table;
  const char* file;
  const char* tag;
  const char* expression;
  bool created;  // created by the program when missing
  QList<NewField> fields;
};

const QList<Schema>& schemas() {
  static const QList<Schema> all = {
      {SystemTable::kLetter,
       "LETTER.DBF",
       "DESCRIPT",
       "UPPER(descript)",
       true,
       {{"DESCRIPT", 'C', 50, 0}, {"RTF", 'M', 10, 0}}},
      {SystemTable::kReport,
       "REPORT.DBF",
       "DESCRIPT",
       "UPPER(descript)",
       true,
       {{"DESCRIPT", 'C', 60, 0}, {"LAYOUT", 'C', 60, 0}, {"BINARY", 'C', 12, 0}}},
      {SystemTable::kEnvelope,
       "ENVELOPE.DBF",
       "DESCRIPT",
       "UPPER(descript)",
       true,
       {{"DESCRIPT", 'C', 60, 0}, {"NUMBER", 'N', 5, 0}, {"BINARY", 'C', 12, 0}}},
      {SystemTable::kLabel,
       "LABEL.DBF",
       "DESCRIPT",
       "UPPER(descript)",
       true,
       {{"DESCRIPT", 'C', 60, 0}, {"PRINTER", 'C', 2, 0},    {"LBLHEIGHT", 'N', 6, 3},
        {"LBLWIDTH", 'N', 6, 3},  {"NBRACROSS", 'N', 2, 0},  {"NBRDOWN", 'N', 2, 0},
        {"TOPMARG", 'N', 6, 3},   {"LEFTMARG", 'N', 6, 3},   {"HORIZPITCH", 'N', 6, 3},
        {"VERTPITCH", 'N', 6, 3}, {"SHEETWIDTH", 'N', 6, 3}, {"SHEETDEPTH", 'N', 6, 3},
        {"PAPERSIZE", 'C', 5, 0}, {"LBLSHAPE", 'C', 2, 0},   {"TPLDESCRIP", 'C', 60, 0},
        {"MANUFAC", 'C', 10, 0},  {"PRODTYPE", 'C', 25, 0},  {"MIDEXTRAX", 'N', 6, 3},
        {"MIDEXTRAY", 'N', 6, 3}, {"ART", 'C', 12, 0},       {"DELETED", 'L', 1, 0},
        {"BINARY", 'C', 12, 0}}},
      {SystemTable::kTemplate, "LBLTPL.DBF", "DESCRIPT", "UPPER(descript)", false, {}},
      {SystemTable::kCsz, "CSZ.DBF", "STATE", "UPPER(state)", false, {}},
  };
  return all;
}

const Schema& schemaOf(SystemTable table) {
  for (const Schema& s : schemas())
    if (s.table == table) return s;
  return schemas().first();
}

QString baseName(const QString& file) {
  return file.left(file.lastIndexOf('.'));
}

}  // namespace

QString systemTableFileName(SystemTable table) {
  return schemaOf(table).file;
}
QString systemTableTag(SystemTable table) {
  return schemaOf(table).tag;
}
QString systemTableTagExpression(SystemTable table) {
  return schemaOf(table).expression;
}

QString SystemTables::path(SystemTable table) const {
  return findFileNoCase(sysdata_, systemTableFileName(table));
}

bool SystemTables::openLetterTable(RecordCursor& c, Apollo& e) {
  return open(SystemTable::kLetter, c, e);
}
bool SystemTables::openReportTable(RecordCursor& c, Apollo& e) {
  return open(SystemTable::kReport, c, e);
}
bool SystemTables::openEnvelopeTable(RecordCursor& c, Apollo& e) {
  return open(SystemTable::kEnvelope, c, e);
}
bool SystemTables::openLabelTable(RecordCursor& c, Apollo& e) {
  return open(SystemTable::kLabel, c, e);
}
bool SystemTables::openTemplateTable(RecordCursor& c, Apollo& e) {
  return open(SystemTable::kTemplate, c, e);
}
bool SystemTables::openCszTable(RecordCursor& c, Apollo& e) {
  return open(SystemTable::kCsz, c, e);
}

bool SystemTables::openExisting(SystemTable table, RecordCursor& cursor, xbase::Status* status,
                                bool* missing) {
  cursor.close();
  QString file = path(table);
  *missing = !QFileInfo(file).isFile();
  if (*missing) {
    *status = xbase::Status::notFound("missing");
    return false;
  }
  *status = cursor.openPath(file, true);
  return status->isOk();
}

bool SystemTables::open(SystemTable table, RecordCursor& cursor, Apollo& engine) {
  const Schema& schema = schemaOf(table);
  const QString name = schema.file;
  xbase::Status status;
  bool missing = false;
  bool created = false;
  if (!openExisting(table, cursor, &status, &missing)) {
    if (!schema.created) {
      ui_.infoBox(table == SystemTable::kTemplate ? "Unable to Open " + name
                                                  : "Unable to Open or Create " + name);
      return false;
    }
    // Only a table that is not there is made anew. One another program holds
    // is left alone; one that is there but does not open (damaged, its memo
    // file gone, unreadable) holds the user's definitions, so it is kept
    // beside the new one rather than written over.
    if (!missing && status.code() == xbase::Code::kInUse) {
      ui_.infoBox("Unable to Open or Create " + name);
      return false;
    }
    const bool keptAside = !missing;
    if (keptAside && !keepDamagedAside(table)) {
      ui_.infoBox("Unable to Open or Create " + name);
      return false;
    }
    if (!create(table, engine) || !openExisting(table, cursor, &status, &missing)) {
      cursor.close();
      if (keptAside) restoreDamaged(table);
      ui_.infoBox("Unable to Open or Create " + name);
      return false;
    }
    created = true;
    if (keptAside) {
      ui_.infoBox("The file " + name + " could not be read. It was kept as " + keptName_ +
                  " and a new empty one was created.");
    }
  }
  ensureTag(table, engine, created);
  return true;
}

bool SystemTables::create(SystemTable table, Apollo& engine) {
  const Schema& schema = schemaOf(table);
  QDir().mkpath(sysdata_);
  // An index left from an earlier table of this name would stand in the way
  // of the new table's own: the new table does not claim it, yet its being
  // there would pass for the tag being built.
  const QString leftover = cdxPath(table);
  if (QFileInfo::exists(leftover) && !QFile::remove(leftover)) return false;
  engine.createNew(QDir(sysdata_).filePath(schema.file), int(schema.fields.size()));
  for (const NewField& f : schema.fields) engine.createField(f.name, f.type, f.width, f.decimals);
  return engine.createExec();
}

QString SystemTables::cdxPath(SystemTable table) const {
  return findFileNoCase(sysdata_, baseName(systemTableFileName(table)) + ".CDX");
}

bool SystemTables::keepDamagedAside(SystemTable table) {
  const QString dbf = path(table);
  QFileInfo info(dbf);
  const QString base = baseName(info.fileName());
  // The first free suffix, so that a file kept earlier is never overwritten.
  QString suffix = ".bad";
  for (int n = 2; QFileInfo::exists(dbf + suffix); ++n) suffix = QString(".bad%1").arg(n);
  keptName_ = info.fileName() + suffix;
  QStringList moved;
  for (const QString& ext : {QString(), QString(".FPT"), QString(".CDX")}) {
    QString from = ext.isEmpty() ? dbf : findFileNoCase(info.absolutePath(), base + ext);
    if (!QFileInfo::exists(from)) continue;
    if (!QFile::rename(from, from + suffix)) {
      for (const QString& m : moved) QFile::rename(m + suffix, m);
      return false;
    }
    moved << from;
  }
  keptFiles_ = moved;
  keptSuffix_ = suffix;
  return true;
}

void SystemTables::restoreDamaged(SystemTable table) {
  // Creating the new table failed: put the old files back as they were.
  const QString dbf = path(table);
  QFile::remove(dbf);
  for (const QString& f : keptFiles_) {
    QFile::remove(f);
    QFile::rename(f + keptSuffix_, f);
  }
  keptFiles_.clear();
}

void SystemTables::ensureTag(SystemTable table, Apollo& engine, bool created) {
  if (created || !QFileInfo::exists(cdxPath(table))) {
    engine.indexTag(QString(), systemTableTag(table), systemTableTagExpression(table));
    return;
  }
  // A session that ended without closing the table (killed, crashed) may
  // have added rows its index never heard of: a design saved then would be
  // missing from the list. The table is small; build its tag anew.
  if (!engine.indexTrusted()) engine.reindex();
}

}  // namespace data
