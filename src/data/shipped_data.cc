/*
 * Copies the DBF/CDX pairs of the shipped tables from a share folder into a program folder's
 * sysdata. installShippedTables makes sure the target folder exists, then installs each table in
 * turn and stops at the first failure. installTable skips a table that is already present and
 * otherwise removes whatever it copied before giving up. Every file name is matched without regard
 * to letter case.
 */
#include "data/shipped_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace data {

namespace {

// The entry of folder named name without regard to case; empty when none.
QString existingNoCase(const QDir& folder, const QString& name) {
  // Hidden and system entries are listed too, so a file with either attribute still counts as
  // present.
  const QStringList entries =
      folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return QString();
}

bool installTable(const QDir& from, const QDir& to, const QString& base, QString* error) {
  const QStringList names = {base + ".DBF", base + ".CDX"};
  // Finding either file of the pair is enough to skip the whole table.
  for (const QString& name : names)
    if (!existingNoCase(to, name).isEmpty()) return true;
  QStringList copied;
  for (const QString& name : names) {
    QString source = existingNoCase(from, name);
    // The copy is always named in upper case, whatever the case of the source file.
    QString target = to.filePath(name);
    QString why;
    if (source.isEmpty()) {
      why = "it is missing from " + QDir::toNativeSeparators(from.path());
    } else {
      // QFile::copy never replaces an existing file.
      QFile file(source);
      if (file.copy(target)) {
        copied << target;
        continue;
      }
      why = file.errorString();
    }
    // Only files this call copied are removed; a file that was already there is never touched.
    for (const QString& done : copied) QFile::remove(done);
    *error = "Unable to copy " + name + " into " + QDir::toNativeSeparators(to.path()) + ": " + why;
    return false;
  }
  return true;
}

}  // namespace

const QStringList& shippedTableFiles() {
  static const QStringList files = {"LBLTPL.DBF", "LBLTPL.CDX", "CSZ.DBF", "CSZ.CDX"};
  return files;
}

bool installShippedTables(const QString& shareSysdata, const QString& programSysdata,
                          QString* error) {
  QDir to(programSysdata);
  if (!to.mkpath(".")) {
    *error = "Unable to create the folder " + QDir::toNativeSeparators(programSysdata);
    return false;
  }
  QDir from(shareSysdata);
  for (const QString& base : {QStringLiteral("LBLTPL"), QStringLiteral("CSZ")})
    if (!installTable(from, to, base, error)) return false;
  return true;
}

}  // namespace data
