/*
 * Reads a tree through a cache of decoded nodes keyed by page offset. Lookups start at the root,
 * step down through child(), which remembers child pointers per interior node, and follow leaf
 * sibling links past empty leaves. Any drop of a cached node bumps epoch_, which makes the
 * remembered root pointer and every node's remembered children stale at once. Changed nodes stay
 * cached until flush() writes them in offset order, together with the root pointer. count() caches
 * its leaf walk per version.
 */
#include "xbase/cdx_tree.h"

#include <algorithm>
#include <cstring>

namespace xbase::cdx {

namespace {

// Decoded nodes kept per tree before clean ones are dropped; changes are
// written once half of them are changed ones.
constexpr size_t kCacheLimit = 2048;
// Dropped nodes kept for reuse by later loads.
constexpr size_t kSpareLimit = 64;

Status corruptTree(const std::string& what) {
  return Status::corrupt("index tree: " + what);
}

}  // namespace

Status Tree::setPad(char pad) {
  // Decoded nodes hold keys read with the old pad, so changed ones are written out first and the
  // whole cache is discarded. The epoch and version bumps make held pointers and cursor positions
  // stale.
  if (pad == format_.pad) return Status::ok();
  Status s = flush();
  if (!s) return s;
  cache_.clear();
  dropped();
  format_.pad = pad;
  ++version_;
  return Status::ok();
}

void Tree::initEmpty(uint32_t offset) {
  auto n = std::make_unique<Node>();
  n->offset = offset;
  n->attributes = kAttrRoot | kAttrLeaf;
  n->dirty = true;
  // Replacing a cached node destroys it, so pointers to it must be declared stale.
  if (cache_.count(offset)) dropped();
  cache_[offset] = std::move(n);
  root_ = offset;
  rootDirty_ = true;
  ++version_;
}

Status Tree::evictIfLarge() {
  // While an update holds Node pointers in path_, nothing is evicted, so the cache may grow past
  // the limit until a later load outside an update.
  if (updating_ || cache_.size() < kCacheLimit) return Status::ok();
  // The epoch moves even if nothing ends up dropped, so root and child pointers remembered before
  // this are loaded again.
  dropped();
  // Interior nodes are on every descent and few, so clean leaves go first.
  auto drop = [this](bool interiorToo) {
    size_t dirty = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
      Node* n = it->second.get();
      if (n->dirty || (!interiorToo && !n->leaf())) {
        dirty += n->dirty;
        ++it;
        continue;
      }
      if (spare_.size() < kSpareLimit) spare_.push_back(std::move(it->second));
      it = cache_.erase(it);
    }
    return dirty;
  };
  // drop returns the dirty nodes it had to keep. When they are half the limit or more (1024 of
  // 2048), they are written so that the second pass can drop them too.
  if (drop(false) >= kCacheLimit / 2) {
    Status s = flush();
    if (!s) return s;
    drop(false);
  }
  // Clean interior nodes go as well only when dropping clean leaves did not bring the cache below
  // half the limit.
  if (cache_.size() >= kCacheLimit / 2) drop(true);
  return Status::ok();
}

Status Tree::load(uint32_t offset, Node** out) {
  auto it = cache_.find(offset);
  if (it != cache_.end()) {
    *out = it->second.get();
    return Status::ok();
  }
  Status s = evictIfLarge();
  if (!s) return s;
  uint8_t page[kPageSize];
  s = pages_->readNode(offset, page);
  if (!s) return s;
  std::unique_ptr<Node> n;
  if (spare_.empty()) {
    n = std::make_unique<Node>();
  } else {
    // Decoding into a dropped node reuses its buffers.
    n = std::move(spare_.back());
    spare_.pop_back();
  }
  s = decodeNode(page, offset, format_, n.get());
  if (!s) return s;
  *out = n.get();
  cache_.emplace(offset, std::move(n));
  return Status::ok();
}

Status Tree::loadLeaf(uint32_t offset, Node** out) {
  Status s = load(offset, out);
  if (s && !(*out)->leaf()) return corruptTree("sibling of a leaf is not a leaf");
  return s;
}

Status Tree::rootNode(Node** out) {
  // rootEpoch_ starts at ~0, so the first call always loads before rootNode_ is read. The offset
  // check catches a root that has moved.
  if (rootEpoch_ == epoch_ && rootNode_->offset == root_) {
    *out = rootNode_;
    return Status::ok();
  }
  Status s = load(root_, out);
  if (!s) return s;
  rootNode_ = *out;
  rootEpoch_ = epoch_;
  return Status::ok();
}

Status Tree::child(Node* n, size_t i, Node** out) {
  // The kids array is rebuilt empty, one slot per entry, whenever the epoch has moved since it was
  // filled.
  if (n->kidsEpoch != epoch_) {
    n->kids.assign(n->count(), nullptr);
    n->kidsEpoch = epoch_;
  }
  if (Node* k = n->kids[i]) {
    *out = k;
    return Status::ok();
  }
  const uint64_t before = epoch_;
  Status s = load(n->children[i], out);
  if (!s) return s;
  // A load that evicted may have taken n with it: only remember when not.
  if (epoch_ == before) n->kids[i] = *out;
  return Status::ok();
}

int Tree::compare(std::string_view key, uint32_t recno, const Node& n, size_t i) const {
  int c = std::memcmp(key.data(), n.keys.data() + i * format_.keyLength, format_.keyLength);
  if (c != 0) return c;
  uint32_t r = n.recnos[i];
  return recno < r ? -1 : (recno > r ? 1 : 0);
}

