// One compact B+-tree (a tag, or the tag directory): search, incremental
// insert/remove and a structural check. Nodes are cached decoded; changed
// nodes stay in memory until flush(). Entries are ordered by (key bytes,
// record number); keys given here are always full length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xbase/cdx_node.h"
#include "xbase/cdx_pages.h"

namespace xbase::cdx {

// An entry's place: leaf offset and index; leaf == kNoPage past the last entry.
struct Position {
  uint32_t leaf = kNoPage;
  size_t index = 0;
};

// Deepest tree accepted; VFP trees of 1 billion keys stay far below.
constexpr int kMaxDepth = 64;

class Tree {
 public:
  Tree(PageFile* pages, uint32_t headerOffset, uint32_t root, NodeFormat format)
      : pages_(pages), headerOffset_(headerOffset), root_(root), format_(format) {}

  const NodeFormat& format() const { return format_; }
  uint32_t root() const { return root_; }
  uint32_t headerOffset() const { return headerOffset_; }
  // Bumped by every change, so cursors know to find their place again.
  uint64_t version() const { return version_; }
  // Bumped whenever a cached node is dropped: a Node* kept from an earlier
  // load stays usable while this has not moved.
  uint64_t epoch() const { return epoch_; }
  // Changes the pad byte keys are decoded with; flushes and drops the cache.
  Status setPad(char pad);

  // Puts an empty root leaf at `offset` (a freshly allocated page).
  void initEmpty(uint32_t offset);

  // The node at offset, cached. The pointer stays valid until the next load.
  Status load(uint32_t offset, Node** out);
  // Loads a node that must be a leaf (sibling walks).
  Status loadLeaf(uint32_t offset, Node** out);

  // First entry >= (key, recno).
  Status lowerBound(std::string_view key, uint32_t recno, Position* out);
  Status first(Position* out);
  Status last(Position* out);

  // Adds an entry; nothing happens when the same (key, recno) is present.
  Status insert(std::string_view key, uint32_t recno);
  // Removes an entry; *found tells whether it was there.
  Status remove(std::string_view key, uint32_t recno, bool* found);

  // Writes changed nodes and the root pointer; *wrote tells whether anything was.
  Status flush(bool* wrote = nullptr);
  // Entries in the tree (walks the leaves once per change).
  Status count(uint64_t* out);
  // Full structural check; kCorrupt with a description of the first fault.
  Status check(uint64_t* keys);

  // Most leaves a sibling walk can pass before it must be going in circles.
  uint64_t maxHops() const { return pages_->pageCount(); }

 private:
  struct Step {
    Node* node;
    size_t index;
  };
  class Updating;

  Status rootNode(Node** out);
  // Child i of an interior node, through the node's cached child pointers.
  Status child(Node* n, size_t i, Node** out);
  void dropped() { ++epoch_; }
  int compare(std::string_view key, uint32_t recno, const Node& n, size_t i) const;
  size_t lowerIndex(const Node& n, std::string_view key, uint32_t recno) const;
  Status descend(std::string_view key, uint32_t recno, Node** leaf);
  Status edgeLeaf(bool last, Node** leaf);
  void insertAt(Node* n, size_t i, std::string_view key, uint32_t recno, uint32_t child,
                Node* kid = nullptr);
  void eraseAt(Node* n, size_t i);
  bool setEntry(Node* parent, size_t i, const Node& child);
  Status newNode(uint16_t attributes, Node** out);
  Status split(Node* n, bool append, std::vector<Node*>* pieces);
  Status unlink(Node* n);
  Status settle(Node* changed, bool append);
  Status evictIfLarge();

  PageFile* pages_;
  uint32_t headerOffset_;
  uint32_t root_;
  bool rootDirty_ = false;
  NodeFormat format_;
  uint64_t version_ = 0;
  bool updating_ = false;
  uint64_t epoch_ = 0;
  std::unordered_map<uint32_t, std::unique_ptr<Node>> cache_;
  Node* rootNode_ = nullptr;  // valid while rootEpoch_ == epoch_
  uint64_t rootEpoch_ = ~uint64_t{0};
  // Reused by every insert and remove, so a change allocates nothing.
  std::vector<Step> path_;
  std::vector<Node*> pieces_;
  std::vector<std::unique_ptr<Node>> spare_;
  uint64_t countVersion_ = ~uint64_t{0};
  uint64_t count_ = 0;
};

}  // namespace xbase::cdx
