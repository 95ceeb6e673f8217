// Where the program's files are. Every path ends in "/" when it names a
// folder. Folder and file names follow the program's own spelling (DATA,
// sysdata, QUILLP.ini); existing files are found whatever their case.
#pragma once

#include <QString>

namespace data {

// The program folder: $QUILLPOST_HOME when set; else the executable's folder
// when a file named "portable" stands beside the executable; else
// ~/.local/share/quillpost/. Created when missing. Never the executable's
// folder merely because it is writable: an installed program must not write
// beside itself.
QString programFolder();

// The settings file QUILLP.ini in the program folder.
QString settingsFilePath();
// Default folder of address files, and the folder of system tables and
// layout files. Not created here; whoever writes into them makes them.
QString dataFolder();
QString sysdataFolder();
// Main and user dictionaries of the spelling checker.
QString mainDictionaryPath();
QString userDictionaryPath();

// Program data shipped with the program (help pages, the spelling
// dictionary): $QUILLPOST_SHARE when set; else <exe folder>/share/quillpost
// when that exists (the build tree); else <exe folder>/../share/quillpost
// (an installed copy). Ends in "/"; not created.
QString shareFolder();

// The folder holding the running executable, ending in "/".
QString executableFolder();

// The existing file folder + name looked up without regard to case: each
// component of name (which may hold "/") is matched against the entries of
// its folder, so "LABEL.DBF" finds "label.dbf" and "sysdata/LABEL.DBF" finds
// "SYSDATA/Label.dbf". When nothing matches, the remaining components keep
// the given spelling, so a new file gets the program's own name.
QString findFileNoCase(const QString& folder, const QString& name);

}  // namespace data
