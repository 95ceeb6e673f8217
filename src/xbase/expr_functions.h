// The functions expressions may call: names, argument types, result types
// and the width of character results.
#pragma once

#include <cstdint>
#include <string_view>

#include "xbase/expr_ast.h"
#include "xbase/status.h"

namespace xbase::expr {

struct FunctionInfo {
  const char* name;
  Func func;
  uint8_t minArgs;
  uint8_t maxArgs;
  // One letter per argument: C character, N numeric, D date, L logical, * any.
  const char* argTypes;
  // The result: C, N, D, L, or 2 for "the type of argument 2" (IIF).
  char result;
};

// The function a name (any case) stands for: its full name or, as xBase
// allows, an abbreviation of at least four letters that only one function
// name starts with. nullptr when none.
const FunctionInfo* findFunction(std::string_view name);

// Checks the arguments of a call node (func, name and args set) and sets its
// type, width, fromMemo and constant. Errors are kSyntax naming the position
// of the offending argument.
Status typeCall(const FunctionInfo& info, Node* call);

const char* typeName(ValueType type);

}  // namespace xbase::expr
