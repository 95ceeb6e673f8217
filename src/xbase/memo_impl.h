// State of an open memo file, shared by the writer (memo.cc) and the readers
// of the three layouts (memo_read.cc).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xbase/env.h"
#include "xbase/memo.h"
#include "xbase/status.h"

namespace xbase {

inline constexpr uint32_t kMemoHeaderSize = 512;
inline constexpr uint32_t kMemoBlockHeaderSize = 8;

struct MemoFile::Impl {
  Env* env = nullptr;
  std::unique_ptr<File> file;
  std::string path;
  MemoKind kind = MemoKind::kFpt;
  bool readOnly = true;
  uint32_t blockSize = MemoFile::kDefaultBlockSize;
  uint32_t firstBlock = 0;  // the first block after the 512-byte header
  // Where the next memo goes: never below the end of the file, so a stale
  // header pointer cannot make an append overwrite stored text.
  uint32_t nextBlock = 0;
  uint32_t headerNextBlock = 0;  // the value the header on disk holds
  uint64_t fileSize = 0;         // kept in memory; only this object writes the file
  bool deferHeader = false;
  std::string scratch;  // block image of the memo being appended, reused

  std::string name() const { return baseName(path); }
  uint64_t offsetOf(uint32_t block) const { return uint64_t{block} * blockSize; }
  uint64_t blocksFor(uint64_t bytes) const { return (bytes + blockSize - 1) / blockSize; }
  // Re-reads the file size: another reader may have appended since open.
  Status refreshSize();

  Status readFpt(uint32_t block, std::string* out, uint32_t* type);
  Status readDbt3(uint32_t block, std::string* out);
  Status readDbt4(uint32_t block, std::string* out);
  // Checks that block starts a memo inside the file; kCorrupt otherwise.
  Status checkBlock(uint32_t block);
};

inline uint32_t loadBe32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
inline uint16_t loadBe16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t loadLe32(const unsigned char* p) {
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
inline uint16_t loadLe16(const unsigned char* p) {
  return static_cast<uint16_t>(p[1] << 8 | p[0]);
}
inline void storeBe32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}
inline void storeBe16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}

}  // namespace xbase
