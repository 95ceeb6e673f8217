// The parsed form of an xBase expression. Every node knows its value type and
// character width, so callers can walk the tree (the query optimiser looks for
// clauses an index tag answers) and evaluate any part of it on its own.
//
// A tree belongs to its Expression and lives as long as it does. Nodes hold
// their own output buffers, so evaluation is not thread-safe, and evaluating a
// node overwrites the views earlier evaluations of it (or of a node above it)
// returned.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/expr.h"
#include "xbase/field.h"

namespace xbase::expr {

enum class Kind : uint8_t {
  kLiteral,  // a constant: text, number, logical or date
  kField,    // a field of the record
  kCall,     // a function: func, name and args
  kNot,      // ! args[0]
  kAnd,      // args[0] .AND. args[1] .AND. ...: chains are flattened into one node
  kOr,       // args[0] .OR. args[1] .OR. ...
  kCompare,  // args[0] op args[1]; both sides have the same type
  kArith,    // args[0] op args[1]: numbers, text joins and date arithmetic
  kNegate,   // -args[0]
};

enum class Op : uint8_t {
  kNone,
  // kCompare
  // Text compares unsigned bytes, the shorter side padded with blanks; but
  // with EvalContext::exact off a right side shorter than the left compares
  // over its own length only, so LNAME = "Sm" finds "Smith" (and "" matches
  // anything). The orderings follow the same rule, so <= is exactly < or =.
  kEq,       // =
  kExactEq,  // ==  byte for byte, length and trailing blanks included
  kNe,       // <>  (also written # and !=), the negation of =
  kLt,
  kLe,
  kGt,
  kGe,
  kContains,  // $   left occurs in right; an empty left side never does
  // kArith
  kAdd,  // +  numbers, text join, date + days
  kSub,  // -  numbers, text join moving the left side's trailing blanks to the end, date - days
  kMul,
  kDiv,
  kMod,  // %
  kPow,  // ^ (also written **)
};

enum class Func : uint8_t {
  kNone,
  kAbs,
  kAllTrim,
  kAsc,
  kAt,
  kChr,
  kCtod,
  kDay,
  kDeleted,
  kDtos,
  kEmpty,
  kIif,
  kInt,
  kLeft,
  kLen,
  kLower,
  kLtrim,
  kMod,
  kMonth,
  kPadC,
  kPadL,
  kPadR,
  kRecno,
  kReplicate,
  kRight,
  kRound,
  kRtrim,
  kSpace,
  kStr,
  kSubstr,
  kTrim,
  kUpper,
  kVal,
  kYear,
};

struct Node;

// Signature of a node's direct evaluator (Node::direct).
using LogicalFn = bool (*)(const Node&, const EvalContext&);

// What a direct evaluator needs besides the node itself.
struct Shortcut {
  // kAnd/kOr: the operands in the order they are tried, cheapest first.
  std::vector<const Node*> order;
  // A text or logical field tested against a literal: where its bytes are.
  uint32_t offset = 0;
  uint16_t length = 0;
  // Text: bytes go through this table (UPPER/LOWER, or the identity) before
  // they are compared with literal, which is in code page bytes.
  const uint8_t* caseTable = nullptr;
  std::string literal;
  // Comparisons: bit c+1 is the answer when the comparison gives c (-1, 0, 1).
  uint8_t answers = 0;
  Op op = Op::kNone;
  // Logical tests: the answer when the field (or the deletion flag) is true.
  bool want = true;
  // $: firstHit[b] when byte b maps to literal[0]; patterns are those bytes
  // repeated over a word (patternCount of them, when at most three).
  // A logical field: firstHit[b] is the answer when the field holds byte b.
  std::array<bool, 256> firstHit{};
  uint64_t patterns[3] = {};
  int patternCount = 0;
};

struct Node {
  Kind kind = Kind::kLiteral;
  Op op = Op::kNone;
  Func func = Func::kNone;
  ValueType type = ValueType::kLogical;
  // Character values: the width every value has, or for variable-width ones
  // (TRIM, IIF of unequal widths) the largest. 8 for numbers and dates, 1 for
  // logicals. A memo counts as 10 wide; values made from memo text (fromMemo)
  // can be longer than width.
  uint32_t width = 1;
  bool fromMemo = false;
  // Reads nothing from the record (no field, DELETED() or RECNO()): evaluate
  // it with an empty EvalContext to get, say, the key a comparison looks for.
  bool constant = true;
  // 1-based character position in the source text of the node's operator,
  // name or literal (the first operator of a flattened .AND./.OR. chain).
  uint32_t position = 1;
  uint16_t height = 1;                      // levels of the subtree, this node included
  std::vector<std::unique_ptr<Node>> args;  // operands or function arguments

  // kField: index into the FieldList and the parts of its descriptor used here.
  // kCall: the function's full upper-case name even when the source abbreviated it.
  std::string name;
  int field = -1;
  FieldType fieldType = FieldType::kCharacter;
  uint32_t offset = 0;
  uint16_t length = 0;
  uint8_t decimals = 0;

  // kLiteral values. text is in the table's code page; source is the literal
  // as written (UTF-8), which the canonical text repeats.
  std::string text;
  std::string source;
  double number = 0;
  int32_t date = 0;
  bool logical = false;

  // UPPER and LOWER: the code page's 256-byte case mapping.
  const uint8_t* caseTable = nullptr;
  // Output buffer of nodes that build text, sized at compile time.
  mutable std::string scratch;

  // Logical nodes of a compiled Expression: how evalLogical evaluates this
  // node, either the walk below it or a direct test of the record bytes for a
  // common shape. Null in a tree straight from parse(), which is walked node
  // by node; both give the same answers.
  LogicalFn direct = nullptr;
  std::unique_ptr<Shortcut> shortcut;
};

// Gives every logical node of a parsed tree its direct evaluator (Node::direct).
void attachEvaluators(Node& root);

// evalLogical by walking the node's own operator, whatever Node::direct says.
bool evalLogicalTree(const Node& node, const EvalContext& ctx);

// The subtree in one spelling: upper-case names, function names in full, no
// blanks outside literals, operators as .AND. .OR. ! = == <> < <= > >= $ + - * / % ^,
// parentheses only where precedence needs them, numbers in shortest form and
// dates as {^YYYY-MM-DD}. "upper( lname ) # 'x'" becomes UPPER(LNAME)<>'x',
// so a clause can be matched against an index tag's key text. The result
// compiles back to the same tree.
std::string canonicalText(const Node& node);

// Evaluate any node of a compiled tree; the node's type decides which one
// applies (the others give "", 0, false). Text is in the table's code page and
// stays valid until the node is evaluated again.
std::string_view evalText(const Node& node, const EvalContext& ctx);
double evalNumber(const Node& node, const EvalContext& ctx);
bool evalLogical(const Node& node, const EvalContext& ctx);
int32_t evalDate(const Node& node, const EvalContext& ctx);  // Julian day, 0 = empty

}  // namespace xbase::expr
