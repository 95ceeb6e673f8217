// Splits expression text into tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/status.h"

namespace xbase::expr {

enum class Tok : uint8_t {
  kEnd,
  kName,  // field or function name
  kNumber,
  kString,   // "..." '...' [...]
  kLogical,  // .T. .F. .Y. .N.
  kDate,     // {^YYYY-MM-DD} or {}
  kLParen,
  kRParen,
  kComma,
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPercent,
  kPower,    // ^ **
  kEq,       // =
  kExactEq,  // ==
  kNe,       // <> # !=
  kLt,
  kLe,
  kGt,
  kGe,
  kDollar,
  kNot,  // ! .NOT. NOT
  kAnd,  // .AND. AND
  kOr,   // .OR. OR
};

struct Token {
  Tok kind = Tok::kEnd;
  uint32_t offset = 0;    // byte offset in the source
  std::string_view text;  // as written; for kString the bytes between the quotes
  double number = 0;
  bool logical = false;
  int32_t date = 0;
};

// The tokens of src, ending with a kEnd token. Errors are kSyntax naming the position.
Status tokenize(std::string_view src, std::vector<Token>* out);

// 1-based character (not byte) position of a byte offset in UTF-8 text.
uint32_t charPosition(std::string_view src, uint32_t offset);

// " at position N" for a byte offset, the suffix of every error message.
std::string atPosition(std::string_view src, uint32_t offset);

}  // namespace xbase::expr
