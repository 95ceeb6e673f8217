// The orders of an open table: the tags of its structural CDX and any
// single-order IDX files opened on it, each with its key (and FOR)
// expression compiled against the table's fields.
//
// Orders are numbered from 1 in the order the table lists them: structural
// tags in creation order, then IDX files in the order they were opened.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/codepage.h"
#include "xbase/env.h"
#include "xbase/expr.h"
#include "xbase/field.h"
#include "xbase/index_builder.h"
#include "xbase/index_file.h"
#include "xbase/status.h"

namespace xbase {

struct Order {
  std::string name;     // tag name, upper case
  IndexFile* file = nullptr;
  Tag* tag = nullptr;
  bool structural = true;
  // Custom orders (empty IDX files filled key by key) are not kept up to date
  // by table writes: their caller decides which records they hold.
  bool custom = false;
  std::unique_ptr<Expression> key;     // null when the expression does not compile here
  std::unique_ptr<Expression> filter;  // the FOR condition, when there is one
  ValueType keyType = ValueType::kCharacter;
  uint16_t keyLength = 0;
  // Visual FoxPro forms: integer fields keyed as 4 bytes, keys of columns
  // that may be NULL led by a marker byte.
  bool integerKey = false;
  bool nullMarker = false;
  // The record bytes the key and the FOR condition read, as (offset,
  // length): a write that leaves them all as they were leaves the order as
  // it was, so it is passed over without evaluating anything.
  std::vector<std::pair<uint32_t, uint32_t>> reads;
  // Why writes cannot keep this order up to date ("" when they can).
  std::string readOnlyReason;

  bool maintainable() const { return readOnlyReason.empty(); }
  // What a rebuild of this order writes: its name, expressions and options.
  TagDef rebuildDef() const;
};

class OrderSet {
 public:
  OrderSet(Env* env, const FieldList* fields, const CodePage* codePage)
      : env_(env), fields_(fields), codePage_(codePage) {}

  // Opens the structural CDX at path (replacing one already open).
  Status openStructural(const std::string& path, bool writable);
  // Opens an IDX file as one more order; *order receives its number.
  Status openIdx(const std::string& path, bool writable, bool custom, int* order);
  // Closes every index file (structural and IDX), writing changes first.
  Status closeAll();
  // Closes one IDX order; structural tags cannot be closed one by one.
  Status closeIdx(int order);

  bool hasStructural() const { return structural_ != nullptr; }
  const std::string& structuralPath() const { return structuralPath_; }
  IndexFile* structural() { return structural_.get(); }
  int count() const { return static_cast<int>(orders_.size()); }
  Order& order(int n) { return *orders_[n - 1]; }
  // Order number of a tag (ASCII case ignored), 0 when there is none.
  int find(std::string_view name) const;
  // File name of the index holding an order ("" for order 0 or none).
  std::string fileOf(int order) const;

  // The key an order holds for one record; *included is false when its FOR
  // condition leaves the record out.
  Status keyOf(Order& o, const EvalContext& ctx, std::string* key, bool* included);
  // Key bytes a seek or scope looks for, from text (numbers and dates parsed
  // for orders of those types). Character keys are not padded.
  Status searchKey(const Order& o, std::string_view utf8, std::string* key) const;

  // Keeps every maintainable order up to date for one record changing from
  // oldRecord (null for a new record) to newRecord.
  Status maintain(const uint8_t* oldRecord, const uint8_t* newRecord, uint32_t recno,
                  MemoSource* memo);
  // True when some order could not be kept up to date by writes.
  bool anyReadOnly() const;
  Status flush();

  // Reloads the order list after the structural file was replaced.
  Status reloadOrders();

 private:
  Status addOrders(IndexFile* file, bool structural, bool custom);
  Status prepare(Order* o);
  Status plainSearchKey(const Order& o, std::string_view utf8, std::string* key) const;

  Env* env_;
  const FieldList* fields_;
  const CodePage* codePage_;
  std::string structuralPath_;
  std::unique_ptr<IndexFile> structural_;
  struct Idx {
    std::string path;
    std::unique_ptr<IndexFile> file;
    bool custom;
  };
  std::vector<Idx> idx_;
  std::vector<std::unique_ptr<Order>> orders_;
  std::string oldKey_, newKey_;
};

// Key bytes of an expression's value at a key length (character values cut or
// padded with blanks; the others in their index encodings).
void encodeKey(const Expression& e, ValueType type, uint16_t keyLength, const EvalContext& ctx,
               std::string* key);
void encodeKey(const Order& o, const EvalContext& ctx, std::string* key);

}  // namespace xbase
