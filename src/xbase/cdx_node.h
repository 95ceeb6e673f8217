// One 512-byte tree node, decoded. Interior nodes hold full keys with the
// record number and child offset of each child's last entry; leaves hold
// (key, record number) entries packed with duplicate/trailing compression.
// In memory every key is kept at full length, so the tree code never deals
// with the packing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/cdx_header.h"
#include "xbase/status.h"

namespace xbase::cdx {

constexpr uint16_t kAttrRoot = 0x01;
constexpr uint16_t kAttrLeaf = 0x02;
constexpr size_t kLeafArea = 488;      // bytes 24..511 of a leaf
constexpr size_t kInteriorArea = 500;  // bytes 12..511 of an interior node

// What a tree's nodes share: the key length, the pad byte the trailing count
// stands for, and a floor for the bytes per leaf entry (the tag directory
// always uses 3).
struct NodeFormat {
  uint16_t keyLength = 0;
  char pad = ' ';
  uint8_t minEntryBytes = 1;
};

struct Node {
  uint32_t offset = 0;
  uint16_t attributes = 0;
  uint32_t left = kNoPage;
  uint32_t right = kNoPage;
  std::string keys;  // count() keys of keyLength bytes each
  std::vector<uint32_t> recnos;
  std::vector<uint32_t> children;  // interior only
  // Interior: the cached child nodes, kept by the tree so a descent need not
  // look each level up by offset; only meaningful while kidsEpoch matches the
  // tree's epoch (any cached node dropped since makes them stale).
  std::vector<Node*> kids;
  uint64_t kidsEpoch = ~uint64_t{0};
  uint32_t topRecno = 0;       // leaf: largest record number held, for the entry width
  uint32_t storedBytes = 0;    // leaf: sum of the key bytes kept after compression
  uint16_t diskFree = 0;       // leaf: free-space field as read
  uint8_t diskEntryBytes = 0;  // leaf: bytes per entry as read (may exceed the minimum)
  bool dirty = false;

  bool leaf() const { return attributes & kAttrLeaf; }
  bool root() const { return attributes & kAttrRoot; }
  size_t count() const { return recnos.size(); }
  std::string_view key(size_t i, size_t keyLength) const {
    return std::string_view(keys).substr(i * keyLength, keyLength);
  }
};

// Entries an interior node holds: floor(500 / (keyLength + 8)).
inline size_t interiorCapacity(uint16_t keyLength) {
  return kInteriorArea / (keyLength + 8u);
}

// Bits of the duplicate and trailing counts for a key length.
int countBits(uint16_t keyLength);
// Smallest bytes per leaf entry whose record-number field holds maxRecno.
int entryBytes(uint32_t maxRecno, const NodeFormat& f);

// Key bytes entry `key` keeps after `prev` (empty for the first in a node).
size_t storedLength(std::string_view prev, std::string_view key, char pad);
// storedLength of entry i of a leaf against its predecessor.
size_t storedAt(const Node& n, size_t i, const NodeFormat& f);
// Largest record number of a node's entries, counted afresh.
uint32_t maxRecno(const Node& n);
// Recomputes n.storedBytes and n.topRecno from scratch.
void restoreStoredBytes(Node* n, const NodeFormat& f);
// Bytes a leaf needs: entries * entryBytes + storedBytes.
size_t leafBytes(const Node& n, const NodeFormat& f);
bool fits(const Node& n, const NodeFormat& f);

// Decodes and validates a node. kCorrupt for counts, bit layouts or key
// lengths that cannot be right.
Status decodeNode(const uint8_t* page, uint32_t offset, const NodeFormat& f, Node* out);
// Packs a node that fits into 512 bytes.
void encodeNode(const Node& n, const NodeFormat& f, uint8_t* page);

}  // namespace xbase::cdx
