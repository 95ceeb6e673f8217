// Whether two paths name the same file: sameFile. Names alone cannot tell
// (links, "./", case, a second mount of the same folder), the device and
// inode can.
#pragma once

#include <QString>

namespace data {

// True when both paths exist and are the same file on disk.
bool sameFile(const QString& a, const QString& b);

}  // namespace data
