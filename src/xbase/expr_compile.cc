// Expression: compiling text into a tree with its buffers, and the entry points
// that evaluate it.
#include "xbase/expr.h"

#include <utility>

#include "xbase/expr_ast.h"
#include "xbase/expr_parser.h"

namespace xbase {

using expr::Func;
using expr::Kind;
using expr::Node;

// Holds the text as given and the tree; each node owns its own buffer, so destroying Impl frees
// them all.
struct Expression::Impl {
  std::string text;
  std::unique_ptr<Node> root;
};

namespace {

// Bytes of output buffer a node needs: the text it builds, or for a
// character field the blanks it reads as without a record.
size_t bufferSize(const Node& n) {
  // Only character-valued nodes build text; numbers, dates and logicals are returned by value.
  if (n.type != ValueType::kCharacter) return 0;
  switch (n.kind) {
    case Kind::kField:
    case Kind::kArith:
      // A join writes both sides into its own buffer. Trims, LEFT, RIGHT, SUBSTR and IIF return
      // views into their operands and need none.
      return n.width;
    case Kind::kCall:
      switch (n.func) {
        case Func::kUpper:
        case Func::kLower:
        case Func::kStr:
        case Func::kSpace:
        case Func::kReplicate:
        case Func::kPadL:
        case Func::kPadR:
        case Func::kPadC:
        case Func::kDtos:
        case Func::kChr:
          return n.width;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// Sums the buffer sizes over the whole tree. compile checks the sum against kMaxBuffers before
// reserving anything, so an oversized expression fails instead of allocating.
size_t totalBuffers(const Node& n) {
  size_t total = bufferSize(n);
  for (const auto& a : n.args) total += totalBuffers(*a);
  return total;
}

// Gives every buffer its capacity now so that evaluation does not allocate.
void reserveBuffers(const Node& n) {
  size_t size = bufferSize(n);
  // A character field's buffer holds blanks of the field's length, which fieldText returns when
  // the context has no record. Other nodes only get capacity, at size 0.
  if (n.kind == Kind::kField && n.fieldType == FieldType::kCharacter)
    n.scratch.assign(n.length, ' ');
  else if (size > 0)
    n.scratch.reserve(size);
  for (const auto& a : n.args) reserveBuffers(*a);
}

}  // namespace

Status Expression::compile(std::string_view text, const FieldList& fields, const CodePage& cp,
                           std::unique_ptr<Expression>* out) {
  auto impl = std::make_unique<Impl>();
  Status s = expr::parse(text, fields, cp, &impl->root);
  if (!s) return s;
  // The limit is reported as a kSyntax error at position 1 because it belongs to no single token.
  if (totalBuffers(*impl->root) > kMaxBuffers)
    return Status::syntax("Expression needs more than " + std::to_string(kMaxBuffers >> 20) +
                          " MiB of text buffers at position 1");
  reserveBuffers(*impl->root);
  expr::attachEvaluators(*impl->root);
  // The text is stored only once every step has succeeded. A failed compile leaves *out untouched.
  impl->text = std::string(text);
  *out = std::make_unique<Expression>(std::move(impl));
  return Status::ok();
}

Expression::Expression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Expression::~Expression() = default;

ValueType Expression::type() const {
  return impl_->root->type;
}
uint32_t Expression::width() const {
  return impl_->root->width;
}
const std::string& Expression::text() const {
  return impl_->text;
}
std::string Expression::canonicalText() const {
  return expr::canonicalText(*impl_->root);
}
const expr::Node* Expression::root() const {
  return impl_->root.get();
}

bool Expression::evalLogical(const EvalContext& ctx) const {
  const Node& root = *impl_->root;
  // A non-logical root has no direct evaluator, so evalLogical on it gives false, as a call of the
  // wrong type must.
  return root.direct ? root.direct(root, ctx) : false;
}
std::string_view Expression::evalText(const EvalContext& ctx) const {
  return expr::evalText(*impl_->root, ctx);
}
double Expression::evalNumber(const EvalContext& ctx) const {
  return expr::evalNumber(*impl_->root, ctx);
}
int32_t Expression::evalDate(const EvalContext& ctx) const {
  return expr::evalDate(*impl_->root, ctx);
}

}  // namespace xbase
