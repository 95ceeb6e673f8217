/*
 * Converts 512-byte index pages to Node and back, and measures leaves before they are written. An
 * interior page holds, after its 12-byte header, whole keys each followed by a big-endian record
 * number and child offset. A leaf packs one fixed-width entry per key from byte 24 (record number,
 * duplicate count, trailing count) and stores each key's remaining bytes backwards from the page
 * end; the duplicate count copies leading bytes of the previous key and the trailing count
 * restores pad bytes. storedLength, entryBytes and leafBytes follow encodeNode's rule, so fits can
 * judge a leaf against kLeafArea without encoding it.
 */
#include "xbase/cdx_node.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xbase::cdx {

namespace {

static_assert(std::endian::native == std::endian::little,
              "word-wise key scans assume little endian");

// Both run once or more per inserted key, so they go a word at a time.
size_t trailingCount(std::string_view key, char pad) {
  const char* p = key.data();
  size_t n = key.size();
  const uint64_t pads = 0x0101010101010101ull * static_cast<uint8_t>(pad);
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p + n - 8, 8);
    uint64_t x = w ^ pads;
    // On little endian the window's last byte is its most significant, so leading zero bits over 8
    // count the pads ending it: AB plus six blanks gives 49 leading zeros, hence 6.
    if (x) return key.size() - n + static_cast<size_t>(std::countl_zero(x) / 8);
    n -= 8;
  }
  while (n > 0 && p[n - 1] == pad) --n;
  return key.size() - n;
}

size_t commonPrefix(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i + 8 <= n) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    // The lowest differing byte is the first differing character, so trailing zero bits over 8
    // give its index.
    if (x != y) return i + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
    i += 8;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

int bitsFor(uint32_t v) {
  return static_cast<int>(std::bit_width(v));
}

Status corrupt(uint32_t offset, const std::string& what) {
  return Status::corrupt("index node at " + std::to_string(offset) + ": " + what);
}

}  // namespace

// Bits to hold a count from 0 to keyLength: a 10-byte key needs 4.
int countBits(uint16_t keyLength) {
  return bitsFor(keyLength);
}

int entryBytes(uint32_t maxRecno, const NodeFormat& f) {
  // Example: highest record 1000 (10 bits) with a 10-byte key (4 + 4 bits) needs 18 bits, so 3
  // bytes unless minEntryBytes is larger.
  int need = bitsFor(maxRecno) + 2 * countBits(f.keyLength);
  return std::max<int>(f.minEntryBytes, (need + 7) / 8);
}

// VFP's rule: the duplicate count never reaches into either key's trailing pad
// (Perl XBase rebuilds a previous key's tail with zero bytes, not blanks).
size_t storedLength(std::string_view prev, std::string_view key, char pad) {
  size_t len = key.size();
  size_t trail = trailingCount(key, pad);
  if (prev.empty()) return len - trail;
  // With 8-byte keys, prev SMITH plus three blanks and key SMYTHE plus two share 2 bytes, with
  // limits 5 and 6, so dup 2, trail 2 and 4 bytes stored.
  size_t dup = std::min({commonPrefix(prev, key), len - trailingCount(prev, pad), len - trail});
  return len - dup - trail;
}

size_t storedAt(const Node& n, size_t i, const NodeFormat& f) {
  std::string_view prev = i == 0 ? std::string_view() : n.key(i - 1, f.keyLength);
  return storedLength(prev, n.key(i, f.keyLength), f.pad);
}

uint32_t maxRecno(const Node& n) {
  uint32_t m = 0;
  for (uint32_t r : n.recnos) m = std::max(m, r);
  return m;
}

void restoreStoredBytes(Node* n, const NodeFormat& f) {
  // Must run again after entries change, so that leafBytes and fits see current sums rather than
  // those of the node as read.
  uint32_t sum = 0;
  for (size_t i = 0; i < n->count(); ++i) sum += static_cast<uint32_t>(storedAt(*n, i, f));
  n->storedBytes = sum;
  n->topRecno = maxRecno(*n);
}

size_t leafBytes(const Node& n, const NodeFormat& f) {
  // Uses the cached topRecno and storedBytes rather than rescanning the keys.
  return n.count() * entryBytes(n.topRecno, f) + n.storedBytes;
}

bool fits(const Node& n, const NodeFormat& f) {
  if (n.leaf()) return leafBytes(n, f) <= kLeafArea;
  return n.count() <= interiorCapacity(f.keyLength);
}

