// The 1024-byte header shared by the tag directory, every tag of a CDX and a
// compact IDX: root pointer, key length, options, expressions.
#pragma once

#include <cstdint>
#include <string>

#include "xbase/status.h"

namespace xbase::cdx {

constexpr uint32_t kPageSize = 512;
constexpr uint32_t kHeaderSize = 1024;
constexpr uint32_t kNoPage = 0xFFFFFFFFu;
constexpr uint16_t kMaxKeyLength = 240;

// Options byte at offset 14.
constexpr uint8_t kOptUnique = 0x01;
constexpr uint8_t kOptNullable = 0x02;
constexpr uint8_t kOptCandidate = 0x04;
constexpr uint8_t kOptFor = 0x08;
constexpr uint8_t kOptCompact = 0x20;
constexpr uint8_t kOptCompound = 0x40;
constexpr uint8_t kOptDirectory = 0x80;

struct Header {
  uint32_t root = 0;
  uint32_t freeList = 0;
  uint32_t counter = 0;  // big-endian on disk; the directory's change counter
  uint16_t keyLength = 0;
  uint8_t options = 0;
  uint8_t signature = 1;
  std::string collation;  // empty for MACHINE
  bool descending = false;
  std::string keyExpr;
  std::string forExpr;
};

// Reads a header; kCorrupt when the key length or expression pool is unusable.
Status parseHeader(const uint8_t* bytes, Header* out);
// Writes a fresh header (reserved bytes zero). kInvalidArgument when the
// expressions do not fit the 512-byte pool.
Status formatHeader(const Header& h, uint8_t* out);

inline uint16_t getLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t getLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint32_t getBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline void putLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace xbase::cdx
