// Tree changes: insert and remove, with the splits, merges of emptied nodes
// and parent-key updates that keep the tree valid after each one.
#include <algorithm>
#include <cstring>

#include "xbase/cdx_tree.h"

namespace xbase::cdx {

// Marks a change in progress: no node may be evicted while it holds pointers.
class Tree::Updating {
 public:
  // Set in the constructor and cleared in the destructor, so every return path of insert and
  // remove ends the no-eviction window.
  explicit Updating(Tree* t) : t_(t) { t_->updating_ = true; }
  ~Updating() { t_->updating_ = false; }

 private:
  Tree* t_;
};

void Tree::insertAt(Node* n, size_t i, std::string_view key, uint32_t recno, uint32_t child,
                    Node* kid) {
  const size_t len = format_.keyLength;
  // The entry that will follow the new one is measured against its old predecessor before the
  // insert changes it.
  size_t oldNext = (n->leaf() && i < n->count()) ? storedAt(*n, i, format_) : 0;
  n->keys.insert(i * len, key.data(), len);
  n->recnos.insert(n->recnos.begin() + i, recno);
  if (n->leaf()) {
    n->storedBytes += storedAt(*n, i, format_);
    // The follower now compresses against the new key instead of its former predecessor, so only
    // the difference between its two stored lengths is added.
    if (i + 1 < n->count()) n->storedBytes += storedAt(*n, i + 1, format_) - oldNext;
    n->topRecno = std::max(n->topRecno, recno);
  } else {
    n->children.insert(n->children.begin() + i, child);
    if (n->kidsEpoch == epoch_) n->kids.insert(n->kids.begin() + i, kid);
  }
  n->dirty = true;
}

void Tree::eraseAt(Node* n, size_t i) {
  const size_t len = format_.keyLength;
  size_t old = 0;
  if (n->leaf()) {
    // The erased entry and its follower both lose their current stored lengths. The follower, now
    // at i, is measured again against the entry before the erased one.
    old = storedAt(*n, i, format_) + (i + 1 < n->count() ? storedAt(*n, i + 1, format_) : 0);
  }
  const uint32_t gone = n->recnos[i];
  n->keys.erase(i * len, len);
  n->recnos.erase(n->recnos.begin() + i);
  if (n->leaf()) {
    n->storedBytes -= static_cast<uint32_t>(old);
    if (i < n->count()) n->storedBytes += storedAt(*n, i, format_);
    // A full rescan is needed only when the erased record number was the largest, since the entry
    // width depends on it.
    if (gone == n->topRecno) n->topRecno = maxRecno(*n);
  } else {
    n->children.erase(n->children.begin() + i);
    if (n->kidsEpoch == epoch_) n->kids.erase(n->kids.begin() + i);
  }
  n->dirty = true;
}

bool Tree::setEntry(Node* parent, size_t i, const Node& child) {
  const size_t len = format_.keyLength;
  size_t last = child.count() - 1;
  std::string_view key = child.key(last, len);
  // Returns false when the parent entry already matches, which lets settle() stop climbing. The
  // child must not be empty.
  if (parent->key(i, len) == key && parent->recnos[i] == child.recnos[last]) return false;
  std::memcpy(parent->keys.data() + i * len, key.data(), len);
  parent->recnos[i] = child.recnos[last];
  parent->dirty = true;
  return true;
}

Status Tree::newNode(uint16_t attributes, Node** out) {
  uint32_t offset;
  Status s = pages_->allocate(&offset);
  if (!s) return s;
  auto n = std::make_unique<Node>();
  n->offset = offset;
  n->attributes = attributes;
  // The empty kids vector matches the empty children, so marking it current lets insertAt and
  // split keep it filled.
  n->kidsEpoch = epoch_;  // no children yet, so none to look up
  n->dirty = true;
  *out = n.get();
  cache_[offset] = std::move(n);
  return Status::ok();
}

namespace {

// Bytes entries [a, b) of a leaf would take as a node of their own.
size_t rangeBytes(const Node& n, size_t a, size_t b, const NodeFormat& f) {
  uint32_t maxRec = 0;
  size_t stored = 0;
  for (size_t i = a; i < b; ++i) {
    maxRec = std::max(maxRec, n.recnos[i]);
    // The first entry of a range has no predecessor in the new node, so it is measured against
    // nothing. The others keep the predecessor they already have.
    stored += i == a ? storedLength({}, n.key(i, f.keyLength), f.pad) : storedAt(n, i, f);
  }
  return (b - a) * entryBytes(maxRec, f) + stored;
}

// Where to cut an overfull node: start indexes of the pieces after the first.
std::vector<size_t> cutPoints(const Node& n, bool append, const NodeFormat& f) {
  const size_t count = n.count();
  if (!n.leaf()) {
    size_t cap = interiorCapacity(f.keyLength);
    // For an append, only the new last entry moves to a node of its own when the rest fits, which
    // leaves the old node full.
    if (append && count - 1 <= cap) return {count - 1};
    // Otherwise entries are spread evenly. With key length 10 the capacity is 500 / 18 = 27, so 28
    // entries make 2 parts cut at 14.
    size_t parts = (count + cap - 1) / cap;
    std::vector<size_t> cuts;
    for (size_t k = 1; k < parts; ++k) cuts.push_back(count * k / parts);
    return cuts;
  }
  auto fitsRange = [&](size_t a, size_t b) { return rangeBytes(n, a, b, f) <= kLeafArea; };
  // Appending in key order leaves full nodes behind, as a bulk build would.
  if (append && count >= 2 && fitsRange(0, count - 1)) return {count - 1};
  size_t mid = count / 2;
  if (count >= 2 && fitsRange(0, mid) && fitsRange(mid, count)) return {mid};
  std::vector<size_t> cuts;
  size_t a = 0;
  while (a < count) {
    // Each piece starts with at least one entry and takes more while the range still fits, so
    // every entry lands in some piece.
    size_t b = a + 1;
    while (b < count && fitsRange(a, b + 1)) ++b;
    if (b < count) cuts.push_back(b);
    a = b;
  }
  return cuts;
}

}  // namespace

Status Tree::split(Node* n, bool append, std::vector<Node*>* pieces) {
  const size_t len = format_.keyLength;
  std::vector<size_t> cuts = cutPoints(*n, append, format_);
  // pieces[0] is n itself, which keeps the first range. The new nodes carry only the leaf bit,
  // never the root bit.
  pieces->assign(1, n);
  const uint32_t oldRight = n->right;
  for (size_t k = 0; k < cuts.size(); ++k) {
    size_t a = cuts[k];
    size_t b = k + 1 < cuts.size() ? cuts[k + 1] : n->count();
    Node* p;
    Status s = newNode(n->attributes & kAttrLeaf, &p);
    if (!s) return s;
    p->keys.assign(n->keys, a * len, (b - a) * len);
    p->recnos.assign(n->recnos.begin() + a, n->recnos.begin() + b);
    if (!n->leaf()) {
      p->children.assign(n->children.begin() + a, n->children.begin() + b);
      if (n->kidsEpoch == epoch_) {
        p->kids.assign(n->kids.begin() + a, n->kids.begin() + b);
      } else {
        // Stale child pointers in n cannot be copied, so the new node's are marked stale too and
        // are rebuilt on first use.
        p->kidsEpoch = ~uint64_t{0};
      }
    }
    Node* prev = pieces->back();
    prev->right = p->offset;
    p->left = prev->offset;
    pieces->push_back(p);
  }
  size_t keep = cuts.front();
  n->keys.resize(keep * len);
  n->recnos.resize(keep);
  if (!n->leaf()) {
    n->children.resize(keep);
    if (n->kidsEpoch == epoch_) n->kids.resize(keep);
  }
  n->dirty = true;
  Node* lastPiece = pieces->back();
  lastPiece->right = oldRight;
  for (Node* p : *pieces) {
    // Each piece's first entry now has no predecessor, so the stored byte counts are recomputed
    // rather than carried over.
    if (p->leaf()) restoreStoredBytes(p, format_);
  }
  // The old right neighbour's left link must point at the last piece. This load cannot evict,
  // because an update is running.
  if (oldRight != kNoPage) {
    Node* r;
    Status s = load(oldRight, &r);
    if (!s) return s;
    r->left = lastPiece->offset;
    r->dirty = true;
  }
  return Status::ok();
}

Status Tree::unlink(Node* n) {
  Node* side;
  if (n->left != kNoPage) {
    Status s = load(n->left, &side);
    if (!s) return s;
    side->right = n->right;
    side->dirty = true;
  }
  if (n->right != kNoPage) {
    Status s = load(n->right, &side);
    if (!s) return s;
    side->left = n->left;
    side->dirty = true;
  }
  return Status::ok();
}

// After a leaf changed: splits overfull nodes, drops emptied ones and keeps
// every parent entry equal to its child's last entry, up to the root.
Status Tree::settle(Node* child, bool append) {
  const size_t len = format_.keyLength;
  std::vector<Step>& path = path_;
  std::vector<Node*>& pieces = pieces_;
  size_t level = path.size();
  for (;;) {
    Node* parent = level ? path[level - 1].node : nullptr;
    size_t idx = level ? path[level - 1].index : 0;
    if (child->count() == 0) {
      if (!parent) {
        // An emptied root becomes an empty root leaf, so a tree whose entries are all removed
        // shrinks back to a single node.
        if (!child->leaf()) {
          child->attributes = kAttrRoot | kAttrLeaf;
          child->children.clear();
          child->kids.clear();
          child->storedBytes = 0;
          child->topRecno = 0;
          child->dirty = true;
        }
        return Status::ok();
      }
      Status s = unlink(child);
      if (!s) return s;
      // Erasing the cache entry destroys the node, and its page is not reused. The epoch bump
      // marks pointers to it as stale.
      cache_.erase(child->offset);  // the page is abandoned
      dropped();
      eraseAt(parent, idx);
      child = parent;
      --level;
      append = false;
      continue;
    }
    pieces.assign(1, child);
    if (!fits(*child, format_)) {
      Status s = split(child, append, &pieces);
      if (!s) return s;
    }
    if (!parent) {
      // A root that needs no split is done, since its entries have no parent to update.
      if (pieces.size() == 1) return Status::ok();
      Node* r;
      Status s = newNode(kAttrRoot, &r);
      if (!s) return s;
      // When the root splits, a new interior root gets one entry per piece and the tree grows by
      // one level.
      child->attributes &= ~kAttrRoot;
      child->dirty = true;
      for (Node* p : pieces) {
        insertAt(r, r->count(), p->key(p->count() - 1, len), p->recnos.back(), p->offset, p);
      }
      root_ = r->offset;
      rootDirty_ = true;
      child = r;
      append = false;
      continue;
    }
    bool changed = setEntry(parent, idx, *pieces[0]);
    for (size_t k = 1; k < pieces.size(); ++k) {
      Node* p = pieces[k];
      insertAt(parent, idx + k, p->key(p->count() - 1, len), p->recnos.back(), p->offset, p);
    }
    // Nothing above can change when the parent entry stayed the same and no piece was added.
    if (pieces.size() == 1 && !changed) return Status::ok();
    // The parent counts as appended to when the new pieces went in at its end, so its own split
    // cuts the same way.
    append = pieces.size() > 1 && idx + pieces.size() == parent->count();
    child = parent;
    --level;
  }
}

Status Tree::insert(std::string_view key, uint32_t recno) {
  if (!pages_->writable()) return Status::readOnly("index file opened read-only");
  Updating guard(this);
  Node* leaf;
  Status s = descend(key, recno, &leaf);
  if (!s) return s;
  size_t i = lowerIndex(*leaf, key, recno);
  // An entry with the same key and record number is already present, so the tree and its version
  // stay unchanged.
  if (i < leaf->count() && compare(key, recno, *leaf, i) == 0) return Status::ok();
  insertAt(leaf, i, key, recno, 0);
  ++version_;
  // An entry that lands last in its leaf marks the change as an append, which makes a split keep
  // the old leaf full.
  return settle(leaf, i + 1 == leaf->count());
}

Status Tree::remove(std::string_view key, uint32_t recno, bool* found) {
  *found = false;
  if (!pages_->writable()) return Status::readOnly("index file opened read-only");
  Updating guard(this);
  Node* leaf;
  Status s = descend(key, recno, &leaf);
  if (!s) return s;
  size_t i = lowerIndex(*leaf, key, recno);
  if (i == leaf->count() || compare(key, recno, *leaf, i) != 0) return Status::ok();
  *found = true;
  eraseAt(leaf, i);
  ++version_;
  return settle(leaf, false);
}

}  // namespace xbase::cdx
