#include "data/first_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/program_folder.h"
#include "data/shipped_data.h"

namespace data {

bool isNewProgramFolder(const QString& programFolder) {
  return !QFileInfo::exists(findFileNoCase(programFolder, "QUILLP.ini")) &&
         !QFileInfo::exists(findFileNoCase(programFolder, "sysdata"));
}

namespace {

// The sample address file, for trying the program out. Having no sample is
// no reason to stop: it is copied when it is there and nothing is there yet.
void copySample(const QString& from, const QString& to) {
  const QStringList files = {"SAMPLE.DBF", "SAMPLE.CDX", "SAMPLE.FPT"};
  for (const QString& f : files)
    if (!QFileInfo::exists(QDir(from).filePath(f)) || QFileInfo::exists(QDir(to).filePath(f)))
      return;
  QStringList copied;
  for (const QString& f : files) {
    if (!QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f))) {
      for (const QString& c : copied) QFile::remove(QDir(to).filePath(c));
      return;
    }
    copied << f;
  }
}

}  // namespace

bool setUpProgramFolder(const QString& programFolder, const QString& shareFolder, QString* error) {
  if (!isNewProgramFolder(programFolder)) return true;
  QDir folder(programFolder);
  if (!folder.mkpath("sysdata") || !folder.mkpath("DATA")) {
    if (error) *error = "The folders of the program in " + programFolder + " could not be made.";
    return false;
  }
  QString message;
  if (!installShippedTables(QDir(shareFolder).filePath("sysdata"), folder.filePath("sysdata"),
                            &message)) {
    if (error) *error = message;
    // Left empty, the folder would mark the setup done and never retry it.
    folder.rmdir("sysdata");
    return false;
  }
  copySample(QDir(shareFolder).filePath("sample"), folder.filePath("DATA"));
  return true;
}

}  // namespace data
