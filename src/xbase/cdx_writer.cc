/*
 * Builds a tree bottom-up from entries that arrive in order, keeping one open node per level in
 * levels_. When a node is full, its right link is set to a freshly allocated page and it is
 * encoded. Its last entry is then pushed to the level above with its offset as the child, and the
 * same Node is reset for the next page. Encoded pages gather in pending_ and go out in runs of
 * consecutive offsets. finish() closes every level from the bottom and marks the top one as root.
 */
#include "xbase/cdx_writer.h"

#include <algorithm>

namespace xbase::cdx {

namespace {

// 256 KiB, or 512 pages, at most per write.
constexpr size_t kPendingBytes = 256 << 10;

}  // namespace

// Empties a node for reuse, keeping its buffers.
void TreeWriter::reset(Node* n, uint16_t attributes, uint32_t offset, uint32_t left) {
  n->keys.clear();
  n->recnos.clear();
  n->children.clear();
  n->storedBytes = 0;
  n->topRecno = 0;
  n->attributes = attributes;
  n->offset = offset;
  n->left = left;
  n->right = kNoPage;
}

Status TreeWriter::start(size_t level, uint32_t left) {
  if (levels_.size() <= level) levels_.resize(level + 1);
  Level& l = levels_[level];
  l.maxRecno = 0;
  uint32_t offset;
  Status s = pages_->allocate(&offset);
  reset(&l.node, level == 0 ? kAttrLeaf : 0, offset, left);
  return s;
}

Status TreeWriter::writePending() {
  if (pending_.empty()) return Status::ok();
  Status s = pages_->write(pendingStart_, pending_.data(), pending_.size());
  pending_.clear();
  return s;
}

Status TreeWriter::write(Node& n) {
  // A full buffer starts a new run. So does a page that does not follow the buffered run, such as
  // a leaf page allocated after pages of its parent level.
  if (n.offset != pendingStart_ + pending_.size() || pending_.size() >= kPendingBytes) {
    Status s = writePending();
    if (!s) return s;
    pendingStart_ = n.offset;
  }
  size_t at = pending_.size();
  pending_.resize(at + kPageSize);
  encodeNode(n, format_, reinterpret_cast<uint8_t*>(pending_.data() + at));
  return Status::ok();
}

Status TreeWriter::push(size_t level, std::string_view key, uint32_t recno, uint32_t child) {
  if (levels_.size() <= level) {
    Status s = start(level, kNoPage);
    if (!s) return s;
  }
  const size_t len = format_.keyLength;
  Level* l = &levels_[level];
  Node* n = &l->node;
  size_t stored = 0;
  bool full;
  if (level == 0) {
    std::string_view prev = n->count() ? n->key(n->count() - 1, len) : std::string_view();
    stored = storedLength(prev, key, format_.pad);
    int e = entryBytes(std::max(l->maxRecno, recno), format_);
    // The width uses the largest record number including the new one. The first entry of a node is
    // always taken.
    full = n->count() > 0 && (n->count() + 1) * e + n->storedBytes + stored > kLeafArea;
  } else {
    full = n->count() == interiorCapacity(format_.keyLength);
  }
  if (full) {
    uint32_t closed = n->offset;
    uint32_t next;
    Status s = pages_->allocate(&next);
    if (!s) return s;
    n->right = next;
    s = write(*n);
    if (!s) return s;
    std::string lastKey(n->key(n->count() - 1, len));
    uint32_t lastRecno = n->recnos.back();
    s = push(level + 1, lastKey, lastRecno, closed);
    if (!s) return s;
    // The recursive push can resize levels_, which would leave l and n pointing into freed
    // storage.
    l = &levels_[level];  // push may have grown levels_
    n = &l->node;
    reset(n, level == 0 ? kAttrLeaf : 0, next, closed);
    l->maxRecno = 0;
    // The entry now opens a node, so it is stored against no predecessor.
    if (level == 0) stored = storedLength({}, key, format_.pad);
  }
  n->keys.append(key);
  n->recnos.push_back(recno);
  if (level == 0) {
    n->storedBytes += static_cast<uint32_t>(stored);
  } else {
    n->children.push_back(child);
  }
  l->maxRecno = std::max(l->maxRecno, recno);
  return Status::ok();
}

Status TreeWriter::add(std::string_view key, uint32_t recno) {
  return push(0, key, recno, 0);
}

Status TreeWriter::finish(uint32_t* root) {
  // With no entries at all, a single empty leaf becomes the root.
  if (levels_.empty()) {
    Status s = start(0, kNoPage);
    if (!s) return s;
  }
  const size_t len = format_.keyLength;
  // levels_.size() is read on each pass, because pushing a closed level's last entry upward can
  // add a level.
  for (size_t i = 0; i < levels_.size(); ++i) {
    Node& n = levels_[i].node;
    n.right = kNoPage;
    if (i + 1 == levels_.size()) {
      n.attributes |= kAttrRoot;
      *root = n.offset;
      Status s = write(n);
      return s ? writePending() : s;
    }
    Status s = write(n);
    if (!s) return s;
    // push() may grow levels_, so copy what it needs first.
    std::string lastKey(n.key(n.count() - 1, len));
    uint32_t lastRecno = n.recnos.back();
    uint32_t offset = n.offset;
    s = push(i + 1, lastKey, lastRecno, offset);
    if (!s) return s;
  }
  return Status::ok();
}

}  // namespace xbase::cdx
