/*
 * Builds a typed expression tree from text against a table's fields and code page. parse caps the
 * text length and tokenizes it, then Parser reads the tokens by precedence climbing. parseExpr
 * handles binary operators, parseUnary and parseNegation the prefix ones, and parsePrimary
 * literals, fields, calls and parentheses. Each node builder checks operand types at once and sets
 * type, width, memo flag, constant flag and height, so a tree that parses is fully typed.
 * Recursion depth and tree height are both held to Expression::kMaxDepth.
 */
#include "xbase/expr_parser.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "xbase/expr_functions.h"
#include "xbase/expr_lexer.h"

namespace xbase::expr {

namespace {

using NodePtr = std::unique_ptr<Node>;

int lookupField(const FieldList& fields, std::string_view name) {
  int index = findField(fields, name);
  // A table's field names stop at 10 characters while expressions written
  // against a database's long names (an index key, say) keep them whole.
  if (index < 0 && name.size() > 10) {
    index = findField(fields, name.substr(0, 10));
    // The truncated match is kept only when the field's own name is exactly 10 characters long,
    // e.g. CUSTOMER_NAME finds a field named CUSTOMER_N.
    if (index >= 0 && fields[index].name.size() != 10) index = -1;
  }
  return index;
}

// Binding strength of the binary operators, loosest first; 0 for other
// tokens. NOT sits between AND and the comparisons.
constexpr int kNotLevel = 3;

// Higher binds tighter: in a + b * c, * (6) outranks + (5), so b * c is grouped first; 0 ends an
// operator loop.
int binaryLevel(Tok t) {
  switch (t) {
    case Tok::kOr:
      return 1;
    case Tok::kAnd:
      return 2;
    case Tok::kEq:
    case Tok::kExactEq:
    case Tok::kNe:
    case Tok::kLt:
    case Tok::kLe:
    case Tok::kGt:
    case Tok::kGe:
    case Tok::kDollar:
      return 4;
    case Tok::kPlus:
    case Tok::kMinus:
      return 5;
    case Tok::kStar:
    case Tok::kSlash:
    case Tok::kPercent:
      return 6;
    case Tok::kPower:
      return 7;
    default:
      return 0;
  }
}

Op binaryOp(Tok t) {
  switch (t) {
    case Tok::kEq:
      return Op::kEq;
    case Tok::kExactEq:
      return Op::kExactEq;
    case Tok::kNe:
      return Op::kNe;
    case Tok::kLt:
      return Op::kLt;
    case Tok::kLe:
      return Op::kLe;
    case Tok::kGt:
      return Op::kGt;
    case Tok::kGe:
      return Op::kGe;
    case Tok::kDollar:
      return Op::kContains;
    case Tok::kPlus:
      return Op::kAdd;
    case Tok::kMinus:
      return Op::kSub;
    case Tok::kStar:
      return Op::kMul;
    case Tok::kSlash:
      return Op::kDiv;
    case Tok::kPercent:
      return Op::kMod;
    case Tok::kPower:
      return Op::kPow;
    default:
      return Op::kNone;
  }
}

class Parser {
 public:
  Parser(std::string_view src, const std::vector<Token>& tokens, const FieldList& fields,
         const CodePage& cp)
      : src_(src), tokens_(tokens), fields_(fields), cp_(cp) {}

  Status run(NodePtr* out) {
    // Text of only blanks is rejected here; tokens left after a full expression, as in A B, are
    // reported as unexpected.
    if (peek().kind == Tok::kEnd) return error("Empty expression", peek());
    Status s = parseExpr(1, out);
    if (!s) return s;
    if (peek().kind != Tok::kEnd) return unexpected(peek());
    return Status::ok();
  }

 private:
  // Counts recursion so that deep nesting is an error, not a stack overflow.
  class Nesting {
   public:
    // Raises depth on entry and lowers it on every return path, so depth_ tracks the live
    // recursion.
    explicit Nesting(int* depth) : depth_(depth) { ++*depth_; }
    ~Nesting() { --*depth_; }
    bool tooDeep() const { return *depth_ > Expression::kMaxDepth; }

   private:
    int* depth_;
  };

  const Token& peek() const { return tokens_[pos_]; }
  const Token& take() {
    const Token& t = tokens_[pos_];
    // Never moves past kEnd, which always closes the vector, so peek stays in bounds at the end.
    if (t.kind != Tok::kEnd) ++pos_;
    return t;
  }

