// All file access of the engine goes through Env and File, so tests can put a
// failing or short write, or a full disk, at any chosen operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase/status.h"

namespace xbase {

class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset; *got tells how many arrived (short at end of file).
  virtual Status read(uint64_t offset, void* buf, size_t n, size_t* got) = 0;
  // Writes all n bytes at offset or fails.
  virtual Status write(uint64_t offset, const void* data, size_t n) = 0;
  virtual Status sync() = 0;
  virtual Status size(uint64_t* out) = 0;
  virtual Status truncate(uint64_t length) = 0;
  // Advisory whole-file lock, never waits. kInUse when another open holds it.
  virtual Status lock(bool exclusive) = 0;
  // Maps the whole file read-only as it is now, replacing an earlier mapping
  // of this File (whose pointer becomes invalid). Writes through this File
  // show in the mapping. *data is null when mapping is not available; callers
  // then read with read(). The mapping ends when the File is destroyed.
  virtual Status map(const uint8_t** data, uint64_t* length) {
    *data = nullptr;
    *length = 0;
    return Status::ok();
  }

  // Reads exactly n bytes or reports kCorrupt (short) / kIoError.
  Status readExact(uint64_t offset, void* buf, size_t n);
};

enum class OpenMode {
  kReadOnly,
  kReadWrite,
  kCreate,  // create or truncate, read-write
};

class Env {
 public:
  virtual ~Env() = default;

  // The process-wide Env over POSIX calls.
  static Env* posix();

  virtual Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) = 0;
  virtual Status rename(const std::string& from, const std::string& to) = 0;
  virtual Status remove(const std::string& path) = 0;
  // fsync of the folder holding path, so a rename in it is on disk.
  virtual Status syncDir(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool isDirectory(const std::string& path) = 0;
  virtual Status listDir(const std::string& dir, std::vector<std::string>* names) = 0;

  // The existing file in path's folder whose name equals path's name without
  // regard to ASCII case ("LABEL.DBF" finds "label.dbf"). Returns path itself
  // when it exists as spelt or when nothing matches.
  std::string resolveCase(const std::string& path);
  // Every existing file in path's folder whose name equals path's name
  // without regard to ASCII case, path itself among them when it exists;
  // sorted, so the same order every time.
  std::vector<std::string> allCases(const std::string& path);
};

// Folder part of a path ("" when none) and the file name part.
std::string dirName(const std::string& path);
std::string baseName(const std::string& path);
// path with its extension (after the last dot of the name) replaced; ext has no dot.
std::string withExtension(const std::string& path, const std::string& ext);

}  // namespace xbase