Status decodeNode(const uint8_t* p, uint32_t offset, const NodeFormat& f, Node* n) {
  const size_t len = f.keyLength;
  n->offset = offset;
  n->attributes = getLe16(p);
  if (n->attributes > 7) return corrupt(offset, "attributes " + std::to_string(n->attributes));
  n->attributes &= kAttrRoot | kAttrLeaf;  // 0x04 is set by VFP with no known meaning
  size_t count = getLe16(p + 2);
  n->left = getLe32(p + 4);
  n->right = getLe32(p + 8);
  n->keys.clear();
  n->recnos.clear();
  n->children.clear();
  n->kids.clear();
  n->kidsEpoch = ~uint64_t{0};
  n->storedBytes = 0;
  n->topRecno = 0;
  n->dirty = false;

  if (!n->leaf()) {
    // A page read as interior must point somewhere, so one with no entries is rejected.
    if (count == 0) return corrupt(offset, "interior node without keys");
    if (count > interiorCapacity(f.keyLength)) {
      return corrupt(offset, std::to_string(count) + " keys exceed an interior node");
    }
    n->keys.reserve(count * len);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = p + 12 + i * (len + 8);
      n->keys.append(reinterpret_cast<const char*>(e), len);
      n->recnos.push_back(getBe32(e + len));
      n->children.push_back(getBe32(e + len + 4));
    }
    return Status::ok();
  }

  n->diskFree = getLe16(p + 12);
  n->diskEntryBytes = p[23];
  uint32_t recMask = getLe32(p + 14);
  uint32_t dupMask = p[18];
  uint32_t trailMask = p[19];
  int r = p[20], d = p[21], t = p[22], e = p[23];
  // Each entry packs record number, duplicate and trailing counts into e bytes, so the three
  // widths must fill them exactly.
  if (e < 1 || e > 8 || r > 32 || d > 8 || t > 8 || r + d + t != 8 * e) {
    return corrupt(offset, "bit counts " + std::to_string(r) + "/" + std::to_string(d) + "/" +
                               std::to_string(t) + " for " + std::to_string(e) + "-byte entries");
  }
  if (recMask != static_cast<uint32_t>((uint64_t{1} << r) - 1) || dupMask != (1u << d) - 1 ||
      trailMask != (1u << t) - 1) {
    return corrupt(offset, "masks do not match the bit counts");
  }
  if (count * e > kLeafArea) {
    return corrupt(offset, std::to_string(count) + " keys exceed a leaf");
  }
  n->keys.resize(count * len);
  n->recnos.resize(count);
  size_t keyEnd = 512;
  const size_t arrayEnd = 24 + count * e;
  char* keys = n->keys.data();
  for (size_t i = 0; i < count; ++i) {
    uint64_t v = 0;
    // Entries are little endian; the loop builds v from the last byte down.
    for (int b = e - 1; b >= 0; --b) v = (v << 8) | p[24 + i * e + b];
    uint32_t recno = static_cast<uint32_t>(v & recMask);
    size_t dup = (v >> r) & dupMask;
    size_t trail = (v >> (r + d)) & trailMask;
    if (dup + trail > len) return corrupt(offset, "duplicate and trailing counts exceed the key");
    if (i == 0 && dup != 0) return corrupt(offset, "first entry refers to a previous key");
    size_t stored = len - dup - trail;
    // Key tails grow down from the page end; this keeps them from running into the entry array.
    if (keyEnd < arrayEnd + stored) return corrupt(offset, "keys overlap the entry array");
    keyEnd -= stored;
    char* k = keys + i * len;
    // The shared bytes come from the key decoded just before, already whole in keys.
    if (dup) std::memcpy(k, k - len, dup);
    std::memcpy(k + dup, p + keyEnd, stored);
    std::memset(k + dup + stored, f.pad, trail);
    n->recnos[i] = recno;
    n->topRecno = std::max(n->topRecno, recno);
    n->storedBytes += static_cast<uint32_t>(stored);
  }
  return Status::ok();
}

void encodeNode(const Node& n, const NodeFormat& f, uint8_t* p) {
  const size_t len = f.keyLength;
  // Zeroing first leaves the gap between entries and key tails, and every unused interior slot, as
  // zero bytes.
  std::memset(p, 0, kPageSize);
  putLe16(p, n.attributes);
  putLe16(p + 2, static_cast<uint16_t>(n.count()));
  putLe32(p + 4, n.left);
  putLe32(p + 8, n.right);
  if (!n.leaf()) {
    for (size_t i = 0; i < n.count(); ++i) {
      uint8_t* e = p + 12 + i * (len + 8);
      std::memcpy(e, n.keys.data() + i * len, len);
      putBe32(e + len, n.recnos[i]);
      putBe32(e + len + 4, n.children[i]);
    }
    return;
  }
  // The width comes from the current record numbers, not from the cached topRecno; the record
  // number gets every bit the two counts leave.
  const int e = entryBytes(maxRecno(n), f);
  const int b = countBits(f.keyLength);
  const int r = 8 * e - 2 * b;
  putLe32(p + 14, static_cast<uint32_t>((uint64_t{1} << r) - 1));
  p[18] = static_cast<uint8_t>((1u << b) - 1);
  p[19] = static_cast<uint8_t>((1u << b) - 1);
  p[20] = static_cast<uint8_t>(r);
  p[21] = static_cast<uint8_t>(b);
  p[22] = static_cast<uint8_t>(b);
  p[23] = static_cast<uint8_t>(e);
  size_t keyEnd = 512;
  size_t prevTrail = len;
  for (size_t i = 0; i < n.count(); ++i) {
    std::string_view k = n.key(i, len);
    size_t trail = trailingCount(k, f.pad);
    size_t dup = 0;
    if (i > 0) {
      // Same limits as storedLength, so a leaf measured by leafBytes encodes to the byte count it
      // predicted.
      dup = std::min({commonPrefix(n.key(i - 1, len), k), len - prevTrail, len - trail});
    }
    size_t stored = len - dup - trail;
    uint64_t v = uint64_t{n.recnos[i]} | (uint64_t{dup} << r) | (uint64_t{trail} << (r + b));
    for (int j = 0; j < e; ++j) p[24 + i * e + j] = static_cast<uint8_t>(v >> (8 * j));
    keyEnd -= stored;
    std::memcpy(p + keyEnd, k.data() + dup, stored);
    prevTrail = trail;
  }
  // The free space of what was written, not of the node as it was read: a
  // leaf another program compressed less tightly shrinks when rewritten.
  putLe16(p + 12, static_cast<uint16_t>(kLeafArea - n.count() * e - (512 - keyEnd)));
}

}  // namespace xbase::cdx
