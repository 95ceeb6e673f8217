/*
 * Builds and maintains the orders of an open table. OrderSet opens the structural CDX and any IDX
 * files, addOrders makes an Order per tag, and prepare compiles its key and FOR expressions, picks
 * the key encoding, and records which record bytes they read, or why writes cannot maintain it.
 * keyOf and encodeKey turn a record into key bytes, and searchKey turns text into the same form
 * for seeks. maintain compares old and new record images to remove or insert keys. reloadOrders
 * rebuilds orders_ from scratch, destroying every Order, whenever the set of files changes.
 */
#include "xbase/table_orders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "xbase/expr_ast.h"
#include "xbase/index_key.h"
#include "xbase/julian.h"

namespace xbase {

namespace {

// Compares byte by byte after toupper; the unsigned char cast keeps bytes above 0x7F out of
// toupper's undefined negative range.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

void encodeKey(const Expression& e, ValueType type, uint16_t keyLength, const EvalContext& ctx,
               std::string* key) {
  switch (type) {
    case ValueType::kCharacter: {
      std::string_view v = e.evalText(ctx);
      // Character values are cut to keyLength and then blank-padded, so "AB" at length 4 becomes
      // "AB  ".
      key->assign(v.substr(0, std::min<size_t>(v.size(), keyLength)));
      key->resize(keyLength, ' ');
      return;
    }
    case ValueType::kNumeric: *key = numericKey(e.evalNumber(ctx)); return;
    case ValueType::kDate: *key = dateKey(e.evalDate(ctx)); return;
    case ValueType::kLogical: *key = logicalKey(e.evalLogical(ctx)); return;
  }
}

TagDef Order::rebuildDef() const {
  const TagInfo& info = tag->info();
  TagDef def;
  def.name = name;
  def.keyExpr = info.keyExpr;
  def.forExpr = info.forExpr;
  def.keyLength = keyLength;
  def.kind = keyType == ValueType::kCharacter ? KeyKind::kCharacter : KeyKind::kBinary;
  def.unique = info.unique();
  def.candidate = info.candidate();
  def.descending = info.descending;
  return def;
}

void encodeKey(const Order& o, const EvalContext& ctx, std::string* key) {
  if (o.integerKey) {
    double v = o.key->evalNumber(ctx);
    *key = integerKey(static_cast<int32_t>(v));
  } else {
    // One byte of keyLength belongs to the NULL marker, so a 9-byte nullable date order encodes
    // its value at 8 bytes and then gains the marker. Integer keys truncate the evaluated double
    // to int32.
    encodeKey(*o.key, o.keyType, static_cast<uint16_t>(o.keyLength - (o.nullMarker ? 1 : 0)), ctx,
              key);
  }
  // The marker goes in front after encoding, so the key's total length matches the tag's
  // keyLength.
  if (o.nullMarker) key->insert(key->begin(), static_cast<char>(0x80));
}

// The old structural file is flushed before the unique_ptr replaces it. If the new open fails, the
// old file and the order list stay as they were.
Status OrderSet::openStructural(const std::string& path, bool writable) {
  if (structural_) {
    Status s = structural_->flush();
    if (!s) return s;
  }
  std::unique_ptr<IndexFile> f;
  Status s = IndexFile::open(env_, path, writable, &f, IndexFormat::kCdx);
  if (!s) return s;
  structural_ = std::move(f);
  structuralPath_ = path;
  return reloadOrders();
}

// Structural tags come first, then IDX files in the order they were opened, which is what fixes
// the 1-based order numbers.
Status OrderSet::reloadOrders() {
  orders_.clear();
  if (structural_) {
    Status s = addOrders(structural_.get(), true, false);
    if (!s) return s;
  }
  for (auto& i : idx_) {
    Status s = addOrders(i.file.get(), false, i.custom);
    if (!s) return s;
  }
  return Status::ok();
}

Status OrderSet::addOrders(IndexFile* file, bool structural, bool custom) {
  for (size_t i = 0; i < file->tagCount(); ++i) {
    auto o = std::make_unique<Order>();
    o->file = file;
    o->tag = file->tag(i);
    o->name = o->tag->info().name;
    o->structural = structural;
    o->custom = custom;
    o->keyLength = o->tag->info().keyLength;
    Status s = prepare(o.get());
    if (!s) return s;
    orders_.push_back(std::move(o));
  }
  return Status::ok();
}

namespace {

// Adds the record bytes node and its operands read to reads. Every function
// of the language depends on its operands and the record only (RECNO stays
// the same across a write of the record), so the fields and the deletion
// flag are all a key can change with.
void collectReads(const expr::Node& node, std::vector<std::pair<uint32_t, uint32_t>>* reads) {
  if (node.kind == expr::Kind::kField) reads->emplace_back(node.offset, node.length);
  if (node.kind == expr::Kind::kCall && node.func == expr::Func::kDeleted)
    reads->emplace_back(0, 1);
  for (const auto& arg : node.args) collectReads(*arg, reads);
}

bool sameBytes(const std::vector<std::pair<uint32_t, uint32_t>>& reads, const uint8_t* a,
               const uint8_t* b) {
  for (const auto& [offset, length] : reads)
    if (std::memcmp(a + offset, b + offset, length) != 0) return false;
  return true;
}

}  // namespace

Status OrderSet::prepare(Order* o) {
  const TagInfo& info = o->tag->info();
  // A key that does not compile is not an error: the order stays listed with a null key and a
  // reason, and keyOf later refuses it.
  Status s = Expression::compile(info.keyExpr, *fields_, *codePage_, &o->key);
  if (!s) {
    o->key.reset();
    o->readOnlyReason = "its key expression " + info.keyExpr + " cannot be evaluated here";
    return Status::ok();
  }
  o->keyType = o->key->type();
  uint16_t natural = 0;
  switch (o->keyType) {
    case ValueType::kCharacter: natural = static_cast<uint16_t>(o->key->width()); break;
    case ValueType::kNumeric:
    case ValueType::kDate: natural = 8; break;
    case ValueType::kLogical: natural = 1; break;
  }
  s = o->tag->setKeyKind(o->keyType == ValueType::kCharacter ? KeyKind::kCharacter
                                                             : KeyKind::kBinary);
  if (!s) return s;
  const expr::Node* root = o->key->root();
  // A marker is assumed only when the tag is nullable and one byte longer than the natural width,
  // e.g. a date (8) at keyLength 9.
  o->nullMarker = info.nullable() && o->keyLength == natural + 1;
  // A numeric key on an integer field stored in 4 bytes (5 with a marker) uses the integer
  // encoding, so natural width and marker are recomputed for 4.
  if (o->keyType == ValueType::kNumeric && root->kind == expr::Kind::kField &&
      root->fieldType == FieldType::kInteger && o->keyLength == 4 + (o->nullMarker ? 1 : 0)) {
    o->integerKey = true;
    natural = 4;
    o->nullMarker = info.nullable() && o->keyLength == natural + 1;
  }
  if (o->nullMarker) ++natural;
  if (!info.forExpr.empty()) {
    s = Expression::compile(info.forExpr, *fields_, *codePage_, &o->filter);
    if (!s || o->filter->type() != ValueType::kLogical) {
      o->filter.reset();
      o->readOnlyReason = "its FOR condition " + info.forExpr + " cannot be evaluated here";
      return Status::ok();
    }
  }
  // Reads are collected only once both expressions compile. The null-flags columns are added too,
  // since a NULL change does not touch the field bytes.
  collectReads(*root, &o->reads);
  if (o->filter) collectReads(*o->filter->root(), &o->reads);
  // NULL values live in the hidden flags column, not in the field's bytes.
  for (const FieldDef& f : *fields_)
    if (f.type == FieldType::kNullFlags) o->reads.emplace_back(f.offset, f.length);
  // These checks are exclusive and ordered: foreign collation wins over nullable, which wins over
  // a width mismatch. For example, a character width of 10 with keyLength 12 is read-only.
  if (info.foreignCollation()) {
    // Keys of another collation are sort weights, not text: zero-padded.
    s = o->tag->setKeyKind(KeyKind::kBinary);
    if (!s) return s;
    o->readOnlyReason = "it is sorted by the " + info.collation + " collation";
  }
  else if (info.nullable())
    o->readOnlyReason = "its keys hold NULL markers";
  else if (natural != o->keyLength)
    o->readOnlyReason = "its key length " + std::to_string(o->keyLength) +
                        " differs from its expression's width " + std::to_string(natural);
  return Status::ok();
}

Status OrderSet::openIdx(const std::string& path, bool writable, bool custom, int* order) {
  std::unique_ptr<IndexFile> f;
  Status s = IndexFile::open(env_, path, writable, &f, IndexFormat::kIdx);
  if (!s) return s;
  idx_.push_back({path, std::move(f), custom});
  s = addOrders(idx_.back().file.get(), false, custom);
  // addOrders may already have appended orders pointing into the file just popped, so the list is
  // rebuilt without it.
  if (!s) {
    idx_.pop_back();
    (void)reloadOrders();
    return s;
  }
  *order = count();
  return Status::ok();
}

Status OrderSet::closeIdx(int order) {
  if (order < 1 || order > count() || orders_[order - 1]->structural)
    return Status::invalid("order " + std::to_string(order) + " is not an IDX file");
  IndexFile* f = orders_[order - 1]->file;
  auto it = std::find_if(idx_.begin(), idx_.end(), [&](const Idx& i) { return i.file.get() == f; });
  // The IDX is dropped even when its flush fails. That flush error is returned in preference to a
  // reload error.
  Status s = it->file->flush();
  idx_.erase(it);
  Status r = reloadOrders();
  return s ? r : s;
}

Status OrderSet::closeAll() {
  // Every file is still flushed and closed after a failure; only the first error is returned.
  Status first;
  if (structural_) first = structural_->flush();
  for (auto& i : idx_) {
    Status s = i.file->flush();
    if (first && !s) first = s;
  }
  orders_.clear();
  idx_.clear();
  structural_.reset();
  structuralPath_.clear();
  return first;
}

int OrderSet::find(std::string_view name) const {
  for (size_t i = 0; i < orders_.size(); ++i)
    if (sameName(orders_[i]->name, name)) return static_cast<int>(i) + 1;
  return 0;
}

std::string OrderSet::fileOf(int order) const {
  if (order < 1 || order > count()) return "";
  const Order& o = *orders_[order - 1];
  if (o.structural) return structuralPath_;
  for (const auto& i : idx_)
    if (i.file.get() == o.file) return i.path;
  return "";
}

Status OrderSet::keyOf(Order& o, const EvalContext& ctx, std::string* key, bool* included) {
  if (!o.key) return Status::notSupported("order " + o.name + ": " + o.readOnlyReason);
  *included = !o.filter || o.filter->evalLogical(ctx);
  encodeKey(o, ctx, key);
  return Status::ok();
}

Status OrderSet::searchKey(const Order& o, std::string_view utf8, std::string* key) const {
  Status s = plainSearchKey(o, utf8, key);
  // Integer orders parse the text as a number first. The key is re-encoded as an int32 only when
  // decodeNumericKey succeeds.
  if (s && o.integerKey) {
    double v;
    if (decodeNumericKey(*key, &v)) *key = integerKey(static_cast<int32_t>(v));
  }
  if (s && o.nullMarker) key->insert(key->begin(), static_cast<char>(0x80));
  return s;
}

Status OrderSet::plainSearchKey(const Order& o, std::string_view utf8, std::string* key) const {
  switch (o.keyType) {
    case ValueType::kCharacter: {
      Status s = codePage_->encode(utf8, key);
      if (!s) return s;
      // Longer text is cut to keyLength, but shorter text is not padded.
      if (key->size() > o.keyLength) key->resize(o.keyLength);
      return Status::ok();
    }
    case ValueType::kNumeric: {
      std::string t(utf8);
      char* end = nullptr;
      double v = std::strtod(t.c_str(), &end);
      // strtod must consume the whole text, so "" and "12x" are rejected.
      if (t.empty() || *end) return Status::invalid("\"" + t + "\" is not a number");
      *key = numericKey(v);
      return Status::ok();
    }
    case ValueType::kDate: {
      std::string t(utf8);
      int y, m, d;
      // Blank text seeks the empty date, dateKey(0).
      if (t.find_first_not_of(' ') == std::string::npos) {
        *key = dateKey(0);
        return Status::ok();
      }
      // Only exactly eight characters that parseYmd accepts are taken.
      if (t.size() != 8 || !parseYmd(t.data(), &y, &m, &d))
        return Status::invalid("\"" + t + "\" is not a date YYYYMMDD");
      *key = dateKey(julianDay(y, m, d));
      return Status::ok();
    }
    case ValueType::kLogical: {
      // ".T." starts with '.', so it needs its own comparison. Anything else, including empty
      // text, is false.
      bool v = !utf8.empty() && (utf8[0] == 'T' || utf8[0] == 't' || utf8[0] == 'Y' ||
                                 utf8[0] == 'y' || utf8 == ".T." || utf8 == ".t.");
      *key = logicalKey(v);
      return Status::ok();
    }
  }
  return Status::ok();
}

Status OrderSet::maintain(const uint8_t* oldRecord, const uint8_t* newRecord, uint32_t recno,
                          MemoSource* memo) {
  for (auto& op : orders_) {
    Order& o = *op;
    // Custom orders are filled by their caller, and read-only ones cannot be evaluated safely
    // here.
    if (o.custom || !o.maintainable()) continue;
    // For updates, an order whose read bytes are unchanged cannot change, so no expression is
    // evaluated. New records (null oldRecord) are always keyed.
    if (oldRecord && sameBytes(o.reads, oldRecord, newRecord)) continue;
    bool oldIn = false, newIn = false;
    EvalContext ctx{newRecord, recno, false, memo};
    Status s = keyOf(o, ctx, &newKey_, &newIn);
    if (!s) return s;
    if (oldRecord) {
      EvalContext before{oldRecord, recno, false, memo};
      s = keyOf(o, before, &oldKey_, &oldIn);
      if (!s) return s;
      // Nothing to do when both versions are excluded, or both are included with equal keys.
      if (oldIn == newIn && (!oldIn || oldKey_ == newKey_)) continue;
      if (oldIn) {
        s = o.tag->remove(oldKey_, recno);
        // A missing old key is tolerated so the new key can still be inserted.
        if (!s && s.code() != Code::kNotFound) return s;
      }
    }
    if (newIn) {
      s = o.tag->insert(newKey_, recno);
      if (!s) return s;
    }
  }
  return Status::ok();
}

bool OrderSet::anyReadOnly() const {
  for (const auto& o : orders_)
    if (!o->custom && !o->maintainable()) return true;
  return false;
}

// Unlike closeAll, this stops at the first failing flush.
Status OrderSet::flush() {
  if (structural_) {
    Status s = structural_->flush();
    if (!s) return s;
  }
  for (auto& i : idx_) {
    Status s = i.file->flush();
    if (!s) return s;
  }
  return Status::ok();
}

}  // namespace xbase
