/*
 * Walks an IndexCursor over a cdx::Tree. Each move resolves a tree Position, and take copies that
 * entry's key and record number and remembers its leaf node, the tree's version and its epoch.
 * next and prev compare the saved version first: if the tag changed, they find the saved (key,
 * recno) again with lowerBound before stepping. Crossing leaves follows right or left sibling
 * links and counts hops against the tree's maxHops, so a looping chain ends in kCorrupt.
 * currentLeaf reuses the remembered node pointer while the tree's epoch is unchanged.
 */
#include "xbase/index_cursor.h"

namespace xbase {

namespace {

Status loops() {
  return Status::corrupt("index tree: sibling chain loops");
}

}  // namespace

cdx::Tree* IndexCursor::tree() const {
  return tag_->tree_.get();
}

Status IndexCursor::take(const cdx::Position& p) {
  valid_ = false;
  // kNoPage means there is no entry at or after the position: the cursor just becomes not valid
  // and the status is ok.
  if (p.leaf == cdx::kNoPage) return Status::ok();
  cdx::Node* n;
  Status s = tree()->loadLeaf(p.leaf, &n);
  if (!s) return s;
  return take(n, p.index);
}

Status IndexCursor::take(cdx::Node* n, size_t index) {
  valid_ = false;
  if (index >= n->count()) return Status::corrupt("index tree: entry outside its leaf");
  key_.assign(n->key(index, tree()->format().keyLength));
  recno_ = n->recnos[index];
  pos_ = {n->offset, index};
  valid_ = true;
  // version_ lets next/prev notice edits to the tag; epoch_ tells currentLeaf whether leaf_ may
  // still be used.
  version_ = tree()->version();
  leaf_ = n;
  epoch_ = tree()->epoch();
  return Status::ok();
}

Status IndexCursor::currentLeaf(cdx::Node** out) {
  // The cached node is used only while the epoch matches and it is still the leaf at pos_;
  // otherwise the leaf is loaded again.
  if (leaf_ && epoch_ == tree()->epoch() && leaf_->offset == pos_.leaf) {
    *out = leaf_;
    return Status::ok();
  }
  return tree()->loadLeaf(pos_.leaf, out);
}

Status IndexCursor::first() {
  hops_ = 0;
  cdx::Position p;
  Status s = tree()->first(&p);
  return s ? take(p) : s;
}

Status IndexCursor::last() {
  hops_ = 0;
  cdx::Position p;
  Status s = tree()->last(&p);
  return s ? take(p) : s;
}

Status IndexCursor::seek(std::string_view key, uint32_t recno) {
  hops_ = 0;
  valid_ = false;
  Status s = tag_->fullKey(key, &full_);
  if (!s) return s;
  cdx::Position p;
  s = tree()->lowerBound(full_, recno, &p);
  return s ? take(p) : s;
}

Status IndexCursor::seekPrefix(std::string_view prefix) {
  hops_ = 0;
  valid_ = false;
  size_t len = tree()->format().keyLength;
  if (prefix.size() > len) return Status::invalid("seek prefix longer than the key");
  // Zero bytes sort first, so the lowest key with this prefix is prefix + zeros.
  full_.assign(prefix);
  full_.resize(len, '\0');
  cdx::Position p;
  Status s = tree()->lowerBound(full_, 0, &p);
  return s ? take(p) : s;
}

Status IndexCursor::forward(cdx::Position p) {
  // hops_ counts consecutive sibling hops in one direction; a change of direction, like first,
  // last or a seek, starts the count again.
  if (backwards_) hops_ = 0;
  backwards_ = false;
  cdx::Node* n;
  pos_ = p;
  Status s = currentLeaf(&n);
  if (!s) return s;
  // Steps within the leaf when it can; otherwise follows right siblings, skipping empty leaves, to
  // the first entry of the next non-empty one.
  if (p.index + 1 < n->count()) return take(n, p.index + 1);
  for (uint32_t r = n->right; r != cdx::kNoPage; r = n->right) {
    if (++hops_ > tree()->maxHops()) return loops();
    s = tree()->loadLeaf(r, &n);
    if (!s) return s;
    if (n->count() > 0) return take(n, 0);
  }
  // No non-empty leaf to the right: the cursor has moved past the last entry.
  valid_ = false;
  return Status::ok();
}

Status IndexCursor::backward(cdx::Position p) {
  if (!backwards_) hops_ = 0;
  backwards_ = true;
  cdx::Node* n;
  pos_ = p;
  Status s = currentLeaf(&n);
  if (!s) return s;
  if (p.index > 0) return take(n, p.index - 1);
  for (uint32_t l = n->left; l != cdx::kNoPage; l = n->left) {
    if (++hops_ > tree()->maxHops()) return loops();
    s = tree()->loadLeaf(l, &n);
    if (!s) return s;
    if (n->count() > 0) return take(n, n->count() - 1);
  }
  valid_ = false;
  return Status::ok();
}

Status IndexCursor::next() {
  if (!valid_) return Status::ok();
  cdx::Position p = pos_;
  if (version_ != tree()->version()) {
    // The tag changed: find the entry we were on, or the one that followed it.
    Status s = tree()->lowerBound(key_, recno_, &p);
    if (!s) return s;
    // The saved entry and everything after it are gone, so take leaves the cursor not valid.
    if (p.leaf == cdx::kNoPage) return take(p);
    cdx::Node* n;
    s = tree()->loadLeaf(p.leaf, &n);
    if (!s) return s;
    // The entry found differs from the saved one, so the saved one was removed and p already is
    // its successor: take it instead of stepping past it.
    if (n->recnos[p.index] != recno_ || n->key(p.index, key_.size()) != key_) return take(p);
  }
  return forward(p);
}

Status IndexCursor::prev() {
  if (!valid_) return Status::ok();
  cdx::Position p = pos_;
  if (version_ != tree()->version()) {
    Status s = tree()->lowerBound(key_, recno_, &p);
    if (!s) return s;
    // No entry at or after the saved one remains, so the one before it is the tag's last.
    // Otherwise backward steps from lowerBound's position, giving the entry before the saved one
    // whether or not that one still exists.
    if (p.leaf == cdx::kNoPage) return last();
  }
  return backward(p);
}

}  // namespace xbase
