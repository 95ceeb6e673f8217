#include "data/first_run.h"

#include <QDir>
#include <QFileInfo>

#include "data/program_folder.h"
#include "data/shipped_data.h"

namespace data {

bool isNewProgramFolder(const QString& programFolder) {
  return !QFileInfo::exists(findFileNoCase(programFolder, "QUILLP.ini")) &&
         !QFileInfo::exists(findFileNoCase(programFolder, "sysdata"));
}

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
  return true;
}

}  // namespace data
