// Compiles arbitrary bytes as an expression against an address-file layout
// and evaluates whatever compiles on a typical record and on a junk one.
// Besides crashes it checks that character values stay within width() and
// that the canonical text compiles back to the same expression.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/expr.h"
#include "xbase/expr_ast.h"

namespace {

using xbase::FieldDef;
using xbase::FieldList;
using xbase::FieldType;

// Every memo read appends the same text whatever the field holds, so a memo-sourced value's length
// is not tied to the expression's width; the width check below skips expressions whose root comes
// from a memo.
class FixedMemo : public xbase::MemoSource {
 public:
  xbase::Status readMemo(int, const uint8_t*, std::string* out) override {
    out->append("Call after 6 pm; gate code 1234. \xE9t\xE9 ");
    return xbase::Status::ok();
  }
};

// Offsets start at 1, leaving byte 0 of each record for the deletion flag; the fields then follow
// back to back, e.g. LNAME at 1, FNAME at 31, STATE at 61, ZIP at 81, AMOUNT at 137, MEMO at 157.
FieldList makeFields() {
  struct FieldShape {
    const char* name;
    FieldType type;
    uint16_t length;
    uint8_t decimals;
  };
  static constexpr FieldShape kFieldShapes[] = {
      {"LNAME", FieldType::kCharacter, 30, 0}, {"FNAME", FieldType::kCharacter, 30, 0},
      {"STATE", FieldType::kCharacter, 20, 0}, {"ZIP", FieldType::kCharacter, 10, 0},
      {"CODES", FieldType::kCharacter, 30, 0}, {"ISDEL", FieldType::kLogical, 1, 0},
      {"DATE", FieldType::kCharacter, 15, 0},  {"AMOUNT", FieldType::kNumeric, 10, 2},
      {"BORN", FieldType::kDate, 8, 0},        {"MEMO", FieldType::kMemo, 10, 0},
  };
  FieldList fields;
  uint32_t offset = 1;
  for (const FieldShape& s : kFieldShapes) {
    FieldDef f;
    f.name = s.name;
    f.type = s.type;
    f.length = s.length;
    f.decimals = s.decimals;
    f.offset = offset;
    offset += s.length;
    fields.push_back(f);
  }
  return fields;
}

// A blank record as long as the last field's end, here 157 + 10 = 167 bytes.
std::string recordLength(const FieldList& fields) {
  const FieldDef& last = fields.back();
  return std::string(last.offset + last.length, ' ');
}

std::string typicalRecord(const FieldList& fields) {
  std::string r = recordLength(fields);
  // Writes v at the field's start, or flush right when right is set: "-1234.50" (8 bytes) in
  // AMOUNT (offset 137, length 10) lands at 139; v must not be longer than the field.
  auto put = [&](int i, std::string_view v, bool right = false) {
    const FieldDef& f = fields[i];
    r.replace(f.offset + (right ? f.length - v.size() : 0), v.size(), v);
  };
  put(0, "M\xFCller");
  put(1, "Zo\xEB");
  put(2, "NY");
  put(3, "10027");
  put(4, "ABC X");
  put(5, "F");
  put(6, "2024-01-31");
  put(7, "-1234.50", true);
  put(8, "19800229");
  put(9, "12", true);
  return r;
}

std::string junkRecord(const FieldList& fields) {
  std::string r = recordLength(fields);
  // Each byte becomes i * 37 + 11 truncated to a char, so every field holds arbitrary bytes, not
  // values of its type.
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<char>(i * 37 + 11);
  r[0] = '*';
  return r;
}

// Traps so the fuzzer keeps the input as a crash.
void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FieldList fields = makeFields();
  static const std::string records[] = {typicalRecord(fields), junkRecord(fields)};
  static FixedMemo memo;
  const xbase::CodePage& cp = xbase::CodePage::windows1252();

  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<xbase::Expression> e;
  xbase::Status s = xbase::Expression::compile(text, fields, cp, &e);
  if (!s) {
    // Only syntax and encoding errors count as an acceptable refusal.
    check(s.code() == xbase::Code::kSyntax || s.code() == xbase::Code::kEncoding);
    return 0;
  }

  bool exact = false;
  for (const std::string& record : records) {
    xbase::EvalContext ctx;
    ctx.record = reinterpret_cast<const uint8_t*>(record.data());
    ctx.recno = 3;
    ctx.exact = exact;
    ctx.memo = &memo;
    // Alternates so the typical record is evaluated with exact off and the junk record with exact
    // on.
    exact = !exact;
    std::string_view v = e->evalText(ctx);
    if (e->type() == xbase::ValueType::kCharacter && !e->root()->fromMemo)
      check(v.size() <= e->width());
    // Every evaluator runs whatever the expression's type; their results are ignored and only
    // crashes matter.
    e->evalNumber(ctx);
    e->evalLogical(ctx);
    e->evalDate(ctx);
  }

  std::string canonical = e->canonicalText();
  // Over-long canonical texts are skipped rather than compiled again.
  if (canonical.size() > xbase::Expression::kMaxTextLength) return 0;
  std::unique_ptr<xbase::Expression> again;
  s = xbase::Expression::compile(canonical, fields, cp, &again);
  // Parentheses the canonical text adds around a ! operand can push a
  // tree at the nesting limit over it; anything else must compile.
  if (!s) {
    check(s.message().find("nested more than") != std::string::npos);
    return 0;
  }
  // Compiling the canonical text must reproduce the same text, type and width.
  check(again->canonicalText() == canonical);
  check(again->type() == e->type());
  check(again->width() == e->width());
  return 0;
}
