#include "xbase/query_plan.h"

#include <map>

#include "xbase/expr_ast.h"
#include "xbase/index_cursor.h"
#include "xbase/index_key.h"

namespace xbase {

namespace {

using expr::Kind;
using expr::Node;
using expr::Op;

std::string successor(std::string s) {
  while (!s.empty() && static_cast<uint8_t>(s.back()) == 0xFF) s.pop_back();
  if (!s.empty()) s.back() = static_cast<char>(static_cast<uint8_t>(s.back()) + 1);
  return s;
}

// What the tags say about one subexpression.
struct Part {
  bool known = false;  // false: every record may match (nothing was answered)
  bool exact = false;  // set is exactly the records it is true for
  Bitmap set;
};

// A tag usable for answering clauses: kept up to date, every record in it.
struct Candidate {
  Order* order;
  std::string canonical;
};

class Planner {
 public:
  Planner(OrderSet& orders, uint32_t count, bool exact) : count_(count), exact_(exact) {
    for (int n = 1; n <= orders.count(); ++n) {
      Order& o = orders.order(n);
      const TagInfo& info = o.tag->info();
      if (!o.key || !o.maintainable() || o.custom || o.filter || info.unique() ||
          info.hasFor())
        continue;
      candidates_.push_back({&o, expr::canonicalText(*o.key->root())});
    }
  }

  Status error() const { return error_; }

  Part plan(const Node& n) {
    switch (n.kind) {
      case Kind::kAnd: return planAnd(n);
      case Kind::kOr: return planOr(n);
      case Kind::kNot: {
        Part c = plan(*n.args[0]);
        if (c.known && c.exact) {
          c.set.invert();
          return c;
        }
        return logicalTag(n);
      }
      case Kind::kCompare: {
        Part p = compare(n);
        if (p.known) return p;
        return logicalTag(n);
      }
      case Kind::kLiteral:
        if (n.type == ValueType::kLogical) return whole(n.logical);
        return {};
      default:
        return logicalTag(n);
    }
  }

  // The records whose DELETED() is true, from a DELETED() tag.
  Part deletedRecords() {
    for (auto& c : candidates_)
      if (c.canonical == "DELETED()" && c.order->keyType == ValueType::kLogical)
        return range(*c.order, logicalKey(true), successor(logicalKey(true)));
    return {};
  }

  Part whole(bool value) {
    Part p;
    p.known = true;
    p.exact = true;
    p.set = Bitmap(count_, value);
    return p;
  }

 private:
  Part planAnd(const Node& n) {
    // Clauses that only test a logical field are planned last: once the
    // other clauses leave a few records, testing the field on those records
    // is cheaper than walking the field's tag over the whole table.
    std::vector<const Node*> first, last;
    for (const auto& a : n.args) (isFieldTest(*a) ? last : first).push_back(a.get());
    first.insert(first.end(), last.begin(), last.end());

    Part out;
    bool exact = true;
    size_t cheapFrom = first.size() - last.size();
    for (size_t i = 0; i < first.size(); ++i) {
      if (i >= cheapFrom && out.known && out.set.count() < count_ / 32) {
        exact = false;
        break;
      }
      Part c = plan(*first[i]);
      if (!c.known) {
        exact = false;
        continue;
      }
      exact = exact && c.exact;
      if (!out.known) {
        out = std::move(c);
      } else {
        out.set.andWith(c.set);
      }
    }
    if (!out.known) return {};
    out.exact = exact;
    return out;
  }

  // ISDEL, !ISDEL, .NOT. ISDEL: a logical field, perhaps negated.
  static bool isFieldTest(const Node& n) {
    const Node* k = &n;
    if (k->kind == Kind::kNot) k = k->args[0].get();
    return k->kind == Kind::kField && k->type == ValueType::kLogical && !k->fromMemo;
  }

  Part planOr(const Node& n) {
    Part out = whole(false);
    for (const auto& a : n.args) {
      Part c = plan(*a);
      if (!c.known) return {};
      out.set.orWith(c.set);
      out.exact = out.exact && c.exact;
    }
    return out;
  }

  // A logical expression that is itself a tag's key: its true entries.
  Part logicalTag(const Node& n) {
    if (n.type != ValueType::kLogical) return {};
    std::string text = expr::canonicalText(n);
    for (auto& c : candidates_)
      if (c.canonical == text && c.order->keyType == ValueType::kLogical)
        return range(*c.order, logicalKey(true), successor(logicalKey(true)));
    return {};
  }

