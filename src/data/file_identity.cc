/*
 * Compares two paths by stat device and inode, so links and different spellings of one file match.
 * An empty or missing path never matches.
 */
#include "data/file_identity.h"

#include <sys/stat.h>

#include <QFile>

namespace data {

bool sameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  struct stat sa {};
  struct stat sb {};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace data
