// Evaluation of a typed tree. Nothing here allocates once the node buffers
// have their compile-time capacity (memo text aside), and nothing reads
// outside the fields' bytes whatever they hold.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "xbase/expr_ast.h"
#include "xbase/expr_value.h"

namespace xbase::expr {

namespace {

// The caller must already have checked that ctx.record is not null, as fieldText, fieldNumber and
// fieldDate do.
std::string_view bytesOf(const Node& n, const EvalContext& ctx) {
  return std::string_view(reinterpret_cast<const char*>(ctx.record) + n.offset, n.length);
}

// Reads the lowest byte first, whatever the host's byte order: bytes 01 02 00 00 give 0x0201 =
// 513.
uint64_t littleEndian(const uint8_t* p, int size) {
  uint64_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The node's own buffer resized to len (within its capacity, so no allocation).
char* output(const Node& n, size_t len) {
  // Stays within the capacity reserveBuffers gave. Only memo-derived values longer than width make
  // resize allocate.
  n.scratch.resize(len);
  return n.scratch.data();
}

// memcpy that accepts the null data() of an empty view.
void copy(char* to, std::string_view from) {
  // memcpy with a null pointer is undefined even for zero bytes, hence the check.
  if (!from.empty()) std::memcpy(to, from.data(), from.size());
}

std::string_view trimRight(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}

std::string_view trimLeft(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size() && s[begin] == ' ') ++begin;
  return s.substr(begin);
}

// Zero or negative counts give 0, and large ones are capped: clampCount(-3, 10) is 0 and
// clampCount(25, 10) is 10.
size_t clampCount(double v, size_t max) {
  int64_t c = toCount(v);
  return c <= 0 ? 0 : std::min(static_cast<size_t>(c), max);
}

// Offset of needle in hay at or after from; npos when absent or needle is empty.
size_t findText(std::string_view hay, std::string_view needle, size_t from = 0) {
  // An empty needle is never found, which is why "" $ X is false and AT("", X) is 0.
  if (needle.empty() || needle.size() > hay.size()) return std::string_view::npos;
  const char* base = hay.data();
  const char* p = base + from;
  // last is the final start where the needle still fits. memchr finds candidate first bytes and
  // memcmp checks the rest. For a hay of 5 bytes and a needle of 2, last is base+3.
  const char* last = base + hay.size() - needle.size();
  while (p <= last) {
    p = static_cast<const char*>(std::memchr(p, needle[0], last - p + 1));
    if (!p) break;
    if (std::memcmp(p + 1, needle.data() + 1, needle.size() - 1) == 0) return p - base;
    ++p;
  }
  return std::string_view::npos;
}

std::string_view fieldText(const Node& n, const EvalContext& ctx) {
  if (n.fieldType == FieldType::kMemo) {
    // readMemo appends, so the buffer is emptied first. A missing MemoSource or record, or a
    // failed read, leaves the empty string.
    n.scratch.clear();
    if (ctx.memo && ctx.record && !ctx.memo->readMemo(n.field, ctx.record, &n.scratch))
      n.scratch.clear();
    return n.scratch;
  }
  if (!ctx.record) {
    // The blanks are rewritten only when the buffer's size has changed.
    if (n.scratch.size() != n.length) n.scratch.assign(n.length, ' ');
    return n.scratch;
  }
  // With a record, the value is a view straight into the record's bytes, with no copy.
  return bytesOf(n, ctx);
}

double fieldNumber(const Node& n, const EvalContext& ctx) {
  if (!ctx.record) return 0;
  const uint8_t* p = ctx.record + n.offset;
  switch (n.fieldType) {
    case FieldType::kInteger:
      // Four bytes in two's complement: FF FF FF FF reads as -1.
      return static_cast<int32_t>(static_cast<uint32_t>(littleEndian(p, 4)));
    case FieldType::kDouble: {
      uint64_t bits = littleEndian(p, 8);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    case FieldType::kCurrency:
      // Currency is an 8-byte signed integer scaled by 10000, so a stored 123450 reads as 12.345.
      return static_cast<double>(static_cast<int64_t>(littleEndian(p, 8))) / 10000.0;
    default:
      return parseNumber(bytesOf(n, ctx));
  }
}

int32_t fieldDate(const Node& n, const EvalContext& ctx) {
  if (!ctx.record) return 0;
  if (n.fieldType == FieldType::kDateTime) {
    auto jd = static_cast<int32_t>(static_cast<uint32_t>(littleEndian(ctx.record + n.offset, 4)));
    // The first four bytes hold the Julian day. A day outside kMinJulian..kMaxJulian reads as the
    // empty date 0.
    return jd >= kMinJulian && jd <= kMaxJulian ? jd : 0;
  }
  return parseDtos(bytesOf(n, ctx));
}

// + joins; - joins with the left side's trailing blanks moved to the end.
std::string_view joinText(const Node& n, const EvalContext& ctx) {
  // Both operands are evaluated before this node's buffer is written; their views point at their
  // own nodes' buffers or the record.
  std::string_view a = evalText(*n.args[0], ctx);
  std::string_view b = evalText(*n.args[1], ctx);
  char* out = output(n, a.size() + b.size());
  // For -, "ab  " - "cd" keeps 2 bytes, giving "abcd" followed by the two blanks. The result is
  // always a.size() + b.size() long.
  size_t keep = n.op == Op::kSub ? trimRight(a).size() : a.size();
  copy(out, a.substr(0, keep));
  copy(out + keep, b);
  std::memset(out + keep + b.size(), ' ', a.size() - keep);
  return n.scratch;
}

std::string_view pad(const Node& n, const EvalContext& ctx) {
  std::string_view s = evalText(*n.args[0], ctx);
  // The length is capped at the node's width; a negative length gives the empty string.
  size_t len = clampCount(evalNumber(*n.args[1], ctx), n.width);
  char fill = ' ';
  if (n.args.size() > 2) {
    std::string_view f = evalText(*n.args[2], ctx);
    // Only the first byte of the fill text is used, and an empty fill keeps the blank.
    if (!f.empty()) fill = f[0];
  }
  char* out = output(n, len);
  // Text longer than the target keeps its start and loses its end, for every PAD function.
  s = s.substr(0, len);
  size_t before = 0;
  if (n.func == Func::kPadL) before = len - s.size();
  // PADC puts the odd extra fill byte on the right: "ab" padded to 5 gives " ab  ".
  if (n.func == Func::kPadC) before = (len - s.size()) / 2;
  std::memset(out, fill, before);
  copy(out + before, s);
  std::memset(out + before + s.size(), fill, len - before - s.size());
  return n.scratch;
}

std::string_view replicate(const Node& n, const EvalContext& ctx) {
  std::string_view s = evalText(*n.args[0], ctx);
  size_t count = clampCount(evalNumber(*n.args[1], ctx), Expression::kMaxWidth);
  // Memo-derived text may exceed the node's width, so its cap is kMaxWidth instead.
  size_t cap = n.fromMemo ? Expression::kMaxWidth : n.width;
  size_t len =
      s.empty() ? 0 : static_cast<size_t>(std::min<uint64_t>(uint64_t{s.size()} * count, cap));
  char* out = output(n, len);
  // Each pass copies s whole, or the remainder of it on the last pass: "ab" to length 5 gives
  // "ababa".
  for (size_t done = 0; done < len; done += s.size()) copy(out + done, s.substr(0, len - done));
  return n.scratch;
}

std::string_view callText(const Node& n, const EvalContext& ctx) {
  switch (n.func) {
    case Func::kUpper:
    case Func::kLower: {
      std::string_view s = evalText(*n.args[0], ctx);
      char* out = output(n, s.size());
      // Each byte goes through the code page's 256-entry case table.
      const uint8_t* table = n.caseTable;
      for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<uint8_t>(s[i])]);
      return n.scratch;
    }
    case Func::kLtrim:
      // The trims remove only blanks, not tabs, and return views into the operand's value.
      return trimLeft(evalText(*n.args[0], ctx));
    case Func::kRtrim:
    case Func::kTrim:
      return trimRight(evalText(*n.args[0], ctx));
    case Func::kAllTrim:
      return trimLeft(trimRight(evalText(*n.args[0], ctx)));
    case Func::kLeft: {
      std::string_view s = evalText(*n.args[0], ctx);
      return s.substr(0, clampCount(evalNumber(*n.args[1], ctx), s.size()));
    }
    case Func::kRight: {
      std::string_view s = evalText(*n.args[0], ctx);
      // The count is capped at the text's length, so RIGHT("abc", 5) gives "abc".
      return s.substr(s.size() - clampCount(evalNumber(*n.args[1], ctx), s.size()));
    }
    case Func::kSubstr: {
      std::string_view s = evalText(*n.args[0], ctx);
      // The start is 1-based. Zero or negative is treated as 1, and anything past the end gives
      // the empty string: SUBSTR("abc", 2, 5) gives "bc".
      size_t start = std::max<size_t>(clampCount(evalNumber(*n.args[1], ctx), s.size() + 1), 1);
      s = s.substr(std::min(start - 1, s.size()));
      if (n.args.size() > 2) s = s.substr(0, clampCount(evalNumber(*n.args[2], ctx), s.size()));
      return s;
    }
    case Func::kStr: {
      double v = evalNumber(*n.args[0], ctx);
      // Without the optional arguments STR is 10 wide with 0 decimals.
      size_t len = n.args.size() > 1 ? clampCount(evalNumber(*n.args[1], ctx), n.width) : 10;
      int dec = n.args.size() > 2 ? static_cast<int>(toCount(evalNumber(*n.args[2], ctx))) : 0;
      formatStr(v, static_cast<int>(len), dec, output(n, len));
      return n.scratch;
    }
    case Func::kSpace: {
      size_t len = clampCount(evalNumber(*n.args[0], ctx), n.width);
      std::memset(output(n, len), ' ', len);
      return n.scratch;
    }
    case Func::kPadL:
    case Func::kPadR:
    case Func::kPadC:
      return pad(n, ctx);
    case Func::kReplicate:
      return replicate(n, ctx);
    case Func::kDtos:
      formatDtos(evalDate(*n.args[0], ctx), output(n, 8));
      return n.scratch;
    case Func::kChr:
      *output(n, 1) = static_cast<char>(clampCount(evalNumber(*n.args[0], ctx), 255));
      return n.scratch;
    case Func::kIif:
      // Only the chosen branch is evaluated.
      return evalLogical(*n.args[0], ctx) ? evalText(*n.args[1], ctx) : evalText(*n.args[2], ctx);
    default:
      return {};
  }
}

double modulo(double a, double b) {
  // A zero divisor gives 0, as division does.
  if (b == 0) return 0;
  double r = std::fmod(a, b);
  // xBase gives the remainder the divisor's sign: -7 % 3 is 2.
  if (r != 0 && (r < 0) != (b < 0)) r += b;
  return r;
}

double arithNumber(const Node& n, const EvalContext& ctx) {
  // Date minus date is the only arithmetic on dates that yields a number: a count of days.
  if (n.args[0]->type == ValueType::kDate)
    return evalDate(*n.args[0], ctx) - static_cast<double>(evalDate(*n.args[1], ctx));
  double a = evalNumber(*n.args[0], ctx);
  double b = evalNumber(*n.args[1], ctx);
  switch (n.op) {
    case Op::kAdd:
      return a + b;
    case Op::kSub:
      return a - b;
    case Op::kMul:
      return a * b;
    case Op::kDiv:
      // Division by zero gives 0 rather than an infinity.
      return b == 0 ? 0 : a / b;
    case Op::kMod:
      return modulo(a, b);
    case Op::kPow:
      return std::pow(a, b);
    default:
      return 0;
  }
}

double callNumber(const Node& n, const EvalContext& ctx) {
  switch (n.func) {
    case Func::kVal:
      return parseNumber(evalText(*n.args[0], ctx));
    case Func::kLen:
      return static_cast<double>(evalText(*n.args[0], ctx).size());
    case Func::kRecno:
      return ctx.recno;
    case Func::kAbs:
      return std::fabs(evalNumber(*n.args[0], ctx));
    case Func::kInt:
      return std::trunc(evalNumber(*n.args[0], ctx));
    case Func::kRound: {
      double v = evalNumber(*n.args[0], ctx);
      return roundDecimal(v, static_cast<int>(toCount(evalNumber(*n.args[1], ctx))));
    }
    case Func::kMod:
      return modulo(evalNumber(*n.args[0], ctx), evalNumber(*n.args[1], ctx));
    case Func::kAsc: {
      std::string_view s = evalText(*n.args[0], ctx);
      // The byte is read unsigned, so codes 128 to 255 stay positive.
      return s.empty() ? 0 : static_cast<uint8_t>(s[0]);
    }
    case Func::kAt: {
      std::string_view needle = evalText(*n.args[0], ctx);
      std::string_view hay = evalText(*n.args[1], ctx);
      // The third argument picks the nth occurrence. The search resumes one byte after each hit,
      // so overlaps count: AT("aa", "aaa", 2) is 2. A count of zero or less skips the loop and
      // gives 0.
      int64_t nth = n.args.size() > 2 ? toCount(evalNumber(*n.args[2], ctx)) : 1;
      size_t at = std::string_view::npos;
      for (size_t from = 0; nth > 0; --nth, from = at + 1) {
        at = findText(hay, needle, from);
        if (at == std::string_view::npos) return 0;
      }
      // The offset is made 1-based, so a match at the start gives 1.
      return at == std::string_view::npos ? 0 : static_cast<double>(at + 1);
    }
    case Func::kYear:
    case Func::kMonth:
    case Func::kDay: {
      int32_t jd = evalDate(*n.args[0], ctx);
      // Days outside kMinJulian..kMaxJulian give 0 for YEAR, MONTH and DAY.
      if (jd < kMinJulian || jd > kMaxJulian) return 0;
      int y, m, d;
      ymdFromJulian(jd, &y, &m, &d);
      return n.func == Func::kYear ? y : n.func == Func::kMonth ? m : d;
    }
    case Func::kIif:
      return evalLogical(*n.args[0], ctx) ? evalNumber(*n.args[1], ctx)
                                          : evalNumber(*n.args[2], ctx);
    default:
      return 0;
  }
}

bool isEmptyText(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

bool empty(const Node& arg, const EvalContext& ctx) {
  switch (arg.type) {
    case ValueType::kCharacter:
      return isEmptyText(evalText(arg, ctx));
    case ValueType::kNumeric:
      return evalNumber(arg, ctx) == 0;
    case ValueType::kDate:
      return evalDate(arg, ctx) == 0;
    case ValueType::kLogical:
      // EMPTY of a logical is true for .F.
      return !evalLogical(arg, ctx);
  }
  return true;
}

bool orderResult(Op op, int c) {
  switch (op) {
    case Op::kEq:
    case Op::kExactEq:
      return c == 0;
    case Op::kNe:
      return c != 0;
    case Op::kLt:
      return c < 0;
    case Op::kLe:
      return c <= 0;
    case Op::kGt:
      return c > 0;
    case Op::kGe:
      return c >= 0;
    default:
      return false;
  }
}

template <typename T>
int threeWay(T a, T b) {
  // Uses only <, so it works for doubles and Julian day numbers alike.
  return a < b ? -1 : b < a ? 1 : 0;
}

bool compare(const Node& n, const EvalContext& ctx) {
  const Node& l = *n.args[0];
  const Node& r = *n.args[1];
  switch (l.type) {
    case ValueType::kCharacter: {
      std::string_view a = evalText(l, ctx);
      std::string_view b = evalText(r, ctx);
      // The left side is searched for in the right: "mi" $ "Smith" is true.
      if (n.op == Op::kContains) return findText(b, a) != std::string_view::npos;
      // == compares every byte, so trailing blanks and length count.
      if (n.op == Op::kExactEq) return a == b;
      return orderResult(n.op, compareText(a, b, ctx.exact));
    }
    case ValueType::kNumeric: {
      double a = evalNumber(l, ctx);
      double b = evalNumber(r, ctx);
      // A NaN on either side makes every comparison false except <>, which is true.
      if (std::isnan(a) || std::isnan(b)) return n.op == Op::kNe;
      return orderResult(n.op, threeWay(a, b));
    }
    case ValueType::kDate:
      return orderResult(n.op, threeWay(evalDate(l, ctx), evalDate(r, ctx)));
    case ValueType::kLogical:
      // Only whether the two sides agree is turned into the three-way result: 0 when they agree, 1
      // when they differ.
      return orderResult(n.op, evalLogical(l, ctx) == evalLogical(r, ctx) ? 0 : 1);
  }
  return false;
}

}  // namespace

std::string_view evalText(const Node& n, const EvalContext& ctx) {
  // Any node that is not character-valued gives the empty view, as the header describes.
  if (n.type != ValueType::kCharacter) return {};
  switch (n.kind) {
    case Kind::kLiteral:
      return n.text;
    case Kind::kField:
      return fieldText(n, ctx);
    case Kind::kArith:
      return joinText(n, ctx);
    case Kind::kCall:
      return callText(n, ctx);
    default:
      return {};
  }
}

double evalNumber(const Node& n, const EvalContext& ctx) {
  if (n.type != ValueType::kNumeric) return 0;
  switch (n.kind) {
    case Kind::kLiteral:
      return n.number;
    case Kind::kField:
      return fieldNumber(n, ctx);
    case Kind::kNegate:
      return -evalNumber(*n.args[0], ctx);
    case Kind::kArith:
      return arithNumber(n, ctx);
    case Kind::kCall:
      return callNumber(n, ctx);
    default:
      return 0;
  }
}

int32_t evalDate(const Node& n, const EvalContext& ctx) {
  if (n.type != ValueType::kDate) return 0;
  switch (n.kind) {
    case Kind::kLiteral:
      return n.date;
    case Kind::kField:
      return fieldDate(n, ctx);
    case Kind::kArith: {
      // The date may stand on either side of the operator, so 10 + D is evaluated as D + 10.
      bool dateFirst = n.args[0]->type == ValueType::kDate;
      int32_t d = evalDate(*n.args[dateFirst ? 0 : 1], ctx);
      double days = evalNumber(*n.args[dateFirst ? 1 : 0], ctx);
      return addDays(d, n.op == Op::kSub ? -days : days);
    }
    case Kind::kCall:
      if (n.func == Func::kCtod) return parseCtod(evalText(*n.args[0], ctx));
      if (n.func == Func::kIif)
        return evalLogical(*n.args[0], ctx) ? evalDate(*n.args[1], ctx) : evalDate(*n.args[2], ctx);
      return 0;
    default:
      return 0;
  }
}

bool evalLogical(const Node& n, const EvalContext& ctx) {
  // Compiled trees use the direct evaluator attachEvaluators set. A tree straight from parse() has
  // none and is walked here instead.
  return n.direct ? n.direct(n, ctx) : evalLogicalTree(n, ctx);
}

bool evalLogicalTree(const Node& n, const EvalContext& ctx) {
  if (n.type != ValueType::kLogical) return false;
  switch (n.kind) {
    case Kind::kLiteral:
      return n.logical;
    case Kind::kField: {
      // A zero-length field reads as false. Otherwise only a first byte of T, t, Y or y is true,
      // and a blank is false.
      if (!ctx.record || n.length == 0) return false;
      char c = static_cast<char>(ctx.record[n.offset]);
      return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
    case Kind::kNot:
      return !evalLogical(*n.args[0], ctx);
    case Kind::kAnd:
      // Operands are tried in argument order, stopping at the first that decides the result. The
      // direct evaluators may try them in a different order.
      for (const auto& a : n.args)
        if (!evalLogical(*a, ctx)) return false;
      return true;
    case Kind::kOr:
      for (const auto& a : n.args)
        if (evalLogical(*a, ctx)) return true;
      return false;
    case Kind::kCompare:
      return compare(n, ctx);
    case Kind::kCall:
      switch (n.func) {
        case Func::kDeleted:
          // Byte 0 of the record is the deletion flag; '*' marks a deleted record.
          return ctx.record && ctx.record[0] == '*';
        case Func::kEmpty:
          return empty(*n.args[0], ctx);
        case Func::kIif:
          return evalLogical(*n.args[0], ctx) ? evalLogical(*n.args[1], ctx)
                                              : evalLogical(*n.args[2], ctx);
        default:
          return false;
      }
    default:
      return false;
  }
}

}  // namespace xbase::expr
