// Bulk build of one tag from (key, record number) pairs in any order: the
// pairs are sorted within a memory budget (spilling to temporary files beside
// the index) and the tree is written bottom-up with full nodes. To build all
// tags of a table in one pass over its records, make one builder per tag,
// give each a share of the memory, feed them all, then hand them to
// IndexFile::create or IndexFile::addTag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "xbase/index_key.h"
#include "xbase/key_sorter.h"
#include "xbase/status.h"

namespace xbase {

namespace cdx {
class PageFile;
}

struct TagDef {
  std::string name;        // 1-10 characters, stored upper case
  std::string keyExpr;     // stored as given
  std::string forExpr;     // empty: no FOR clause
  uint16_t keyLength = 0;  // 1-240
  KeyKind kind = KeyKind::kCharacter;
  bool unique = false;      // keep only the first record of each key
  bool candidate = false;   // VFP candidate/primary flag; uniqueness is the caller's to enforce
  bool nullable = false;    // keys carry the caller-built NULL marker byte
  bool descending = false;  // entries stay ascending; readers walk the tag backwards
};

// kInvalidArgument when the name, key length or expressions cannot be stored.
Status checkTagDef(const TagDef& def);

class TagBuilder {
 public:
  // Temporary sort runs are named tempPrefix + "." + name + ".<n>.tmp".
  TagBuilder(Env* env, const std::string& tempPrefix, TagDef def,
             size_t memoryBudget = kDefaultSortBudget);

  const TagDef& def() const { return def_; }
  // A key of at most keyLength bytes (padded with the kind's pad byte).
  Status add(std::string_view key, uint32_t recno);
  uint64_t added() const { return sorter_.count(); }
  // Called with 0..100 while the tree is written.
  void setProgress(std::function<void(int percent)> progress) { progress_ = std::move(progress); }

  // Used by IndexFile: sorts the keys when they are all in memory, which
  // touches nothing but this builder, so other threads may run it while
  // other tags are written; a sort that spilled to disk is left to write().
  // No keys can be added after it.
  void sortInMemory();
  // Used by IndexFile: writes the tree and the 1024-byte header at
  // headerOffset (already allocated) with the given options byte. A builder
  // writes once (kState after that, even when the write failed): to retry,
  // feed a new one.
  Status write(cdx::PageFile* pages, uint32_t headerOffset, uint8_t options);

 private:
  TagDef def_;
  KeySorter sorter_;
  std::string padded_;
  std::function<void(int)> progress_;
  bool written_ = false;
};

}  // namespace xbase
