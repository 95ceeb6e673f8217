// Setting up a program folder the first time the program runs in it.
#pragma once

#include <QString>

namespace data {

// A program folder is new while it has neither a settings file nor a
// sysdata folder (whatever their letter case).
bool isNewProgramFolder(const QString& programFolder);

// On a new program folder: makes sysdata and DATA, copies the tables
// shipped with the program into sysdata and the sample address file
// (shareFolder/sample/SAMPLE.*) into DATA. On any other folder it does
// nothing, so that a table the user deleted stays deleted. False with
// *error set when the tables could not be copied.
bool setUpProgramFolder(const QString& programFolder, const QString& shareFolder,
                        QString* error);

}  // namespace data