  uint32_t position(const Token& t) const { return charPosition(src_, t.offset); }

  [[gnu::noinline]] Status error(const std::string& what, const Token& t) const {
    return Status::syntax(what + atPosition(src_, t.offset));
  }
  [[gnu::noinline]] Status tooDeep(const Token& t) const {
    return error(
        "Expression is nested more than " + std::to_string(Expression::kMaxDepth) + " levels deep",
        t);
  }

  [[gnu::noinline]] Status unexpected(const Token& t) const {
    switch (t.kind) {
      case Tok::kEnd:
        return error("Unexpected end of expression", t);
      case Tok::kString:
        return error("Unexpected text literal", t);
      case Tok::kName:
        return error("Unexpected name " + std::string(t.text), t);
      default:
        return error("Unexpected " + std::string(t.text), t);
    }
  }

  NodePtr newNode(Kind kind, const Token& t) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    // Stores the 1-based character position, the same one error messages quote; typeCall's errors
    // read it back.
    n->position = position(t);
    return n;
  }

  // Sets height and constant from the children; the tree's depth is limited
  // because evaluation recurses through it.
  Status finish(Node* n, const Token& t) {
    int height = 0;
    for (const NodePtr& a : n->args) {
      height = std::max<int>(height, a->height);
      n->constant = n->constant && a->constant;
    }
    // Height is one more than the tallest child's, checked before narrowing to uint16_t so an
    // overlong chain is an error.
    if (height + 1 > Expression::kMaxDepth) return tooDeep(t);
    n->height = static_cast<uint16_t>(height + 1);
    return Status::ok();
  }

  // Precedence climbing: reads operands and the operators that bind at
  // least as tightly as minLevel. The recursive functions keep small stack
  // frames (node building and messages live in separate functions) because
  // the nesting limit lets them run 200 deep.
  Status parseExpr(int minLevel, NodePtr* out) {
    Nesting nesting(&depth_);
    if (nesting.tooDeep()) return tooDeep(peek());
    NodePtr left;
    // A leading NOT takes in comparisons: !A = B is !(A = B).
    Status s = peek().kind == Tok::kNot && minLevel <= kNotLevel ? parseNegation(kNotLevel, &left)
                                                                 : parseUnary(&left);
    while (s) {
      int level = binaryLevel(peek().kind);
      if (level == 0 || level < minLevel) break;
      const Token& op = take();
      NodePtr right;
      // With level + 1 the right operand stops at the next operator of the same level, so a - b -
      // c groups as (a - b) - c, and ^ groups the same way.
      s = parseExpr(level + 1, &right);  // + 1: left-associative
      // The combined node becomes the left operand for the next operator.
      if (s) s = combine(op, level, std::move(left), std::move(right), &left);
    }
    if (s) *out = std::move(left);
    return s;
  }

  // ! and its operand, read at operandLevel (or as a unary operand when 0).
  Status parseNegation(int operandLevel, NodePtr* out) {
    const Token& op = take();
    NodePtr arg;
    Status s = operandLevel > 0 ? parseExpr(operandLevel, &arg) : parseUnary(&arg);
    if (s) s = makeUnary(op, std::move(arg), out);
    return s;
  }

  Status parseUnary(NodePtr* out) {
    Tok kind = peek().kind;
    if (kind != Tok::kNot && kind != Tok::kMinus && kind != Tok::kPlus) return parsePrimary(out);
    // Counted here too, because a run such as - - - 1 recurses through parseUnary alone.
    Nesting nesting(&depth_);
    if (nesting.tooDeep()) return tooDeep(peek());
    if (kind == Tok::kNot) return parseNegation(0, out);
    const Token& op = take();
    NodePtr arg;
    Status s = parseUnary(&arg);
    if (s) s = makeUnary(op, std::move(arg), out);
    return s;
  }

