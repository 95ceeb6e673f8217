// The canonical spelling of a tree, which index tags are matched by.
#include <string>

#include "xbase/expr_ast.h"
#include "xbase/expr_value.h"

namespace xbase::expr {

namespace {

// Binding strength, loosest first; an operand that binds more loosely than
// its place allows is put in parentheses.
enum Level {
  // The numbers matter: append parenthesises a node whose level is below the minimum its position
  // passes down, and kOrLevel is the loosest.
  kOrLevel = 1,
  kAndLevel,
  kNotLevel,
  kCompareLevel,
  kAddLevel,
  kMulLevel,
  kPowLevel,
  kUnaryLevel,
  kPrimaryLevel
};

// Literals, fields and calls fall to the default and are never parenthesised. The arithmetic
// default covers *, / and %, which share one level.
Level levelOf(const Node& n) {
  switch (n.kind) {
    case Kind::kOr:
      return kOrLevel;
    case Kind::kAnd:
      return kAndLevel;
    case Kind::kNot:
      return kNotLevel;
    case Kind::kCompare:
      return kCompareLevel;
    case Kind::kNegate:
      return kUnaryLevel;
    case Kind::kArith:
      switch (n.op) {
        case Op::kAdd:
        case Op::kSub:
          return kAddLevel;
        case Op::kPow:
          return kPowLevel;
        default:
          return kMulLevel;
      }
    default:
      return kPrimaryLevel;
  }
}

// Each operator has one spelling here, so # and != both come out as <>, and ** as ^. kNone gives
// the empty string.
const char* spelling(Op op) {
  switch (op) {
    case Op::kEq:
      return "=";
    case Op::kExactEq:
      return "==";
    case Op::kNe:
      return "<>";
    case Op::kLt:
      return "<";
    case Op::kLe:
      return "<=";
    case Op::kGt:
      return ">";
    case Op::kGe:
      return ">=";
    case Op::kContains:
      return "$";
    case Op::kAdd:
      return "+";
    case Op::kSub:
      return "-";
    case Op::kMul:
      return "*";
    case Op::kDiv:
      return "/";
    case Op::kMod:
      return "%";
    case Op::kPow:
      return "^";
    case Op::kNone:
      break;
  }
  return "";
}

// Text literals repeat their UTF-8 source, not the code-page bytes. Double quotes are tried first,
// then single, then brackets: a source of It's is written "It's".
void appendLiteral(const Node& n, std::string* out) {
  switch (n.type) {
    case ValueType::kCharacter: {
      // Any literal fits one of the three quotes: its own delimiter never occurs in it.
      const std::string& s = n.source;
      if (s.find('"') == std::string::npos)
        *out += '"' + s + '"';
      else if (s.find('\'') == std::string::npos)
        *out += '\'' + s + '\'';
      else
        *out += '[' + s + ']';
      break;
    }
    case ValueType::kNumeric:
      *out += formatNumber(n.number);
      break;
    case ValueType::kLogical:
      *out += n.logical ? ".T." : ".F.";
      break;
    case ValueType::kDate: {
      // The empty date has its own spelling, {}.
      if (n.date == 0) {
        *out += "{}";
        break;
      }
      // formatDtos fills eight bytes with no terminator, year then month then day. They are
      // appended by length and split with hyphens into {^YYYY-MM-DD}.
      char d[8];
      formatDtos(n.date, d);
      *out += "{^";
      out->append(d, 4).append("-").append(d + 4, 2).append("-").append(d + 6, 2);
      *out += '}';
      break;
    }
  }
}

// Example: for (A .OR. B) .AND. C, the .AND. passes kAndLevel+1 to its operands. The .OR. node is
// at kOrLevel, which is lower, so it gets parentheses. A ! operand, at kNotLevel, does not.
void append(const Node& n, int minLevel, std::string* out) {
  bool parens = levelOf(n) < minLevel;
  if (parens) *out += '(';
  switch (n.kind) {
    case Kind::kLiteral:
      appendLiteral(n, out);
      break;
    case Kind::kField:
      *out += n.name;
      break;
    case Kind::kCall:
      *out += n.name;
      *out += '(';
      for (size_t i = 0; i < n.args.size(); ++i) {
        if (i > 0) *out += ',';
        // Arguments are separated by commas, so any expression fits there without parentheses.
        append(*n.args[i], kOrLevel, out);
      }
      *out += ')';
      break;
    case Kind::kNot:
      *out += '!';
      append(*n.args[0], kNotLevel, out);
      break;
    case Kind::kAnd:
    case Kind::kOr:
      for (size_t i = 0; i < n.args.size(); ++i) {
        if (i > 0) *out += n.kind == Kind::kAnd ? ".AND." : ".OR.";
        // An .OR. inside an .AND. gets parentheses. A same-kind operand would too, so it is never
        // merged into the chain.
        append(*n.args[i], levelOf(n) + 1, out);
      }
      break;
    case Kind::kNegate:
      *out += '-';
      // A power operand binds more loosely than unary minus here, so it is written -(A^2).
      append(*n.args[0], kUnaryLevel, out);
      break;
    case Kind::kCompare:
    case Kind::kArith: {
      // Left-associative: the right operand needs parentheses at equal strength.
      int level = levelOf(n);
      // A-B-C, parsed as (A-B)-C, prints without parentheses. A-(B-C) keeps them because the right
      // side needs level+1.
      append(*n.args[0], level, out);
      *out += spelling(n.op);
      append(*n.args[1], level + 1, out);
      break;
    }
  }
  if (parens) *out += ')';
}

}  // namespace

std::string canonicalText(const Node& node) {
  std::string out;
  // The root starts at the loosest level, so it is never parenthesised itself.
  append(node, kOrLevel, &out);
  return out;
}

}  // namespace xbase::expr
