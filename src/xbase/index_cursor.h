// A position in a tag, moving over its entries in (key, record number) order.
// A cursor survives changes to its tag: the next move finds its place again
// from the entry it was on. Walking a damaged file ends in kCorrupt, never
// in a loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/cdx_tree.h"
#include "xbase/index_file.h"

namespace xbase {

class IndexCursor {
 public:
  explicit IndexCursor(Tag* tag) : tag_(tag) {}

  Status first();
  Status last();
  // First entry >= (key padded with the pad byte, recno).
  Status seek(std::string_view key, uint32_t recno = 0);
  // First entry whose first prefix.size() bytes are >= prefix.
  Status seekPrefix(std::string_view prefix);
  // Moving past either end leaves the cursor not valid; it stays so until
  // first(), last() or a seek.
  Status next();
  Status prev();

  bool valid() const { return valid_; }
  std::string_view key() const { return key_; }
  uint32_t recno() const { return recno_; }

 private:
  Status take(const cdx::Position& p);
  Status take(cdx::Node* leaf, size_t index);
  // The leaf the cursor is on, without a cache lookup while nothing changed.
  Status currentLeaf(cdx::Node** out);
  Status forward(cdx::Position p);
  Status backward(cdx::Position p);
  cdx::Tree* tree() const;

  Tag* tag_;
  cdx::Position pos_;
  bool valid_ = false;
  std::string key_;
  uint32_t recno_ = 0;
  uint64_t version_ = 0;
  cdx::Node* leaf_ = nullptr;  // pos_.leaf's node while epoch_ is the tree's
  uint64_t epoch_ = ~uint64_t{0};
  std::string full_;
  uint64_t hops_ = 0;
  bool backwards_ = false;  // direction of the hops counted
};

}  // namespace xbase