  [[gnu::noinline]] Status makeUnary(const Token& op, NodePtr arg, NodePtr* out) {
    if (op.kind == Tok::kNot) {
      if (arg->type != ValueType::kLogical)
        return error(
            std::string("Operator ! needs a logical value, not a ") + typeName(arg->type) + " one",
            op);
    } else if (arg->type != ValueType::kNumeric) {
      return error("Operator " + std::string(op.text) + " needs a numeric value, not a " +
                       typeName(arg->type) + " one",
                   op);
    }
    // Unary plus only checks that its operand is numeric and adds no node.
    if (op.kind == Tok::kPlus) {
      *out = std::move(arg);
      return Status::ok();
    }
    bool negate = op.kind == Tok::kMinus;
    NodePtr n = newNode(negate ? Kind::kNegate : Kind::kNot, op);
    n->type = negate ? ValueType::kNumeric : ValueType::kLogical;
    n->width = negate ? 8 : 1;
    n->args.push_back(std::move(arg));
    Status s = finish(n.get(), op);
    if (s) *out = std::move(n);
    return s;
  }

  [[gnu::noinline]] Status combine(const Token& op, int level, NodePtr left, NodePtr right,
                                   NodePtr* out) {
    // Levels 1 and 2 are .OR. and .AND., 4 the comparisons and 5 to 7 arithmetic; kNotLevel never
    // reaches here.
    if (level <= 2)
      return makeChain(op, level == 1 ? Kind::kOr : Kind::kAnd, std::move(left), std::move(right),
                       out);
    if (level == 4) return makeCompare(op, std::move(left), std::move(right), out);
    return makeArith(op, std::move(left), std::move(right), out);
  }

  // a .OR. b .OR. c is one node with three operands, parenthesised or not
  // (likewise .AND.).
  Status makeChain(const Token& op, Kind kind, NodePtr left, NodePtr right, NodePtr* out) {
    for (const Node* operand : {left.get(), right.get()})
      if (operand->type != ValueType::kLogical)
        return error(std::string("Operator ") + (kind == Kind::kOr ? ".OR." : ".AND.") +
                         " needs logical values, not " + typeName(operand->type) + " ones",
                     op);
    NodePtr chain;
    // Parentheses build no node, so an operand that is already a chain of the same kind is
    // extended in place, and a right chain's operands are moved in, keeping the list flat.
    if (left->kind == kind) {
      chain = std::move(left);
    } else {
      chain = newNode(kind, op);
      chain->type = ValueType::kLogical;
      chain->width = 1;
      chain->args.push_back(std::move(left));
    }
    if (right->kind == kind) {
      for (NodePtr& a : right->args) chain->args.push_back(std::move(a));
    } else {
      chain->args.push_back(std::move(right));
    }
    // Height is recomputed over the flattened list, so a long chain stays shallow.
    Status s = finish(chain.get(), op);
    if (s) *out = std::move(chain);
    return s;
  }

  Status makeCompare(const Token& op, NodePtr left, NodePtr right, NodePtr* out) {
    NodePtr n = newNode(Kind::kCompare, op);
    n->op = binaryOp(op.kind);
    n->type = ValueType::kLogical;
    n->width = 1;
    ValueType lt = left->type, rt = right->type;
    std::string spelling(op.text);
    // Both sides must share a type; $ also needs text, and logical values allow only =, == and the
    // not-equal forms.
    if (lt != rt)
      return error("Operator " + spelling + " cannot compare " + typeName(lt) + " and " +
                       typeName(rt) + " values",
                   op);
    if (n->op == Op::kContains && lt != ValueType::kCharacter)
      return error(std::string("Operator $ needs character values, not ") + typeName(lt) + " ones",
                   op);
    bool equality = n->op == Op::kEq || n->op == Op::kExactEq || n->op == Op::kNe;
    if (lt == ValueType::kLogical && !equality)
      return error("Operator " + spelling + " cannot order logical values", op);
    n->args.push_back(std::move(left));
    n->args.push_back(std::move(right));
    Status s = finish(n.get(), op);
    if (s) *out = std::move(n);
    return s;
  }

