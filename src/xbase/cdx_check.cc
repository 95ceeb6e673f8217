// Tree::check: walks the tree level by level from the root and verifies what
// the format promises, so a writer bug or a damaged file shows up as a
// description instead of a wrong answer later.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "xbase/cdx_tree.h"

namespace xbase::cdx {

namespace {

// What a parent says about a child: its offset and its last entry.
struct Expect {
  // The child's page offset; key and recno are the parent's entry for it, which must equal the
  // child's last entry.
  uint32_t offset;
  std::string key;
  uint32_t recno;
};

Status fault(uint32_t offset, const std::string& what) {
  return Status::corrupt("index node at " + std::to_string(offset) + ": " + what);
}

}  // namespace

Status Tree::check(uint64_t* keys) {
  *keys = 0;
  const size_t len = format_.keyLength;
  std::unordered_set<uint32_t> seen;
  // The root has no parent entry, so its empty key and zero recno are never compared (the check
  // needs depth > 0).
  std::vector<Expect> level{{root_, {}, 0}};
  bool haveLast = false;
  std::string lastKey;
  uint32_t lastRecno = 0;
  // Breadth-first: level holds every node of one depth in order, across all parents.
  for (int depth = 0; !level.empty(); ++depth) {
    if (depth >= kMaxDepth) return Status::corrupt("index tree deeper than 64 levels");
    std::vector<Expect> next;
    bool leafLevel = false;
    for (size_t i = 0; i < level.size(); ++i) {
      const Expect& e = level[i];
      // A page reached twice means a cycle or a shared child; stopping here also keeps the walk
      // finite on a damaged file.
      if (!seen.insert(e.offset).second) return fault(e.offset, "reached twice");
      Node* n;
      Status s = load(e.offset, &n);
      if (!s) return s;
      // The first node of a level decides whether the level is leaves, and every other node of it
      // must agree.
      if (i == 0) leafLevel = n->leaf();
      if (n->leaf() != leafLevel) return fault(e.offset, "leaves at different depths");
      if (n->root() != (depth == 0)) {
        return fault(e.offset,
                     depth == 0 ? "root lacks the root flag" : "root flag below the root");
      }
      // Sibling links run across parents: a level's first node points left to kNoPage, its last
      // right to kNoPage, each other to its neighbours in level.
      uint32_t wantLeft = i == 0 ? kNoPage : level[i - 1].offset;
      uint32_t wantRight = i + 1 < level.size() ? level[i + 1].offset : kNoPage;
      if (n->left != wantLeft || n->right != wantRight) {
        return fault(e.offset, "sibling pointers " + std::to_string(n->left) + "/" +
                                   std::to_string(n->right) + ", expected " +
                                   std::to_string(wantLeft) + "/" + std::to_string(wantRight));
      }
      // Only the root may have no entries.
      if (n->count() == 0 && depth > 0) return fault(e.offset, "empty node below the root");
      if (depth > 0) {
        size_t lastI = n->count() - 1;
        if (n->key(lastI, len) != e.key || n->recnos[lastI] != e.recno) {
          return fault(e.offset, "parent entry differs from the node's last entry");
        }
      }
      for (size_t j = 1; j < n->count(); ++j) {
        // Each entry must compare above the one before it.
        if (compare(n->key(j - 1, len), n->recnos[j - 1], *n, j) >= 0) {
          return fault(e.offset, "entries out of order at " + std::to_string(j));
        }
      }
      if (n->leaf()) {
        size_t used = n->count() * n->diskEntryBytes + n->storedBytes;
        // A node changed in memory still carries the free space read from disk, so only unchanged
        // leaves are checked.
        if (!n->dirty && n->diskFree + used != kLeafArea) {
          return fault(e.offset, "free space " + std::to_string(n->diskFree) + ", entries leave " +
                                     std::to_string(kLeafArea - used));
        }
        if (n->count() > 0) {
          // lastKey carries over from leaf to leaf, so order is checked along the whole leaf
          // level, not just inside one node.
          if (haveLast && compare(lastKey, lastRecno, *n, 0) >= 0) {
            return fault(e.offset, "first entry not above the previous leaf's last");
          }
          haveLast = true;
          lastKey.assign(n->key(n->count() - 1, len));
          lastRecno = n->recnos.back();
        }
        *keys += n->count();
      } else {
        for (size_t j = 0; j < n->count(); ++j) {
          next.push_back({n->children[j], std::string(n->key(j, len)), n->recnos[j]});
        }
      }
    }
    level = std::move(next);
  }
  return Status::ok();
}

}  // namespace xbase::cdx
