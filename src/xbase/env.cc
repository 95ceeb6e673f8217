/*
 * Shared helpers over the Env and File interfaces: an exact-length read, a case-insensitive search
 * for a file name within its folder, and string helpers that split a path or replace its extension
 * at the last '/'.
 */
#include "xbase/env.h"

#include <algorithm>
#include <cctype>

namespace xbase {

Status File::readExact(uint64_t offset, void* buf, size_t n) {
  size_t got = 0;
  Status s = read(offset, buf, n, &got);
  if (!s) return s;
  // A short count means the file ended first, so it is reported as corruption rather than as an
  // I/O error.
  if (got != n) return Status::corrupt("file ends early");
  return Status::ok();
}

static bool equalsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Env::resolveCase(const std::string& path) {
  if (exists(path)) return path;
  const std::vector<std::string> found = allCases(path);
  return found.empty() ? path : found.front();
}

std::vector<std::string> Env::allCases(const std::string& path) {
  std::vector<std::string> found;
  std::string dir = dirName(path);
  std::string name = baseName(path);
  std::vector<std::string> names;
  // When the folder cannot be listed, the only possible match is the path as spelt.
  if (!listDir(dir, &names)) {
    if (exists(path)) found.push_back(path);
    return found;
  }
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    if (equalsNoCase(n, name))
      found.push_back(dir.empty() ? n : (dir == "/" ? "/" + n : dir + "/" + n));
  }
  return found;
}

std::string dirName(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withExtension(const std::string& path, const std::string& ext) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder. With ext "dbf", "a.b/c" becomes "a.b/c.dbf"
  // and "a/c.txt" becomes "a/c.dbf".
  std::string stem =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot)
                                                                                : path;
  return stem + "." + ext;
}

}  // namespace xbase
