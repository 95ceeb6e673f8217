// The index side of Table: orders, seeks, scopes, positions, tag builds and
// the marker that tells whether the index can be trusted after a crash.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "xbase/field_value.h"
#include "xbase/query_plan.h"
#include "xbase/table.h"

namespace xbase {

namespace {

// The smallest byte string greater than every string starting with s; empty
// when there is none (s is all 0xFF).
std::string successor(std::string s) {
  while (!s.empty() && static_cast<uint8_t>(s.back()) == 0xFF) s.pop_back();
  // Trailing 0xFF bytes cannot be raised, so they are dropped and the last byte left goes up by
  // one: "ab" followed by 0xFF becomes "ac", and a string of only 0xFF bytes becomes empty.
  if (!s.empty()) s.back() = static_cast<char>(static_cast<uint8_t>(s.back()) + 1);
  return s;
}

}  // namespace

// The extension's case follows the table's: "orders.dbf" gives "orders.cdx" and "ORDERS.DBF" gives
// "ORDERS.CDX"; a path with no dot, or a non-lowercase character after it, gets "CDX". The result
// then goes through the environment's resolveCase.
std::string Table::cdxPath() const {
  std::string ext = "CDX";
  auto dot = path_.find_last_of('.');
  if (dot != std::string::npos && dot + 1 < path_.size() &&
      std::islower(static_cast<unsigned char>(path_[dot + 1])))
    ext = "cdx";
  return env_->resolveCase(withExtension(path_, ext));
}

// Cursor, order and flags are reset before any early return, so every path leaves the table in
// natural order (order 0) with a fresh order set.
Status Table::openOrders() {
  cursor_.reset();
  order_ = 0;
  orders_ = std::make_unique<OrderSet>(env_, &header_.fields, codePage_);
  structuralMissing_ = false;
  // Without the structural-index flag in the header there is nothing to open, and the table has no
  // orders.
  if (!(header_.tableFlags & dbf::kFlagStructuralIndex)) return Status::ok();
  std::string cdx = cdxPath();
  if (!env_->exists(cdx)) {
    // The table says it has an index but the file is gone: open without
    // tags; the caller sees them missing and can rebuild.
    structuralMissing_ = true;
    return Status::ok();
  }
  // The index is opened for writing unless the table itself is read-only.
  Status s = orders_->openStructural(cdx, !readOnly_);
  if (!s) {
    // A failed open may have left the set partly filled, so it is replaced with an empty one; the
    // table then reports the index as missing and not trusted.
    orders_ = std::make_unique<OrderSet>(env_, &header_.fields, codePage_);
    structuralMissing_ = true;
    indexTrusted_ = false;
    return Status::ok();  // a damaged index must not keep the table from opening
  }
  // Only character keys depend on the code page. A tag that already has a reason keeps it, so an
  // earlier, more specific reason is not overwritten.
  if (!codePageKnown_) {
    char mark[8];
    // The mark is printed as two hex digits, e.g. a mark of 3 gives "0x03".
    std::snprintf(mark, sizeof mark, "0x%02X", header_.codePageMark);
    for (int n = 1; n <= orders_->count(); ++n) {
      Order& o = orders_->order(n);
      if (o.keyType == ValueType::kCharacter && o.readOnlyReason.empty())
        o.readOnlyReason = std::string("the table's code page (mark ") + mark + ") is not supported";
    }
  }
  return Status::ok();
}

// Orders are numbered from 1; 0 and out-of-range numbers give an empty name.
std::string Table::tagName(int order) const {
  if (!orders_ || order < 1 || order > orders_->count()) return "";
  return orders_->order(order).name;
}

const Order* Table::orderInfo(int order) const {
  if (!orders_ || order < 1 || order > orders_->count()) return nullptr;
  return &orders_->order(order);
}

// A negative order means the current order.
std::string Table::indexName(int order) const {
  if (!orders_) return "";
  return orders_->fileOf(order < 0 ? order_ : order);
}

// Order 0 selects natural record order. A tag whose key expression could not be compiled is
// refused, and its reason is returned.
Status Table::setOrder(int order) {
  if (!file_) return Status::state("the table is closed");
  if (order < 0 || order > orderCount())
    return Status::invalid("there is no order " + std::to_string(order));
  if (order > 0 && !orders_->order(order).key)
    return Status::notSupported("order " + orders_->order(order).name + ": " +
                                orders_->order(order).readOnlyReason);
  // A pending edit is posted first so it is written under the old order before the cursor changes.
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  order_ = order;
  // The scope and the cached positions belong to the previous order, so they are dropped.
  scopeTop_.clear();
  scopeBottom_.clear();
  positionsValid_ = false;
  // With order 0 the cursor is null, and the entry methods fall back to walking record numbers
  // through walk_.
  cursor_.reset(order ? new IndexCursor(orders_->order(order).tag) : nullptr);
  if (!eof_) return syncCursor();
  return Status::ok();
}

// Only the first size() bytes of the key are compared with each bound. With top "AB", the key
// "ABC" has prefix "AB", which is not below the top, so it is in scope. With bottom "AB", "ABZ" is
// also in scope: the bottom takes in every key that starts with it.
bool Table::inScope(std::string_view key) const {
  if (!scopeTop_.empty() && key.substr(0, scopeTop_.size()) < scopeTop_) return false;
  if (!scopeBottom_.empty() && key.substr(0, scopeBottom_.size()) > scopeBottom_) return false;
  return true;
}

// Every entry method reports 0 when there is no entry. Without a cursor the walk runs over record
// numbers 1..recordCount, and an empty table yields 0.
Status Table::entryFirst(uint32_t* recno) {
  *recno = 0;
  if (!cursor_) {
    walk_ = header_.recordCount ? 1 : 0;
    *recno = walk_;
    return Status::ok();
  }
  // With a top bound the cursor starts at that prefix instead of at the first entry.
  Status s = scopeTop_.empty() ? cursor_->first() : cursor_->seekPrefix(scopeTop_);
  if (!s) return s;
  if (cursor_->valid() && inScope(cursor_->key())) *recno = cursor_->recno();
  return Status::ok();
}

// To find the last key within the bottom bound, the cursor seeks the successor of the bound and
// steps back one entry. With bottom "AB" and entries "AB1", "AB9", "AC0", the seek lands on "AC0"
// and prev gives "AB9". If nothing lies at or after the successor, the last entry is used.
Status Table::entryLast(uint32_t* recno) {
  *recno = 0;
  if (!cursor_) {
    walk_ = header_.recordCount;
    *recno = walk_;
    return Status::ok();
  }
  Status s;
  std::string after = scopeBottom_.empty() ? std::string() : successor(scopeBottom_);
  // An empty successor (no bottom bound, or a bound of all 0xFF) means the bound caps nothing, so
  // the last entry is taken.
  if (after.empty()) {
    s = cursor_->last();
  } else {
    s = cursor_->seekPrefix(after);
    if (s) s = cursor_->valid() ? cursor_->prev() : cursor_->last();
  }
  if (!s) return s;
  if (cursor_->valid() && inScope(cursor_->key())) *recno = cursor_->recno();
  return Status::ok();
}

Status Table::entryNext(uint32_t* recno) {
  *recno = 0;
  if (!cursor_) {
    // walk_ never goes past recordCount; at the end the result is 0 and walk_ stays put.
    if (walk_ < header_.recordCount) *recno = ++walk_;
    return Status::ok();
  }
  Status s = cursor_->next();
  if (!s) return s;
  if (cursor_->valid() && inScope(cursor_->key())) *recno = cursor_->recno();
  return Status::ok();
}

Status Table::entryPrev(uint32_t* recno) {
  *recno = 0;
  if (!cursor_) {
    // Record 1 has no predecessor, so walk_ stops there and the result is 0.
    if (walk_ > 1) *recno = --walk_;
    return Status::ok();
  }
  Status s = cursor_->prev();
  if (!s) return s;
  if (cursor_->valid() && inScope(cursor_->key())) *recno = cursor_->recno();
  return Status::ok();
}

// Puts the index cursor on the current record's entry (or where that entry
// would be, for a record the order leaves out).
// A view that holds few records: the first (or last) of them in the current
// order is the one with the smallest (largest) key, found by computing their
// keys instead of walking the order from its end past every record the view
// leaves out, which costs as much as the records before the first match.
// *found is false when this does not apply and the walk must be made.
Status Table::viewEndByKeys(bool last, uint32_t* recno, bool* found) {
  *found = false;
  *recno = 0;
  // The shortcut needs a view set, no scope, and an ascending tag with no FOR condition and no
  // custom content. Only then does "smallest computed key" equal "first entry".
  if (!cursor_ || !viewSet_ || !scopeTop_.empty() || !scopeBottom_.empty()) return Status::ok();
  Order& o = orders_->order(order_);
  if (!o.key || o.filter || o.custom || o.tag->info().descending) return Status::ok();
  // The view may hold at most 1/64 of the records; e.g. with 64000 records, a view of up to 1000
  // records qualifies.
  if (viewSet_->count() > header_.recordCount / 64) return Status::ok();
  std::string key, best;
  uint32_t bestRecno = 0;
  // The bitmap can be longer or shorter than the table, so the loop stops at the smaller of the
  // two.
  const uint32_t end = std::min(viewSet_->size(), header_.recordCount);
  for (uint32_t r = viewSet_->next(1); r <= end; r = viewSet_->next(r + 1)) {
    if (!visibleAt(r)) continue;
    EvalContext ctx{recordPtr(r), r, exact_, this};
    bool included = true;
    Status s = orders_->keyOf(o, ctx, &key, &included);
    // A key that cannot be computed, or that has the wrong length, leaves *found false, and the
    // caller walks the order.
    if (!s || key.size() != o.keyLength) return Status::ok();  // walk instead
    if (!included) continue;
    int c = bestRecno ? key.compare(best) : 0;
    // Equal keys sit in ascending record order. When looking for the first, an equal key never
    // replaces the best, so the lowest record wins. When looking for the last, an equal key does
    // replace it, so the highest record wins.
    bool better = !bestRecno || (last ? c > 0 : c < 0);  // ties: records ascend
    if (better || (last && c == 0)) {
      best = key;
      bestRecno = r;
    }
  }
  *found = true;
  // An empty view is still an answer: *found is true and *recno is 0.
  if (!bestRecno) return Status::ok();
  // Seeking by key and record together finds that exact entry, not just the first entry with the
  // key.
  Status s = cursor_->seek(best, bestRecno);
  if (!s) return s;
  if (!cursor_->valid() || cursor_->recno() != bestRecno) {
    *found = false;  // the tag does not hold what the key says: walk
    return Status::ok();
  }
  *recno = bestRecno;
  return Status::ok();
}

// Without a cursor, walk_ is set so that entryNext and entryPrev continue from the current record.
// At end of file it becomes recordCount + 1, so entryPrev yields the last record and entryNext
// yields 0.
Status Table::syncCursor() {
  if (!cursor_) {
    walk_ = eof_ ? header_.recordCount + 1 : recno_;
    return Status::ok();
  }
  if (eof_) return Status::ok();
  // The cursor is already on the current record's entry, so no seek is needed.
  if (cursor_->valid() && cursor_->recno() == recno_) return Status::ok();
  Order& o = orders_->order(order_);
  std::string key;
  bool included;
  Status s = orders_->keyOf(o, context(), &key, &included);
  // The included flag is ignored on purpose: a record the order leaves out still gets a cursor
  // placed where its key would sort.
  if (s && key.size() == o.keyLength) return cursor_->seek(key, recno_);
  // A key this engine cannot compute: find the record's entry by walking.
  for (s = cursor_->first(); s && cursor_->valid(); s = cursor_->next())
    if (cursor_->recno() == recno_) return Status::ok();
  return s;
}

Status Table::seek(std::string_view text) {
  if (!file_) return Status::state("the table is closed");
  if (!cursor_) return Status::state("seek needs an index order");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  found_ = false;
  Order& o = orders_->order(order_);
  std::string key;
  Status s = orders_->searchKey(o, text, &key);
  if (!s) return s;
  // Character keys match by prefix unless exact_ is set; then the text is padded with spaces to
  // the key length. With keyLength 10, "SMITH" becomes "SMITH" plus five spaces. Other key types
  // always match whole.
  const bool character = o.keyType == ValueType::kCharacter;
  std::string want = key;
  bool whole = !character || exact_;
  if (character && exact_) want.resize(o.keyLength, ' ');
  // A whole-key seek passes record number 0 rather than any particular record.
  s = whole ? cursor_->seek(want, 0) : cursor_->seekPrefix(want);
  if (!s) return s;
  auto matches = [&] {
    std::string_view k = cursor_->key();
    return whole ? k == want : k.substr(0, want.size()) == want;
  };
  // Entries out of scope count as no result. Entries whose records the view hides are stepped over
  // until a visible one is reached or the scope runs out.
  uint32_t r = cursor_->valid() && inScope(cursor_->key()) ? cursor_->recno() : 0;
  while (s && r && !visibleAt(r)) s = entryNext(&r);
  if (!s) return s;
  bof_ = false;
  // The test applies to the entry reached after skipping hidden records, not to the first entry
  // found.
  if (r && matches()) {
    found_ = true;
    return load(r);
  }
  // With soft seek the table lands on the next visible entry even without a match; found_ stays
  // false.
  if (r && softSeek_) return load(r);
  // Without a visible entry, or without a match and no soft seek, the table goes to end of file.
  setAtEnd();
  return Status::ok();
}

// Without an order, the only accepted scope is clearing both bounds.
Status Table::setScope(std::string_view top, std::string_view bottom) {
  if (!cursor_) {
    if (top.empty() && bottom.empty()) return Status::ok();
    return Status::state("a scope needs an index order");
  }
  Order& o = orders_->order(order_);
  std::string t, b;
  // Each bound is converted to the order's key form. An empty bound stays empty, which means
  // unbounded on that side.
  if (!top.empty()) {
    Status s = orders_->searchKey(o, top, &t);
    if (!s) return s;
  }
  if (!bottom.empty()) {
    Status s = orders_->searchKey(o, bottom, &b);
    if (!s) return s;
  }
  // The bounds are replaced only after both conversions succeed, so a bad bound leaves the old
  // scope in force.
  scopeTop_ = std::move(t);
  scopeBottom_ = std::move(b);
  positionsValid_ = false;
  // After a scope change the table moves to the first record in scope.
  return goTop();
}

// --- Positions

uint32_t Table::positionCount() {
  // The list of visible record numbers, in the current order and within the scope, is rebuilt
  // lazily. Any change that clears positionsValid_ forces a rebuild on the next call.
  if (!positionsValid_) {
    (void)refreshMap();
    positions_.clear();
    // The reverse map is cleared too, so positionOf rebuilds it from the new list.
    positionIndex_.clear();
    // The walk moves walk_ and the cursor, so both are saved here and restored afterwards.
    uint32_t savedWalk = walk_;
    std::unique_ptr<IndexCursor> saved;
    if (cursor_) {
      // Walk with a cursor of our own so the table's position stays put.
      saved = std::move(cursor_);
      cursor_ = std::make_unique<IndexCursor>(orders_->order(order_).tag);
    }
    uint32_t r = 0;
    Status s = entryFirst(&r);
    while (s && r) {
      if (visibleAt(r)) positions_.push_back(r);
      s = entryNext(&r);
    }
    if (saved) cursor_ = std::move(saved);
    walk_ = savedWalk;
    positionsValid_ = true;
  }
  return static_cast<uint32_t>(positions_.size());
}

// Positions count from 0; a position past the end gives record 0.
uint32_t Table::recnoAtPosition(uint32_t pos) {
  return pos < positionCount() ? positions_[pos] : 0;
}

// The reverse map is indexed by record number and holds position + 1, so 0 means "not visible".
// For positions {7, 3}: map[7] = 1 and map[3] = 2, so positionOf(3) is 1 and any other record
// gives -1.
int64_t Table::positionOf(uint32_t recno) {
  positionCount();
  if (positionIndex_.empty() && !positions_.empty()) {
    // The map is sized recordCount + 1 so that every record number up to recordCount is a valid
    // index.
    positionIndex_.assign(size_t{header_.recordCount} + 1, 0);
    for (size_t i = 0; i < positions_.size(); ++i)
      positionIndex_[positions_[i]] = static_cast<uint32_t>(i + 1);
  }
  if (recno >= positionIndex_.size() || positionIndex_[recno] == 0) return -1;
  return positionIndex_[recno] - 1;
}

// --- The view

Status Table::planView() {
  (void)refreshMap();
  // Every call starts from no view set, so a failed plan leaves the table scanning every record.
  viewSet_.reset();
  viewExact_ = false;
  positionsValid_ = false;
  countCache_ = -1;
  // With no query and deleted records shown, every record is visible and no set is needed.
  if (!query_ && showDeleted_) return Status::ok();
  // Planning reads the tags, so an index that may be stale is never used for it.
  if (!orders_ || orders_->count() == 0 || !indexTrusted_) return Status::ok();
  QueryPlan plan;
  // Hiding deleted records is handed to the plan together with the query.
  Status s = planQuery(query_.get(), !showDeleted_, exact_, *orders_, header_.recordCount, &plan);
  if (!s || !plan.usable) return Status::ok();  // fall back to scanning
  viewSet_ = std::make_unique<Bitmap>(std::move(plan.set));
  viewExact_ = plan.exact;
  return Status::ok();
}

// After a write to one record: its place in the view is evaluated afresh.
void Table::viewChanged(uint32_t recno) {
  // Any write can change positions and counts, even when there is no view set.
  positionsValid_ = false;
  countCache_ = -1;
  if (!viewSet_) return;
  // Appended records lie past the bitmap's end, so it is grown to the record count before the bit
  // is assigned.
  if (viewSet_->size() < header_.recordCount) viewSet_->resize(header_.recordCount);
  // The record just written may still wait in an append block.
  const uint8_t* p = recno == recno_ && !current_.empty()
                         ? reinterpret_cast<const uint8_t*>(current_.data())
                         : recordPtr(recno);
  // The first byte of a record is its deletion flag.
  bool visible = showDeleted_ || p[0] != dbf::kRecordDeleted;
  if (visible && query_) {
    EvalContext ctx{p, recno, exact_, this};
    visible = query_->evalLogical(ctx);
  }
  viewSet_->assign(recno, visible);
}

// --- Building tags

Status Table::buildTags(const std::vector<int>& which,
                        std::vector<std::unique_ptr<TagBuilder>>* out,
                        const ProgressFn& progress, const std::string& tempPrefix) {
  out->clear();
  (void)refreshMap();
  for (int n : which) {
    Order& o = orders_->order(n);
    // A tag that cannot be maintained stops the whole build before any record is read.
    if (!o.maintainable())
      return Status::notSupported("tag " + o.name + " cannot be rebuilt here: " +
                                  o.readOnlyReason);
    // 256 MiB is shared among the tags, with at least 4 MiB each: 3 tags get about 85 MiB apiece,
    // and 100 tags get 4 MiB.
    size_t budget = std::max<size_t>(size_t{4} << 20, (size_t{256} << 20) / which.size());
    out->push_back(std::make_unique<TagBuilder>(env_, tempPrefix, o.rebuildDef(), budget));
  }
  const uint32_t count = header_.recordCount;
  std::string key;
  int lastPercent = -1;
  // A single pass over the records feeds every builder, and deleted records are included.
  for (uint32_t r = 1; r <= count; ++r) {
    const uint8_t* p = recordPtr(r);
    EvalContext ctx{p, r, false, this};
    for (size_t i = 0; i < which.size(); ++i) {
      bool included;
      Status s = orders_->keyOf(orders_->order(which[i]), ctx, &key, &included);
      if (!s) return s;
      if (included) {
        s = (*out)[i]->add(key, r);
        if (!s) return s;
      }
    }
    if (progress) {
      // Reading the table is the first tag's share of the work.
      int percent = static_cast<int>(uint64_t{r} * 90 / count);
      if (percent != lastPercent) {
        lastPercent = percent;
        progress(percent);
      }
    }
  }
  for (size_t i = 0; i < out->size(); ++i) {
    bool firstTag = i == 0;
    (*out)[i]->setProgress([progress, firstTag](int p) {
      if (progress) progress(firstTag ? 90 + p / 10 : p);
    });
  }
  // An empty table never enters the loop, so 0 is reported once here.
  if (progress && count == 0) progress(0);
  return Status::ok();
}

Status Table::setStructuralFlag(bool on) {
  // The flags byte sits at offset 28 of the file header. It is written only if it changes, and the
  // in-memory header is updated only after the write succeeds.
  uint8_t flags = on ? (header_.tableFlags | dbf::kFlagStructuralIndex)
                     : (header_.tableFlags & ~dbf::kFlagStructuralIndex);
  if (flags == header_.tableFlags) return Status::ok();
  Status s = file_->write(28, &flags, 1);
  if (!s) return s;
  header_.tableFlags = flags;
  return Status::ok();
}

Status Table::markDirty() {
  // The marker is created at most once per open, and only when the table has orders.
  if (dirtyMarked_ || !orders_ || orders_->count() == 0) return Status::ok();
  std::unique_ptr<File> f;
  // The marker file is synced, then its directory, so that the marker's existence survives a
  // crash.
  Status s = env_->open(dirtyMarker(), OpenMode::kCreate, &f);
  if (s) s = f->sync();
  f.reset();
  if (s) s = env_->syncDir(dirtyMarker());
  if (!s) return s;
  dirtyMarked_ = true;
  return Status::ok();
}

namespace {

// An ascending tag without a FOR condition on a compiled key expression.
Status plainTagDef(const std::string& name, const std::string& keyExpr, const Expression& e,
                   TagDef* def) {
  def->name = name;
  // Tag names are stored in upper case.
  for (auto& c : def->name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  def->keyExpr = keyExpr;
  switch (e.type()) {
    case ValueType::kCharacter:
      // A character key is as wide as the expression, capped at 65535; numeric and date keys take
      // 8 bytes, and logical keys take 1.
      def->keyLength = static_cast<uint16_t>(std::min(e.width(), 65535u));
      break;
    case ValueType::kNumeric:
    case ValueType::kDate: def->keyLength = 8; break;
    case ValueType::kLogical: def->keyLength = 1; break;
  }
  def->kind = e.type() == ValueType::kCharacter ? KeyKind::kCharacter : KeyKind::kBinary;
  return checkTagDef(*def);
}

}  // namespace

Status Table::indexTag(const std::string& name, const std::string& keyExpr, int* order,
                       const ProgressFn& progress) {
  *order = 0;
  if (!file_) return Status::state("the table is closed");
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  std::unique_ptr<Expression> e;
  Status s = compile(keyExpr, &e);
  if (!s) return s;
  TagDef def;
  s = plainTagDef(name, keyExpr, *e, &def);
  if (!s) return s;
  // There is no FOR condition, so every record gets a key, deleted records included.
  TagBuilder builder(env_, cdxPath(), def);
  (void)refreshMap();
  const uint32_t count = header_.recordCount;
  std::string key;
  int last = -1;
  if (progress) progress(0);
  for (uint32_t r = 1; r <= count; ++r) {
    EvalContext ctx{recordPtr(r), r, false, this};
    encodeKey(*e, e->type(), def.keyLength, ctx, &key);
    s = builder.add(key, r);
    if (!s) return s;
    int p = static_cast<int>(uint64_t{r} * 90 / count);
    if (progress && p != last) progress(last = p);
  }
  builder.setProgress([&](int p) {
    if (progress) progress(90 + p / 10);
  });
  // The cursor and order are dropped before the tag set changes, and the previous order is
  // restored later by name, since the set is reloaded.
  int keepOrder = order_;
  std::string keepName = tagName(order_);
  cursor_.reset();
  order_ = 0;
  // An existing structural file gets the new tag added. The orders are reloaded even if the add
  // failed, and the first failure is the one returned.
  if (orders_->hasStructural()) {
    s = orders_->structural()->addTag(&builder);
    if (s) s = orders_->structural()->flush();
    Status r = orders_->reloadOrders();
    if (s) s = r;
  } else {
    // Without a structural file, one is created, the header flag is set, and the new file is
    // opened.
    std::string cdx = cdxPath();
    s = IndexFile::create(env_, cdx, IndexFormat::kCdx, {&builder});
    if (s) s = setStructuralFlag(true);
    if (s) s = orders_->openStructural(cdx, true);
    if (s) {
      // A new index made from the records as they are now: nothing stale in it.
      structuralMissing_ = false;
      indexTrusted_ = true;
    }
  }
  if (!s) return s;
  *order = tagArea(def.name);
  (void)planView();
  // The previous order is restored only if a tag of that name still exists; otherwise the table
  // stays in natural order.
  if (!keepName.empty() && tagArea(keepName)) (void)setOrder(tagArea(keepName));
  (void)keepOrder;
  return Status::ok();
}

Status Table::createIndex(const std::vector<std::pair<std::string, std::string>>& tags,
                          const ProgressFn& progress) {
  if (!file_) return Status::state("the table is closed");
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  if (tags.empty()) return Status::invalid("an index needs at least one tag");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  // The whole structural file is replaced: the existing one if it is open, otherwise the path
  // derived from the table.
  const std::string cdx = orders_->hasStructural() ? orders_->structuralPath() : cdxPath();
  // The new file is built beside the old one and renamed over it, so a failed build leaves the old
  // index in place.
  const std::string fresh = cdx + ".new";
  std::vector<std::unique_ptr<Expression>> keys;
  std::vector<std::unique_ptr<TagBuilder>> builders;
  const size_t budget = std::max<size_t>(size_t{4} << 20, (size_t{256} << 20) / tags.size());
  for (const auto& [name, keyExpr] : tags) {
    std::unique_ptr<Expression> e;
    Status s = compile(keyExpr, &e);
    TagDef def;
    if (s) s = plainTagDef(name, keyExpr, *e, &def);
    if (!s) return s;
    builders.push_back(std::make_unique<TagBuilder>(env_, cdx, def, budget));
    keys.push_back(std::move(e));
  }
  (void)refreshMap();
  const uint32_t count = header_.recordCount;
  std::string key;
  int last = -1;
  if (progress) progress(0);
  for (uint32_t r = 1; r <= count; ++r) {
    EvalContext ctx{recordPtr(r), r, false, this};
    for (size_t i = 0; i < keys.size(); ++i) {
      encodeKey(*keys[i], keys[i]->type(), builders[i]->def().keyLength, ctx, &key);
      Status s = builders[i]->add(key, r);
      if (!s) return s;
    }
    int p = static_cast<int>(uint64_t{r} * 90 / count);
    if (progress && p != last) progress(last = p);
  }
  const int n = static_cast<int>(builders.size());
  std::vector<TagBuilder*> raw;
  for (int i = 0; i < n; ++i) {
    builders[i]->setProgress([progress, i, n](int p) {
      // Finishing is split evenly among the tags: with n = 2, tag 1 at 50 percent reports 90 + (10
      // + 5) / 2 = 97 in integer arithmetic.
      if (progress) progress(90 + (10 * i + p / 10) / n);
    });
    raw.push_back(builders[i].get());
  }
  // If the build fails, only the partial new file is removed; the old index is untouched.
  Status s = IndexFile::create(env_, fresh, IndexFormat::kCdx, raw);
  if (!s) {
    (void)env_->remove(fresh);
    return s;
  }
  std::string keepName = tagName(order_);
  cursor_.reset();
  order_ = 0;
  // All orders are closed before the rename, and the directory is synced afterwards so that the
  // rename is durable.
  s = orders_->closeAll();
  if (s) s = env_->rename(fresh, cdx);
  if (s) s = env_->syncDir(cdx);
  if (s) s = setStructuralFlag(true);
  if (!s) {
    (void)env_->remove(fresh);
    return s;
  }
  s = orders_->openStructural(cdx, true);
  if (!s) return s;
  // The file was just built from the current records, so it is trusted and present.
  indexTrusted_ = true;
  structuralMissing_ = false;
  (void)planView();
  if (progress) progress(100);
  if (!keepName.empty() && tagArea(keepName)) return setOrder(tagArea(keepName));
  return Status::ok();
}

Status Table::reindex(const ProgressFn& progress) {
  if (!file_) return Status::state("the table is closed");
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  // Without a structural file there is nothing to rebuild.
  if (!orders_->hasStructural()) return Status::ok();
  std::vector<int> all;
  // Only structural tags are rebuilt; separately opened IDX orders are left as they are.
  for (int n = 1; n <= orders_->count(); ++n)
    if (orders_->order(n).structural) all.push_back(n);
  const std::string cdx = orders_->structuralPath();
  const std::string fresh = cdx + ".new";
  std::vector<std::unique_ptr<TagBuilder>> builders;
  Status s = buildTags(all, &builders, progress, cdx);
  std::vector<TagBuilder*> raw;
  for (auto& b : builders) raw.push_back(b.get());
  if (s) s = IndexFile::create(env_, fresh, IndexFormat::kCdx, raw);
  if (!s) {
    (void)env_->remove(fresh);
    return s;
  }
  std::string keepName = tagName(order_);
  cursor_.reset();
  order_ = 0;
  s = orders_->closeAll();
  if (s) s = env_->rename(fresh, cdx);
  if (s) s = env_->syncDir(cdx);
  // The structural file is reopened even if closing or renaming failed, so the table has its
  // orders again. The earlier error still wins over the reopen's.
  Status o = orders_->openStructural(cdx, true);
  if (!s) return s;
  if (!o) return o;
  indexTrusted_ = true;
  structuralMissing_ = false;
  (void)planView();
  if (!keepName.empty() && tagArea(keepName)) return setOrder(tagArea(keepName));
  return Status::ok();
}

Status Table::closeIndexes() {
  if (!orders_) return Status::ok();
  cursor_.reset();
  order_ = 0;
  Status s = orders_->closeAll();
  (void)planView();
  return s;
}

Status Table::createCustomIdx(const std::string& path, const std::string& keyExpr, int* order) {
  *order = 0;
  std::unique_ptr<Expression> e;
  Status s = compile(keyExpr, &e);
  if (!s) return s;
  TagDef def;
  // The tag name is the file's base name up to its first dot, cut to 10 characters and
  // upper-cased: "cust_by_name.idx" gives "CUST_BY_NA". An empty result becomes "IDX".
  def.name = baseName(path).substr(0, baseName(path).find('.')).substr(0, 10);
  for (auto& c : def.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (def.name.empty()) def.name = "IDX";
  def.keyExpr = keyExpr;
  def.keyLength = e->type() == ValueType::kCharacter ? static_cast<uint16_t>(e->width())
                   : e->type() == ValueType::kLogical ? 1 : 8;
  def.kind = e->type() == ValueType::kCharacter ? KeyKind::kCharacter : KeyKind::kBinary;
  // No records are added, so the file starts with an empty tag; entries come later through keyAdd.
  TagBuilder builder(env_, path, def);
  s = IndexFile::create(env_, path, IndexFormat::kIdx, {&builder});
  if (!s) return s;
  s = orders_->openIdx(path, true, true, order);
  if (!s) return s;
  // The new order becomes current.
  return setOrder(*order);
}

// The current record's key is inserted into the current order's tag whatever the included flag
// says. Cached positions are then out of date.
Status Table::keyAdd() {
  if (!cursor_ || eof_) return Status::state("keyAdd needs a current record and an IDX order");
  Order& o = orders_->order(order_);
  std::string key;
  bool included;
  Status s = orders_->keyOf(o, context(), &key, &included);
  if (!s) return s;
  s = o.tag->insert(key, recno_);
  positionsValid_ = false;
  return s;
}

Status Table::closeIdx(int order, bool remove) {
  // The file name is taken before closing, because the order is gone afterwards.
  std::string file = orders_ ? orders_->fileOf(order) : "";
  // Closing the current order leaves the table in natural order; any other current order is
  // restored by name.
  int keep = order_ == order ? 0 : order_;
  std::string keepName = tagName(keep);
  cursor_.reset();
  order_ = 0;
  Status s = orders_->closeIdx(order);
  if (!s) return s;
  if (remove && !file.empty()) (void)env_->remove(file);
  if (!keepName.empty() && tagArea(keepName)) return setOrder(tagArea(keepName));
  return Status::ok();
}

Status Table::checkIndexes(std::vector<std::string>* report, std::vector<std::string>* notes) {
  report->clear();
  std::vector<std::string> ignored;
  if (!notes) notes = &ignored;
  notes->clear();
  // The missing-file and untrusted findings are reported even when every tag checks out.
  if (structuralMissing_) report->push_back("the structural index " + cdxPath() + " is missing");
  if (!indexTrusted_)
    report->push_back("the table was not closed cleanly since it was changed: rebuild the index");
  if (!orders_) return report->empty() ? Status::ok() : Status::corrupt(report->front());
  // Pending writes are flushed first, so the check reads what is actually on disk.
  Status s = orders_->flush();
  if (!s) report->push_back("index could not be written: " + s.message());
  std::string key;
  for (int n = 1; n <= orders_->count(); ++n) {
    Order& o = orders_->order(n);
    uint64_t entries = 0;
    s = o.tag->check(&entries);
    if (!s && !o.key && o.tag->keyKind() == KeyKind::kCharacter) {
      // Without its expression the key type is a guess: binary keys pad
      // with zero bytes, which the structure check has to know.
      if (o.tag->setKeyKind(KeyKind::kBinary)) s = o.tag->check(&entries);
    }
    if (!s) {
      report->push_back(s.message());
      continue;
    }
    // A tag whose key cannot be computed or maintained is only structure-checked; that goes into
    // notes, not into the report.
    if (!o.key || !o.maintainable()) {
      notes->push_back("tag " + o.name + " is ordered but was not compared with the records: " +
                       o.readOnlyReason);
      continue;
    }
    if (o.custom) continue;  // holds what its maker put in it
    // Every entry must be the key of a live record number, in order, with
    // exactly the records the FOR condition lets in.
    Bitmap seen(header_.recordCount);
    IndexCursor c(o.tag);
    uint64_t problems = 0;
    for (s = c.first(); s && c.valid(); s = c.next()) {
      uint32_t r = c.recno();
      if (r < 1 || r > header_.recordCount) {
        // Each tag lists at most three problems, followed by a total line at the end.
        if (++problems <= 3)
          report->push_back("tag " + o.name + ": entry for record " + std::to_string(r) +
                            ", which does not exist");
        continue;
      }
      if (seen.test(r)) {
        if (++problems <= 3)
          report->push_back("tag " + o.name + ": record " + std::to_string(r) + " appears twice");
        continue;
      }
      seen.set(r);
      bool included;
      EvalContext ctx{recordPtr(r), r, false, this};
      (void)orders_->keyOf(o, ctx, &key, &included);
      if (!included || key != c.key()) {
        if (++problems <= 3)
          report->push_back("tag " + o.name + ": record " + std::to_string(r) +
                            (included ? " has a stale key" : " should not be in the tag"));
      }
    }
    if (!s) report->push_back("tag " + o.name + ": " + s.message());
    // Without a FOR condition every record, deleted or not, must have an entry.
    for (uint32_t r = 1; r <= header_.recordCount; ++r) {
      if (seen.test(r)) continue;
      bool included = true;
      if (o.filter) {
        EvalContext ctx{recordPtr(r), r, false, this};
        included = o.filter->evalLogical(ctx);
      }
      if (included && ++problems <= 3)
        report->push_back("tag " + o.name + ": record " + std::to_string(r) + " is missing");
    }
    if (problems > 3)
      report->push_back("tag " + o.name + ": " + std::to_string(problems) + " problems in all");
  }
  // The first problem becomes the message of the corrupt status.
  return report->empty() ? Status::ok() : Status::corrupt(report->front());
}

}  // namespace xbase