// Binary search for the first entry not below (key, recno). With entries (A,1),(A,5),(B,2),
// searching (A,3) gives 1 and (C,0) gives 3.
size_t Tree::lowerIndex(const Node& n, std::string_view key, uint32_t recno) const {
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (compare(key, recno, n, mid) > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

Status Tree::lowerBound(std::string_view key, uint32_t recno, Position* out) {
  *out = Position{};
  Node* n;
  Status s = rootNode(&n);
  if (!s) return s;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    size_t i = lowerIndex(*n, key, recno);
    if (!n->leaf()) {
      // Each interior entry is the last entry of its child, so i == count means every entry is
      // smaller and the result stays past the end.
      if (i == n->count()) return Status::ok();
      s = child(n, i, &n);
      if (!s) return s;
      continue;
    }
    if (i < n->count()) {
      *out = Position{n->offset, i};
      return Status::ok();
    }
    // Only an empty leaf (or a parent key that is too high) gets here.
    for (uint64_t hops = 0; n->right != kNoPage; ++hops) {
      if (hops > maxHops()) return corruptTree("sibling chain loops");
      uint32_t next = n->right;
      s = loadLeaf(next, &n);
      if (!s) return s;
      if (n->count() > 0) {
        *out = Position{next, 0};
        return Status::ok();
      }
    }
    return Status::ok();
  }
  return corruptTree("deeper than " + std::to_string(kMaxDepth) + " levels");
}

Status Tree::edgeLeaf(bool last, Node** leaf) {
  Status s = rootNode(leaf);
  if (!s) return s;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if ((*leaf)->leaf()) return Status::ok();
    Node* n = *leaf;
    s = child(n, last ? n->count() - 1 : 0, leaf);
    if (!s) return s;
  }
  return corruptTree("deeper than " + std::to_string(kMaxDepth) + " levels");
}

Status Tree::first(Position* out) {
  *out = Position{};
  Node* n;
  Status s = edgeLeaf(false, &n);
  // A failing load ends the loop with its status. Empty leaves are skipped through the right
  // links, at most maxHops() of them.
  for (uint64_t hops = 0; s; ++hops) {
    if (n->count() > 0) {
      *out = Position{n->offset, 0};
      return Status::ok();
    }
    if (n->right == kNoPage) return Status::ok();
    if (hops > maxHops()) return corruptTree("sibling chain loops");
    s = loadLeaf(n->right, &n);
  }
  return s;
}

Status Tree::last(Position* out) {
  *out = Position{};
  Node* n;
  Status s = edgeLeaf(true, &n);
  for (uint64_t hops = 0; s; ++hops) {
    if (n->count() > 0) {
      *out = Position{n->offset, n->count() - 1};
      return Status::ok();
    }
    if (n->left == kNoPage) return Status::ok();
    if (hops > maxHops()) return corruptTree("sibling chain loops");
    s = loadLeaf(n->left, &n);
  }
  return s;
}

Status Tree::descend(std::string_view key, uint32_t recno, Node** leaf) {
  path_.clear();
  Node* n;
  Status s = rootNode(&n);
  if (!s) return s;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    // A node already on the path means the child offsets lead back up; without this check the
    // descent would go on until kMaxDepth.
    for (const Step& step : path_) {
      if (step.node == n) return corruptTree("child pointers form a cycle");
    }
    if (n->leaf()) {
      *leaf = n;
      return Status::ok();
    }
    // Clamping to the last child sends a key above every entry into the rightmost subtree, where
    // it is appended. path_ records each choice for settle().
    size_t i = std::min(lowerIndex(*n, key, recno), n->count() - 1);
    path_.push_back({n, i});
    s = child(n, i, &n);
    if (!s) return s;
  }
  return corruptTree("deeper than " + std::to_string(kMaxDepth) + " levels");
}

Status Tree::flush(bool* wrote) {
  if (wrote) *wrote = false;
  std::vector<Node*> dirty;
  for (auto& [offset, n] : cache_) {
    if (n->dirty) dirty.push_back(n.get());
  }
  // Nodes are written in ascending offset order. A failure returns at once and leaves the
  // remaining nodes dirty for a later flush.
  std::sort(dirty.begin(), dirty.end(), [](Node* a, Node* b) { return a->offset < b->offset; });
  uint8_t page[kPageSize];
  for (Node* n : dirty) {
    if (!fits(*n, format_)) return Status::invalid("index node overfull at flush");
    encodeNode(*n, format_, page);
    Status s = pages_->write(n->offset, page, kPageSize);
    if (!s) return s;
    n->dirty = false;
    if (n->leaf()) {
      // The free-space field and entry width are read back from the freshly encoded page, so the
      // node matches what is on disk.
      n->diskFree = getLe16(page + 12);
      n->diskEntryBytes = page[23];
    }
    if (wrote) *wrote = true;
  }
  if (rootDirty_) {
    uint8_t b[4];
    // The root pointer is the first four bytes at the tree's header offset, little-endian.
    putLe32(b, root_);
    Status s = pages_->write(headerOffset_, b, 4);
    if (!s) return s;
    rootDirty_ = false;
    if (wrote) *wrote = true;
  }
  return Status::ok();
}

Status Tree::count(uint64_t* out) {
  // version_ changes with every insert, remove, pad change and empty init, so a cached total is
  // reused only while the tree is unchanged.
  if (countVersion_ == version_) {
    *out = count_;
    return Status::ok();
  }
  Node* n;
  Status s = edgeLeaf(false, &n);
  if (!s) return s;
  uint64_t total = n->count();
  for (uint64_t hops = 0; n->right != kNoPage; ++hops) {
    if (hops > maxHops()) return corruptTree("sibling chain loops");
    s = loadLeaf(n->right, &n);
    if (!s) return s;
    total += n->count();
  }
  count_ = total;
  countVersion_ = version_;
  *out = total;
  return Status::ok();
}

}  // namespace xbase::cdx
