/*
 * Describes every function an expression may call and turns a parsed call into a typed node. The
 * parser resolves the written name with findFunction when a name is followed by "(", parses the
 * arguments, then passes the node to typeCall. typeCall checks the argument count and the
 * letter-coded types from the table, marks the call constant or not, picks the result type and
 * sets the width. For character results, sizeText evaluates constant count arguments early to
 * bound the width.
 */
#include "xbase/expr_functions.h"

#include <algorithm>
#include <string>

#include "xbase/expr_value.h"

namespace xbase::expr {

namespace {

// Each argTypes string is as long as maxArgs, which typeCall relies on when it indexes it by
// argument number; optional arguments are the trailing letters, as in AT with two or three.
constexpr FunctionInfo kFunctions[] = {
    {"ABS", Func::kAbs, 1, 1, "N", 'N'},
    {"ALLTRIM", Func::kAllTrim, 1, 1, "C", 'C'},
    {"ASC", Func::kAsc, 1, 1, "C", 'N'},
    {"AT", Func::kAt, 2, 3, "CCN", 'N'},
    {"CHR", Func::kChr, 1, 1, "N", 'C'},
    {"CTOD", Func::kCtod, 1, 1, "C", 'D'},
    {"DAY", Func::kDay, 1, 1, "D", 'N'},
    {"DELETED", Func::kDeleted, 0, 0, "", 'L'},
    {"DTOS", Func::kDtos, 1, 1, "D", 'C'},
    {"EMPTY", Func::kEmpty, 1, 1, "*", 'L'},
    {"IIF", Func::kIif, 3, 3, "L**", '2'},
    {"INT", Func::kInt, 1, 1, "N", 'N'},
    {"LEFT", Func::kLeft, 2, 2, "CN", 'C'},
    {"LEN", Func::kLen, 1, 1, "C", 'N'},
    {"LOWER", Func::kLower, 1, 1, "C", 'C'},
    {"LTRIM", Func::kLtrim, 1, 1, "C", 'C'},
    {"MOD", Func::kMod, 2, 2, "NN", 'N'},
    {"MONTH", Func::kMonth, 1, 1, "D", 'N'},
    {"PADC", Func::kPadC, 2, 3, "CNC", 'C'},
    {"PADL", Func::kPadL, 2, 3, "CNC", 'C'},
    {"PADR", Func::kPadR, 2, 3, "CNC", 'C'},
    {"RECNO", Func::kRecno, 0, 0, "", 'N'},
    {"REPLICATE", Func::kReplicate, 2, 2, "CN", 'C'},
    {"RIGHT", Func::kRight, 2, 2, "CN", 'C'},
    {"ROUND", Func::kRound, 2, 2, "NN", 'N'},
    {"RTRIM", Func::kRtrim, 1, 1, "C", 'C'},
    {"SPACE", Func::kSpace, 1, 1, "N", 'C'},
    {"STR", Func::kStr, 1, 3, "NNN", 'C'},
    {"SUBSTR", Func::kSubstr, 2, 3, "CNN", 'C'},
    {"TRIM", Func::kTrim, 1, 1, "C", 'C'},
    {"UPPER", Func::kUpper, 1, 1, "C", 'C'},
    {"VAL", Func::kVal, 1, 1, "C", 'N'},
    {"YEAR", Func::kYear, 1, 1, "D", 'N'},
};

// Abbreviations shorter than this never match, so "SUBS" finds SUBSTR but "SUB" finds nothing.
constexpr size_t kMinAbbreviation = 4;

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// True when name (any case) is a prefix of full.
bool startsFunction(std::string_view name, std::string_view full) {
  // Only ASCII letters in name are folded and full is compared as written, so the table's names
  // must be upper case.
  if (name.size() > full.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (upperAscii(name[i]) != full[i]) return false;
  return true;
}

ValueType typeOfLetter(char c) {
  switch (c) {
    case 'C':
      return ValueType::kCharacter;
    case 'N':
      return ValueType::kNumeric;
    case 'D':
      return ValueType::kDate;
    default:
      return ValueType::kLogical;
  }
}

std::string at(const Node& n) {
  return " at position " + std::to_string(n.position);
}

// The value of a constant numeric argument as a count in [0, kMaxWidth];
// false when the argument is missing or depends on the record.
bool constantCount(const Node& call, size_t i, uint32_t* out) {
  // Constant arguments read no record, so an empty context is enough; the count is clamped, so -3
  // becomes 0 and a huge count becomes kMaxWidth.
  if (i >= call.args.size() || !call.args[i]->constant) return false;
  int64_t v = toCount(evalNumber(*call.args[i], EvalContext{}));
  *out = static_cast<uint32_t>(std::clamp<int64_t>(v, 0, Expression::kMaxWidth));
  return true;
}

// Width and memo flag of a character call whose arguments are already checked.
void sizeText(Node* call) {
  const Node* text = call->args.empty() ? nullptr : call->args[0].get();
  // Only a character first argument gives a starting width; for STR, SPACE and IIF it starts at 0
  // and is set below.
  uint32_t w = text && text->type == ValueType::kCharacter ? text->width : 0;
  bool memo = text && text->type == ValueType::kCharacter && text->fromMemo;
  uint32_t k = 0;
  switch (call->func) {
    case Func::kUpper:
    case Func::kLower:
    case Func::kLtrim:
    case Func::kRtrim:
    case Func::kTrim:
    case Func::kAllTrim:
      // Trimming and case changes never lengthen text, so the input's width and memo flag stand.
      break;
    case Func::kLeft:
    case Func::kRight:
      // A constant count bounds even memo text.
      if (constantCount(*call, 1, &k)) {
        // A memo's width is only a placeholder, so a constant count replaces it; plain text keeps
        // the smaller, e.g. LEFT of a 20-byte field by 5 gives 5.
        w = memo ? k : std::min(w, k);
        memo = false;
      }
      break;
    case Func::kSubstr: {
      uint32_t start = 0;
      // A start of s drops s - 1 bytes, with start 0 counting as 1: a 20-byte field read from 5
      // leaves 16, and a start past the end leaves 0. Memo text skips this, as its width is not
      // real.
      if (!memo && constantCount(*call, 1, &start))
        w -= std::min(w, std::max<uint32_t>(start, 1) - 1);
      if (constantCount(*call, 2, &k)) {
        w = memo ? k : std::min(w, k);
        memo = false;
      }
      break;
    }
    case Func::kReplicate:
      if (constantCount(*call, 1, &k))
        w = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{w} * k, Expression::kMaxWidth));
      else
        w = Expression::kMaxWidth;
      break;
    case Func::kStr:
      // One argument gives width 10; a second argument sets the width when constant, otherwise the
      // widest allowed.
      w = call->args.size() < 2 ? 10 : constantCount(*call, 1, &k) ? k : Expression::kMaxWidth;
      memo = false;
      break;
    case Func::kSpace:
      w = constantCount(*call, 0, &k) ? k : Expression::kMaxWidth;
      memo = false;
      break;
    case Func::kPadL:
    case Func::kPadR:
    case Func::kPadC:
      w = constantCount(*call, 1, &k) ? k : Expression::kMaxWidth;
      memo = false;
      break;
    case Func::kDtos:
      w = 8;
      break;
    case Func::kChr:
      w = 1;
      break;
    case Func::kIif:
      // typeCall has already required three arguments, so both branches exist; the result is as
      // wide as the wider branch and memo-like if either is.
      w = std::max(call->args[1]->width, call->args[2]->width);
      memo = call->args[1]->fromMemo || call->args[2]->fromMemo;
      break;
    default:
      break;
  }
  call->width = w;
  call->fromMemo = memo;
}

}  // namespace

