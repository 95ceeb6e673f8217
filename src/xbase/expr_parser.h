// Turns expression text into a typed tree. Precedence, tightest first:
// unary - + (and ! in an operand), ^, * / %, + -, comparisons and $, NOT, AND, OR.
#pragma once

#include <memory>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/expr_ast.h"
#include "xbase/field.h"
#include "xbase/status.h"

namespace xbase::expr {

// Parses and type-checks text. Character literals are converted to cp.
// Errors are kSyntax (or kEncoding for a literal) naming the position.
Status parse(std::string_view text, const FieldList& fields, const CodePage& cp,
             std::unique_ptr<Node>* out);

}  // namespace xbase::expr
