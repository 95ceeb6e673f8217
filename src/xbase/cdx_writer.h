// Writes a tree bottom-up from entries that arrive in (key, record number)
// order: leaves filled as far as 488 bytes allow, then one interior level
// after another, siblings linked, the single top node marked as root.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "xbase/cdx_node.h"
#include "xbase/cdx_pages.h"

namespace xbase::cdx {

class TreeWriter {
 public:
  TreeWriter(PageFile* pages, NodeFormat format) : pages_(pages), format_(format) {}

  // Entries must come in ascending (key, recno) order, keys at full length.
  Status add(std::string_view key, uint32_t recno);
  // Writes what is pending; *root is the offset of the root node.
  Status finish(uint32_t* root);

 private:
  struct Level {
    Node node;
    uint32_t maxRecno = 0;
  };

  Status start(size_t level, uint32_t left);
  Status push(size_t level, std::string_view key, uint32_t recno, uint32_t child);
  Status write(Node& n);
  Status writePending();
  static void reset(Node* n, uint16_t attributes, uint32_t offset, uint32_t left);

  PageFile* pages_;
  NodeFormat format_;
  std::vector<Level> levels_;
  // Encoded pages not yet written, from pendingStart_ on: the nodes go out
  // in few large writes instead of one per page.
  std::string pending_;
  uint64_t pendingStart_ = 0;
};

}  // namespace xbase::cdx
