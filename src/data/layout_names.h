// Names of the layout files of label, envelope and report designs in the
// sysdata folder: "BIN", five digits and the extension L, E or R.
//
// A name comes from a table the user can edit with any xBase tool, so it is
// used as a file only when it has exactly that form; anything else (a path,
// "..", another file's name) is treated as a missing layout file rather than
// let a design read or overwrite a file outside sysdata.
#pragma once

#include <QString>

namespace data {

// True for "BIN" + five digits + ".L", ".E" or ".R", letter case ignored.
// Trailing blanks (the padding of the table's field) are allowed.
bool isLayoutFileName(const QString& name);

// The file in sysdataFolder that name refers to: an existing file whose name
// differs only in letter case, else the name as given. Empty when name is not
// a layout file name.
QString layoutFilePath(const QString& sysdataFolder, const QString& name);

// The first of BIN00001 to BIN99999 with the extension of kind ('L', 'E' or
// 'R') that no file in sysdataFolder has, letter case ignored. Empty when
// kind is none of those or every name is taken.
QString nextLayoutFileName(const QString& sysdataFolder, QChar kind);

}  // namespace data
