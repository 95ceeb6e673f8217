/*
 * Reads and writes the fixed header: little-endian fields except the big-endian counter, an 8-byte
 * collation name at 494, a descending flag at 502, and an expression pool from byte 512 whose key
 * and FOR start and length sit at 508/510 and 504/506. formatHeader always lays the key expression
 * at pool offset 0 and the FOR expression right after it, each ended by a NUL left by the zero
 * fill.
 */
#include "xbase/cdx_header.h"

#include <algorithm>
#include <cstring>

namespace xbase::cdx {

namespace {

constexpr size_t kPool = 512;
constexpr size_t kCollationAt = 494;
constexpr size_t kCollationSize = 8;

// Expression text from the pool: start and length (with its NUL) as stored.
// Length 0 or 1 means none; text stops at the first NUL.
Status poolText(const uint8_t* pool, uint16_t start, uint16_t length, std::string* out) {
  out->clear();
  if (length <= 1) return Status::ok();
  if (start >= kPool) return Status::corrupt("index expression starts outside its header");
  // A length running past the pool is cut at the pool's end, and text with no NUL then takes
  // everything up to that end.
  size_t end = std::min<size_t>(kPool, size_t{start} + length);
  const uint8_t* p = pool + start;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(p, 0, end - start));
  out->assign(reinterpret_cast<const char*>(p), nul ? nul - p : end - start);
  return Status::ok();
}

}  // namespace

Status parseHeader(const uint8_t* b, Header* h) {
  h->root = getLe32(b);
  h->freeList = getLe32(b + 4);
  h->counter = getBe32(b + 8);
  h->keyLength = getLe16(b + 12);
  h->options = b[14];
  h->signature = b[15];
  if (h->keyLength == 0 || h->keyLength > kMaxKeyLength) {
    return Status::corrupt("index key length " + std::to_string(h->keyLength) + " out of range");
  }
  const char* coll = reinterpret_cast<const char*>(b + kCollationAt);
  // A name filling all 8 bytes has no NUL, so strnlen bounds the read.
  h->collation.assign(coll, strnlen(coll, kCollationSize));
  h->descending = getLe16(b + 502) != 0;
  const uint8_t* pool = b + 512;
  Status s = poolText(pool, getLe16(b + 508), getLe16(b + 510), &h->keyExpr);
  if (s) s = poolText(pool, getLe16(b + 504), getLe16(b + 506), &h->forExpr);
  return s;
}

Status formatHeader(const Header& h, uint8_t* b) {
  size_t keyLen = h.keyExpr.size() + 1;
  size_t forLen = h.forExpr.size() + 1;
  // Both lengths count their NUL, so the texts together may take 510 bytes; key UPPER(NAME) with
  // no FOR needs 12 + 1.
  if (keyLen + forLen > kPool) return Status::invalid("index expressions longer than 510 bytes");
  if (h.collation.size() > kCollationSize) return Status::invalid("collation name too long");
  std::memset(b, 0, kHeaderSize);
  putLe32(b, h.root);
  putLe32(b + 4, h.freeList);
  putBe32(b + 8, h.counter);
  putLe16(b + 12, h.keyLength);
  b[14] = h.options;
  b[15] = h.signature;
  std::memcpy(b + kCollationAt, h.collation.data(), h.collation.size());
  putLe16(b + 502, h.descending ? 1 : 0);
  putLe16(b + 504, static_cast<uint16_t>(keyLen));
  putLe16(b + 506, static_cast<uint16_t>(forLen));
  putLe16(b + 508, 0);
  putLe16(b + 510, static_cast<uint16_t>(keyLen));
  std::memcpy(b + 512, h.keyExpr.data(), h.keyExpr.size());
  std::memcpy(b + 512 + keyLen, h.forExpr.data(), h.forExpr.size());
  return Status::ok();
}

}  // namespace xbase::cdx
