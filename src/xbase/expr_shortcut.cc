// Direct evaluators for the logical nodes of a compiled tree. Filters run once
// per record over whole tables, so the shapes people write most often (a
// logical field, DELETED(), "x" $ UPPER(field), UPPER(field) = "x") read the
// record bytes themselves instead of walking the tree and copying text;
// .AND. and .OR. try their cheapest operand first. Every evaluator gives what
// evalLogicalTree gives, and hands a missing record to it.
#include <algorithm>
#include <cstring>

#include "xbase/expr_ast.h"

namespace xbase::expr {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

struct IdentityTable {
  uint8_t bytes[256];
  constexpr IdentityTable() : bytes() {
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  }
};
constexpr IdentityTable kIdentity;

bool isTrueByte(uint8_t c) {
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Nonzero when some byte of x is zero (exact as a yes/no answer).
uint64_t zeroByte(uint64_t x) {
  return (x - kOnes) & ~x & kHighs;
}

// ---- logical tests ----

bool logicalField(const Node& n, const EvalContext& ctx) {
  const Shortcut& s = *n.shortcut;
  if (!ctx.record) return !s.want;
  return s.firstHit[ctx.record[s.offset]];
}

bool deletedFlag(const Node& n, const EvalContext& ctx) {
  bool v = ctx.record && ctx.record[0] == '*';
  return v == n.shortcut->want;
}

bool notOf(const Node& n, const EvalContext& ctx) {
  const Node& a = *n.args[0];
  return !a.direct(a, ctx);
}

bool literalValue(const Node& n, const EvalContext&) {
  return n.logical;
}

bool andOf2(const Node& n, const EvalContext& ctx) {
  const Node* a = n.shortcut->order[0];
  const Node* b = n.shortcut->order[1];
  return a->direct(*a, ctx) && b->direct(*b, ctx);
}

bool orOf2(const Node& n, const EvalContext& ctx) {
  const Node* a = n.shortcut->order[0];
  const Node* b = n.shortcut->order[1];
  return a->direct(*a, ctx) || b->direct(*b, ctx);
}

bool andOf(const Node& n, const EvalContext& ctx) {
  for (const Node* a : n.shortcut->order)
    if (!a->direct(*a, ctx)) return false;
  return true;
}

bool orOf(const Node& n, const EvalContext& ctx) {
  for (const Node* a : n.shortcut->order)
    if (a->direct(*a, ctx)) return true;
  return false;
}

// ---- "literal" $ field, through the case table ----

// A one-byte literal whose preimages under the table are K bytes: a word at
// a time, the last word overlapping the one before.
template <int K>
bool containsByte(const Node& n, const EvalContext& ctx) {
  if (!ctx.record) return evalLogicalTree(n, ctx);
  const Shortcut& s = *n.shortcut;
  const uint8_t* p = ctx.record + s.offset;
  const size_t len = s.length;
  auto hit = [&s](uint64_t w) {
    uint64_t z = 0;
    for (int k = 0; k < K; ++k) z |= zeroByte(w ^ s.patterns[k]);
    return z != 0;
  };
  if (len >= 8) {
    size_t i = 0;
    for (; i + 8 <= len; i += 8)
      if (hit(load64(p + i))) return true;
    return i < len && hit(load64(p + len - 8));
  }
  for (size_t i = 0; i < len; ++i)
    if (s.firstHit[p[i]]) return true;
  return false;
}

bool containsText(const Node& n, const EvalContext& ctx) {
  if (!ctx.record) return evalLogicalTree(n, ctx);
  const Shortcut& s = *n.shortcut;
  const uint8_t* p = ctx.record + s.offset;
  const size_t len = s.length;
  const size_t m = s.literal.size();
  if (m > len) return false;
  const uint8_t* t = s.caseTable;
  const auto* lit = reinterpret_cast<const uint8_t*>(s.literal.data());
  for (size_t i = 0; i + m <= len; ++i) {
    if (!s.firstHit[p[i]]) continue;
    size_t k = 1;
    while (k < m && t[p[i + k]] == lit[k]) ++k;
    if (k == m) return true;
  }
  return false;
}

// ---- field (through the case table) compared with a literal ----

// compareText of the mapped field bytes and the literal, without the copy.
bool compareField(const Node& n, const EvalContext& ctx) {
  if (!ctx.record) return evalLogicalTree(n, ctx);
  const Shortcut& s = *n.shortcut;
  const uint8_t* p = ctx.record + s.offset;
  const uint8_t* t = s.caseTable;
  const auto* b = reinterpret_cast<const uint8_t*>(s.literal.data());
  const size_t m = s.literal.size();
  const size_t len = s.length;
  if (s.op == Op::kExactEq) {
    if (len != m) return false;
    for (size_t i = 0; i < m; ++i)
      if (t[p[i]] != b[i]) return false;
    return true;
  }
  const size_t alen = !ctx.exact && m < len ? m : len;
  const size_t common = std::min(alen, m);
  int c = 0;
  for (size_t i = 0; i < common; ++i) {
    uint8_t x = t[p[i]];
    if (x != b[i]) {
      c = x < b[i] ? -1 : 1;
      return (s.answers >> (c + 1)) & 1;
    }
  }
  for (size_t i = common; i < alen; ++i) {
    uint8_t x = t[p[i]];
    if (x != ' ') {
      c = x < ' ' ? -1 : 1;
      return (s.answers >> (c + 1)) & 1;
    }
  }
  for (size_t i = common; i < m; ++i) {
    if (b[i] != ' ') {
      c = b[i] < ' ' ? 1 : -1;
      return (s.answers >> (c + 1)) & 1;
    }
  }
  return (s.answers >> 1) & 1;
}

// ---- recognising the shapes ----

bool isTextField(const Node& n) {
  return n.kind == Kind::kField && n.type == ValueType::kCharacter &&
         n.fieldType == FieldType::kCharacter && n.length == n.width;
}

bool isLogicalField(const Node& n) {
  return n.kind == Kind::kField && n.type == ValueType::kLogical && n.length > 0;
}

bool isTextLiteral(const Node& n) {
  return n.kind == Kind::kLiteral && n.type == ValueType::kCharacter;
}

bool isLogicalLiteral(const Node& n) {
  return n.kind == Kind::kLiteral && n.type == ValueType::kLogical;
}

// A character field, or UPPER/LOWER of one: the field and the table.
const Node* mappedField(const Node& n, const uint8_t** table) {
  if (isTextField(n)) {
    *table = kIdentity.bytes;
    return &n;
  }
  if (n.kind == Kind::kCall && (n.func == Func::kUpper || n.func == Func::kLower) &&
      n.caseTable && n.args.size() == 1 && isTextField(*n.args[0])) {
    *table = n.caseTable;
    return n.args[0].get();
  }
  return nullptr;
}

// A logical field, DELETED(), or ! of either, tested for being true.
bool flagTest(const Node& n, Shortcut* s, LogicalFn* fn) {
  if (isLogicalField(n)) {
    s->offset = n.offset;
    s->length = n.length;
    *fn = logicalField;
    return true;
  }
  if (n.kind == Kind::kCall && n.func == Func::kDeleted && n.type == ValueType::kLogical) {
    *fn = deletedFlag;
    return true;
  }
  if (n.kind == Kind::kNot && n.args.size() == 1 && flagTest(*n.args[0], s, fn)) {
    s->want = !s->want;
    return true;
  }
  return false;
}

// A logical field answers by table, without branching on the byte.
void fillAnswers(Shortcut* s) {
  for (int b = 0; b < 256; ++b) s->firstHit[b] = isTrueByte(static_cast<uint8_t>(b)) == s->want;
}

uint8_t answersOf(Op op) {
  switch (op) {
    case Op::kEq:
      return 0b010;
    case Op::kNe:
      return 0b101;
    case Op::kLt:
      return 0b001;
    case Op::kLe:
      return 0b011;
    case Op::kGt:
      return 0b100;
    case Op::kGe:
      return 0b110;
    default:
      return 0;
  }
}

// Rough cost of evaluating a node, to try cheap operands of .AND./.OR. first.
uint64_t cost(const Node& n) {
  uint64_t c = 0;
  for (const auto& a : n.args) c += cost(*a);
  switch (n.kind) {
    case Kind::kLiteral:
      return 0;
    case Kind::kField:
      if (n.fieldType == FieldType::kMemo) return 100000;
      return n.type == ValueType::kNumeric || n.type == ValueType::kDate ? 4 + n.length : 1;
    case Kind::kCall:
    case Kind::kArith:
      return c + 2 + (n.type == ValueType::kCharacter ? n.width : 4);
    case Kind::kCompare:
      return c + 1 + (n.args[0]->type == ValueType::kCharacter ? n.args[0]->width : 1);
    default:
      return c + 1;
  }
}

void attach(Node& n) {
  for (auto& a : n.args) attach(*a);
  if (n.type != ValueType::kLogical) return;
  n.direct = evalLogicalTree;
  auto s = std::make_unique<Shortcut>();
  LogicalFn fn = nullptr;

  if (flagTest(n, s.get(), &fn)) {
    fillAnswers(s.get());
    n.direct = fn;
    n.shortcut = std::move(s);
    return;
  }
  switch (n.kind) {
    case Kind::kLiteral:
      n.direct = literalValue;
      return;
    case Kind::kNot:
      n.direct = notOf;
      return;
    case Kind::kAnd:
    case Kind::kOr: {
      for (const auto& a : n.args) s->order.push_back(a.get());
      std::stable_sort(s->order.begin(), s->order.end(),
                       [](const Node* a, const Node* b) { return cost(*a) < cost(*b); });
      bool two = s->order.size() == 2;
      if (n.kind == Kind::kAnd)
        n.direct = two ? andOf2 : andOf;
      else
        n.direct = two ? orOf2 : orOf;
      n.shortcut = std::move(s);
      return;
    }
    case Kind::kCompare:
      break;
    default:
      return;
  }

  const Node& l = *n.args[0];
  const Node& r = *n.args[1];
  if (l.type == ValueType::kLogical) {
    // ISDEL = .F. and the like: a flag test.
    const Node* lit = isLogicalLiteral(r) ? &r : isLogicalLiteral(l) ? &l : nullptr;
    const Node& other = lit == &r ? l : r;
    if (lit && (n.op == Op::kEq || n.op == Op::kExactEq || n.op == Op::kNe) &&
        flagTest(other, s.get(), &fn)) {
      // The flag equals the literal: true when the flag says want == literal.
      bool equal = n.op != Op::kNe;
      if (lit->logical != equal) s->want = !s->want;
      fillAnswers(s.get());
      n.direct = fn;
      n.shortcut = std::move(s);
    }
    return;
  }
  if (l.type != ValueType::kCharacter) return;

  const uint8_t* table = nullptr;
  if (n.op == Op::kContains) {
    const Node* f = mappedField(r, &table);
    if (!f || !isTextLiteral(l) || l.text.empty()) return;
    s->offset = f->offset;
    s->length = f->length;
    s->caseTable = table;
    s->literal = l.text;
    const auto first = static_cast<uint8_t>(l.text[0]);
    int preimages = 0;
    for (int b = 0; b < 256; ++b) {
      if (table[b] != first) continue;
      s->firstHit[b] = true;
      if (preimages < 3) s->patterns[preimages] = kOnes * static_cast<uint64_t>(b);
      ++preimages;
    }
    s->patternCount = preimages;
    if (l.text.size() == 1 && preimages <= 3) {
      static constexpr LogicalFn kByte[] = {containsByte<0>, containsByte<1>, containsByte<2>,
                                            containsByte<3>};
      n.direct = kByte[preimages];
    } else {
      n.direct = containsText;
    }
    n.shortcut = std::move(s);
    return;
  }
  const Node* f = mappedField(l, &table);
  if (!f || !isTextLiteral(r)) return;
  if (n.op != Op::kExactEq && answersOf(n.op) == 0) return;
  s->offset = f->offset;
  s->length = f->length;
  s->caseTable = table;
  s->literal = r.text;
  s->op = n.op;
  s->answers = answersOf(n.op);
  n.direct = compareField;
  n.shortcut = std::move(s);
}

}  // namespace

void attachEvaluators(Node& root) {
  attach(root);
}

}  // namespace xbase::expr
