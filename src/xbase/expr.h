// xBase expressions: compiled once against a table's fields, evaluated per
// record without allocating. Character values are bytes of the table's code
// page; literals in the source text (UTF-8) are converted when compiling.
#pragma once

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
  const uint8_t* record = nullptr;  // record bytes, byte 0 = deletion flag
  uint32_t recno = 0;
  bool exact = false;               // SET EXACT: "=" on text compares whole values
  MemoSource* memo = nullptr;
};

namespace expr {
struct Node;  // the parsed tree, see expr_ast.h
}

class Expression {
 public:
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
  // For other types: 8 for numbers and dates, 1 for logicals.
  uint32_t width() const;
  const std::string& text() const;

  // Evaluate on one record. The string_view of evalText points into the
  // expression's own buffer and stays valid until the next evaluation.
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