  Status makeArith(const Token& op, NodePtr left, NodePtr right, NodePtr* out) {
    NodePtr n = newNode(Kind::kArith, op);
    n->op = binaryOp(op.kind);
    using VT = ValueType;
    VT lt = left->type, rt = right->type;
    // Two numbers take any operator; otherwise only + and - work: text joins text, a date plus or
    // minus a number is a date, a number plus a date is a date, and a date minus a date is a
    // number.
    bool numbers = lt == VT::kNumeric && rt == VT::kNumeric;
    if (numbers) {
      n->type = VT::kNumeric;
    } else if (n->op == Op::kAdd || n->op == Op::kSub) {
      if (lt == VT::kCharacter && rt == VT::kCharacter) {
        n->type = VT::kCharacter;
      } else if (lt == VT::kDate && rt == VT::kNumeric) {
        n->type = VT::kDate;
      } else if (n->op == Op::kAdd && lt == VT::kNumeric && rt == VT::kDate) {
        n->type = VT::kDate;
      } else if (n->op == Op::kSub && lt == VT::kDate && rt == VT::kDate) {
        n->type = VT::kNumeric;
      } else {
        return error("Operator " + std::string(op.text) + " cannot combine " + typeName(lt) +
                         " and " + typeName(rt) + " values",
                     op);
      }
    } else {
      return error("Operator " + std::string(op.text) + " needs numeric values, not " +
                       typeName(lt == VT::kNumeric ? rt : lt) + " ones",
                   op);
    }
    if (n->type == VT::kCharacter) {
      // Summed in 64 bits so two large widths cannot wrap before the check: 20 and 30 give 50.
      uint64_t width = uint64_t{left->width} + right->width;
      if (width > Expression::kMaxWidth)
        return error(
            "Text would be longer than " + std::to_string(Expression::kMaxWidth) + " bytes", op);
      n->width = static_cast<uint32_t>(width);
      n->fromMemo = left->fromMemo || right->fromMemo;
    } else {
      n->width = 8;
    }
    n->args.push_back(std::move(left));
    n->args.push_back(std::move(right));
    Status s = finish(n.get(), op);
    if (s) *out = std::move(n);
    return s;
  }

  Status parsePrimary(NodePtr* out) {
    const Token& t = peek();
    switch (t.kind) {
      case Tok::kLParen: {
        take();
        // Parentheses add no node of their own; they only change grouping.
        Status s = parseExpr(1, out);
        return s ? closeParen() : s;
      }
      case Tok::kName:
        take();
        // A name directly followed by ( is always a call, so a field can never be read that way.
        return peek().kind == Tok::kLParen ? parseCall(t, out) : parseField(t, out);
      case Tok::kString:
      case Tok::kNumber:
      case Tok::kLogical:
      case Tok::kDate:
        take();
        return makeLiteral(t, out);
      default:
        return unexpected(t);
    }
  }

  [[gnu::noinline]] Status makeLiteral(const Token& t, NodePtr* out) {
    NodePtr n = newNode(Kind::kLiteral, t);
    switch (t.kind) {
      case Tok::kNumber:
        n->type = ValueType::kNumeric;
        n->width = 8;
        n->number = t.number;
        break;
      case Tok::kLogical:
        n->type = ValueType::kLogical;
        n->width = 1;
        n->logical = t.logical;
        break;
      case Tok::kDate:
        n->type = ValueType::kDate;
        n->width = 8;
        n->date = t.date;
        break;
      default:
        return makeText(t, std::move(n), out);
    }
    *out = std::move(n);
    return Status::ok();
  }

  Status makeText(const Token& t, NodePtr n, NodePtr* out) {
    n->type = ValueType::kCharacter;
    // source keeps the text as written while text holds it encoded by the code page; the length
    // limit and the width use the encoded bytes.
    n->source = std::string(t.text);
    Status s = cp_.encode(t.text, &n->text);
    // Encoding failures keep their own kind but gain the literal's position.
    if (!s) return Status::encoding(s.message() + atPosition(src_, t.offset));
    if (n->text.size() > Expression::kMaxWidth)
      return error("Text literal longer than " + std::to_string(Expression::kMaxWidth) + " bytes",
                   t);
    n->width = static_cast<uint32_t>(n->text.size());
    *out = std::move(n);
    return Status::ok();
  }

