// xBase expressions: compiled once against a table's fields, evaluated per
// record without allocating. Character values are bytes of the table's code
// page; literals in the source text (UTF-8) are converted when compiling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/status.h"

namespace xbase {

enum class ValueType { kCharacter, kNumeric, kLogical, kDate };

// Supplies memo text for expressions that name a memo field. Without one a
// memo field evaluates to the empty string.
class MemoSource {
 public:
  virtual ~MemoSource() = default;
  // Appends nothing on failure; the text is in the table's code page.
  virtual Status readMemo(int fieldIndex, const uint8_t* record, std::string* out) = 0;
};

// What one evaluation looks at.
struct EvalContext {
  // Record bytes, byte 0 = deletion flag; as long as the record of the field
  // list the expression was compiled against (only fields' bytes are read).
  const uint8_t* record = nullptr;
  uint32_t recno = 0;
  bool exact = false;  // SET EXACT: "=" on text compares whole values
  MemoSource* memo = nullptr;
};

namespace expr {
struct Node;  // the parsed tree, see expr_ast.h
}

class Expression {
 public:
  // Limits that keep any text from exhausting the stack or memory.
  static constexpr size_t kMaxTextLength = 65536;  // bytes of source text
  static constexpr int kMaxDepth = 200;            // nesting of the tree and of parentheses
  static constexpr uint32_t kMaxWidth = 65535;     // bytes of one character value
  static constexpr size_t kMaxBuffers = 16 << 20;  // output buffers of all nodes together

  // Compiles text. Errors are kSyntax with a message that names the 1-based
  // character position ("Unknown function FOO( at position 7"), or kEncoding for
  // a literal the code page cannot hold. Never crashes whatever the text.
  static Status compile(std::string_view text, const FieldList& fields, const CodePage& cp,
                        std::unique_ptr<Expression>* out);

  ~Expression();
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  ValueType type() const;
  // For character results: the fixed width of the value on every record
  // (index key length); variable-width expressions (TRIM) give their maximum.
  // A memo field counts as 10 wide, though its text (and values made from
  // it) can be longer. For other types: 8 for numbers and dates, 1 for logicals.
  uint32_t width() const;
  const std::string& text() const;
  // The expression in one normalised spelling (see expr::canonicalText), for
  // comparing it with an index tag's key.
  std::string canonicalText() const;

  // Evaluate on one record. The string_view of evalText points into the
  // expression's own buffer (or the record) and stays valid until the next
  // evaluation. Calling the one that does not match type() gives "", 0 or
  // false. Evaluation never fails: division by zero gives 0 and fields hold
  // whatever the bytes say (garbage numbers read as far as they are digits,
  // invalid dates as empty). A null record reads as blank fields. Not
  // thread-safe: each thread needs its own Expression.
  bool evalLogical(const EvalContext& ctx) const;
  std::string_view evalText(const EvalContext& ctx) const;
  double evalNumber(const EvalContext& ctx) const;
  // Dates as Julian day numbers (0 = empty date).
  int32_t evalDate(const EvalContext& ctx) const;

  // The parsed tree, for the query optimiser that matches clauses to index tags.
  const expr::Node* root() const;

  struct Impl;
  explicit Expression(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace xbase