  // Finds a tag whose key is the expression, or starts with it as the first
  // operand of a chain of "+" joins; *width is how many key bytes it fills.
  Order* keyFor(const Node& lhs, uint32_t* width) {
    std::string text = expr::canonicalText(lhs);
    // Values whose width varies from record to record do not line up with
    // key bytes; memo text has no fixed width at all.
    if (lhs.fromMemo || text.find("TRIM(") != std::string::npos ||
        text.find("IIF(") != std::string::npos)
      return nullptr;
    for (auto& c : candidates_) {
      if (c.order->keyType != lhs.type) continue;
      if (c.canonical == text) {
        *width = c.order->keyLength;
        return c.order;
      }
      if (lhs.type != ValueType::kCharacter) continue;
      for (const Node* k = c.order->key->root();
           k->kind == Kind::kArith && k->op == Op::kAdd && k->type == ValueType::kCharacter;) {
        k = k->args[0].get();
        if (expr::canonicalText(*k) == text && k->width == lhs.width) {
          *width = k->width;
          return c.order;
        }
      }
    }
    return nullptr;
  }

  Part compare(const Node& n) {
    const Node& lhs = *n.args[0];
    const Node& rhs = *n.args[1];
    if (!rhs.constant || lhs.constant) return {};
    switch (n.op) {
      case Op::kEq: case Op::kExactEq: case Op::kNe: case Op::kLt: case Op::kLe:
      case Op::kGt: case Op::kGe: break;
      default: return {};
    }
    uint32_t width = 0;
    Order* o = keyFor(lhs, &width);
    if (!o) return {};
    EvalContext none{};
    none.exact = exact_;
    std::string target;
    if (lhs.type == ValueType::kCharacter) {
      std::string b(expr::evalText(rhs, none));
      if (n.op == Op::kExactEq) {
        if (b.size() != width) return whole(false);
        return range(*o, b, successor(b));
      }
      if (b.size() > width) return {};
      target = b;
      if (exact_) target.resize(width, ' ');
    } else if (lhs.type == ValueType::kNumeric) {
      double v = expr::evalNumber(rhs, none);
      if (v != v) return {};
      target = numericKey(v);
    } else if (lhs.type == ValueType::kDate) {
      target = dateKey(expr::evalDate(rhs, none));
    } else {
      return {};
    }
    const std::string after = successor(target);
    switch (n.op) {
      case Op::kEq:
      case Op::kExactEq: return range(*o, target, after);
      case Op::kNe: {
        Part p = range(*o, target, after);
        if (p.known) p.set.invert();
        return p;
      }
      case Op::kLt: return range(*o, "", target);
      case Op::kLe: return range(*o, "", after);
      case Op::kGt: return after.empty() ? whole(false) : range(*o, after, "");
      case Op::kGe: return range(*o, target, "");
      default: return {};
    }
  }

  // Records with keys from lo (inclusive) up to hi (exclusive, compared over
  // hi's length; empty = no upper bound).
  Part range(Order& o, const std::string& lo, const std::string& hi) {
    Part p;
    p.set = Bitmap(count_);
    IndexCursor c(o.tag);
    Status s = lo.empty() ? c.first() : c.seekPrefix(lo);
    for (; s && c.valid(); s = c.next()) {
      std::string_view k = c.key();
      if (!hi.empty() && k.substr(0, hi.size()) >= hi) break;
      p.set.set(c.recno());
    }
    if (!s) {
      error_ = s;
      return {};
    }
    p.known = true;
    p.exact = true;
    return p;
  }

  uint32_t count_;
  bool exact_;
  std::vector<Candidate> candidates_;
  Status error_;
};

}  // namespace

Status planQuery(const Expression* query, bool hideDeleted, bool exact, OrderSet& orders,
                 uint32_t recordCount, QueryPlan* out) {
  *out = QueryPlan{};
  Planner planner(orders, recordCount, exact);
  Part p = query ? planner.plan(*query->root()) : planner.whole(true);
  if (!planner.error()) return planner.error();
  if (hideDeleted) {
    Part d = planner.deletedRecords();
    if (!planner.error()) return planner.error();
    if (d.known) {
      if (!p.known) {
        p = planner.whole(true);
        p.exact = false;
      }
      p.set.andNot(d.set);
    } else {
      p.exact = false;
    }
  }
  if (!p.known) return Status::ok();
  out->usable = true;
  out->exact = p.exact;
  out->set = std::move(p.set);
  return Status::ok();
}

}  // namespace xbase