const char* typeName(ValueType type) {
  switch (type) {
    case ValueType::kCharacter:
      return "character";
    case ValueType::kNumeric:
      return "numeric";
    case ValueType::kLogical:
      return "logical";
    case ValueType::kDate:
      return "date";
  }
  return "unknown";
}

const FunctionInfo* findFunction(std::string_view name) {
  // A full name wins first, so names shorter than kMinAbbreviation, such as AT, still match
  // exactly.
  for (const FunctionInfo& f : kFunctions)
    if (name.size() == std::char_traits<char>::length(f.name) && startsFunction(name, f.name))
      return &f;
  if (name.size() < kMinAbbreviation) return nullptr;
  const FunctionInfo* match = nullptr;
  for (const FunctionInfo& f : kFunctions) {
    if (!startsFunction(name, f.name)) continue;
    // Two entries starting with the same abbreviation make it ambiguous, so neither is chosen.
    if (match) return nullptr;  // ambiguous
    match = &f;
  }
  return match;
}

Status typeCall(const FunctionInfo& info, Node* call) {
  size_t n = call->args.size();
  // e.g. LEFT with one argument gives "LEFT( takes 2 arguments, not 1" followed by the call's
  // position.
  if (n < info.minArgs || n > info.maxArgs) {
    std::string count = info.minArgs == info.maxArgs
                            ? std::to_string(info.minArgs)
                            : std::to_string(info.minArgs) + " to " + std::to_string(info.maxArgs);
    return Status::syntax(std::string(info.name) + "( takes " + count +
                          (info.maxArgs == 1 ? " argument" : " arguments") + ", not " +
                          std::to_string(n) + at(*call));
  }
  // DELETED and RECNO read the current record, so they are never constant; any other call is
  // constant only when every argument is.
  call->constant = call->func != Func::kDeleted && call->func != Func::kRecno;
  for (size_t i = 0; i < n; ++i) {
    const Node& arg = *call->args[i];
    call->constant = call->constant && arg.constant;
    char want = info.argTypes[i];
    if (want == '*' || arg.type == typeOfLetter(want)) continue;
    return Status::syntax(std::string(info.name) + "( needs a " + typeName(typeOfLetter(want)) +
                          " value as argument " + std::to_string(i + 1) + ", not a " +
                          typeName(arg.type) + " one" + at(arg));
  }
  // Only IIF uses '2': its two branches must share a type, which becomes the result, and the count
  // check above guarantees both exist.
  if (info.result == '2') {
    const Node& a = *call->args[1];
    const Node& b = *call->args[2];
    if (a.type != b.type)
      return Status::syntax(std::string(info.name) + "( needs arguments 2 and 3 of one type, not " +
                            typeName(a.type) + " and " + typeName(b.type) + at(b));
    call->type = a.type;
  } else {
    call->type = typeOfLetter(info.result);
  }
  switch (call->type) {
    case ValueType::kCharacter:
      sizeText(call);
      break;
    case ValueType::kLogical:
      call->width = 1;
      break;
    default:
      call->width = 8;
      break;
  }
  return Status::ok();
}

}  // namespace xbase::expr