  [[gnu::noinline]] Status parseField(const Token& t, NodePtr* out) {
    int index = lookupField(fields_, t.text);
    if (index < 0) return error("Unknown field or function " + std::string(t.text), t);
    const FieldDef& f = fields_[index];
    NodePtr n = newNode(Kind::kField, t);
    n->name = f.name;
    n->field = index;
    n->fieldType = f.type;
    n->offset = f.offset;
    n->length = f.length;
    n->decimals = f.decimals;
    // A field reads the current record, so neither it nor anything built on it is constant.
    n->constant = false;
    switch (f.type) {
      case FieldType::kCharacter:
        n->type = ValueType::kCharacter;
        n->width = f.length;
        break;
      case FieldType::kNumeric:
      case FieldType::kFloat:
        n->type = ValueType::kNumeric;
        n->width = 8;
        break;
      case FieldType::kLogical:
        n->type = ValueType::kLogical;
        n->width = 1;
        break;
      case FieldType::kDate:
        n->type = ValueType::kDate;
        n->width = 8;
        break;
      case FieldType::kMemo:
        n->type = ValueType::kCharacter;
        // Memo width is a placeholder of 10 flagged by fromMemo; sizeText replaces it with a
        // constant count where one is given.
        n->width = 10;
        n->fromMemo = true;
        break;
      case FieldType::kInteger:
        n->type = ValueType::kNumeric;
        n->width = 8;
        // Only the stated length is accepted for these types; any other is refused, as are the
        // unlisted field types.
        if (f.length != 4) return cannotUse(f, t);
        break;
      case FieldType::kDouble:
      case FieldType::kCurrency:
        n->type = ValueType::kNumeric;
        n->width = 8;
        if (f.length != 8) return cannotUse(f, t);
        break;
      case FieldType::kDateTime:
        // Date-time fields are typed as dates.
        n->type = ValueType::kDate;
        n->width = 8;
        if (f.length != 8) return cannotUse(f, t);
        break;
      default:
        return cannotUse(f, t);
    }
    *out = std::move(n);
    return Status::ok();
  }

  Status cannotUse(const FieldDef& f, const Token& t) const {
    return error("Field " + f.name + " cannot be used in an expression", t);
  }

  Status parseCall(const Token& name, NodePtr* out) {
    NodePtr n;
    Status s = startCall(name, &n);
    // An immediate ) means no arguments; after a comma another argument is required, so F(a,)
    // fails at the ).
    if (s && peek().kind != Tok::kRParen) {
      for (;;) {
        NodePtr arg;
        s = parseExpr(1, &arg);
        if (!s) break;
        n->args.push_back(std::move(arg));
        if (peek().kind != Tok::kComma) break;
        take();
      }
    }
    if (s) s = closeParen();
    if (s) s = finishCall(name, std::move(n), out);
    return s;
  }

  // Looks the function up and consumes the "(" after its name.
  [[gnu::noinline]] Status startCall(const Token& name, NodePtr* out) {
    // The unknown-function error points at the name; take() then consumes the ( that parsePrimary
    // saw.
    const FunctionInfo* info = findFunction(name.text);
    if (!info) return error("Unknown function " + std::string(name.text) + "(", name);
    take();
    NodePtr n = newNode(Kind::kCall, name);
    n->func = info->func;
    n->name = info->name;
    // UPPER and LOWER carry the code page's case tables in the node.
    if (n->func == Func::kUpper) n->caseTable = cp_.upperTable();
    if (n->func == Func::kLower) n->caseTable = cp_.lowerTable();
    *out = std::move(n);
    return Status::ok();
  }

  [[gnu::noinline]] Status finishCall(const Token& name, NodePtr n, NodePtr* out) {
    // n->name is the table's full name, so this lookup finds the same entry by exact match.
    Status s = typeCall(*findFunction(n->name), n.get());
    if (s) s = finish(n.get(), name);
    if (s) *out = std::move(n);
    return s;
  }

  [[gnu::noinline]] Status closeParen() {
    if (peek().kind == Tok::kRParen) {
      take();
      return Status::ok();
    }
    // Running out of tokens gives Missing ); any other token is reported as unexpected.
    return peek().kind == Tok::kEnd ? error("Missing )", peek()) : unexpected(peek());
  }

  std::string_view src_;
  // Held by reference: the parser lives only inside parse, while the token vector and the source
  // exist.
  const std::vector<Token>& tokens_;
  const FieldList& fields_;
  const CodePage& cp_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

Status parse(std::string_view text, const FieldList& fields, const CodePage& cp,
             std::unique_ptr<Node>* out) {
  // The length cap is checked before tokenizing, and the position quoted is the character position
  // of the first byte past the limit.
  if (text.size() > Expression::kMaxTextLength)
    return Status::syntax("Expression is longer than " +
                          std::to_string(Expression::kMaxTextLength) + " bytes at position " +
                          std::to_string(charPosition(text, Expression::kMaxTextLength)));
  std::vector<Token> tokens;
  Status s = tokenize(text, &tokens);
  if (!s) return s;
  return Parser(text, tokens, fields, cp).run(out);
}

}  // namespace xbase::expr
