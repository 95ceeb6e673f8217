/*
 * Tests the expression language: compiling text against a record's fields and a code page,
 * evaluating the result as text, number, logical or date, reporting syntax and type errors with a
 * position, and computing the fixed width a key would take. Record builds a field layout and one
 * record's bytes as a DBF stores them, FixedMemo answers memo reads, and render turns any value
 * into a string the cases compare. Later tests walk the parsed node tree, check that canonical
 * text compiles back to itself, push the compile limits, and compare each compiled expression with
 * expr::evalLogical over the parser's tree on random text and records.
 */
#include "xbase/expr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "xbase/codepage.h"
#include "xbase/expr_ast.h"
#include "xbase/expr_parser.h"
#include "xbase/expr_value.h"

namespace xbase {
namespace {

const CodePage& cp1252() {
  return CodePage::windows1252();
}

// A field layout and the bytes of one record in it, filled the way a DBF
// stores each type.
class Record {
 public:
  // The offset is the current byte count, so fields lie end to end after the deletion flag: a
  // first field of length 10 gets offset 1 and the next gets offset 11; each new field starts
  // blank.
  Record& add(const std::string& name, FieldType type, uint16_t length, uint8_t decimals = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    f.offset = static_cast<uint32_t>(bytes_.size());
    fields_.push_back(f);
    bytes_.resize(bytes_.size() + length, ' ');
    return *this;
  }

  // Text is UTF-8, stored in Windows-1252 and blank-padded; numbers go right-aligned;
  // L and D take the stored characters.
  Record& set(const std::string& name, const std::string& value) {
    const FieldDef& f = field(name);
    // Character values are encoded first, so the length check counts stored bytes: "Müller" is 6
    // bytes here, not 7.
    std::string stored = value;
    if (f.type == FieldType::kCharacter) {
      EXPECT_TRUE(cp1252().encode(value, &stored));
    }
    EXPECT_LE(stored.size(), f.length) << name;
    // An over-long value fails the EXPECT and is then cut to the field, so the replace never
    // reaches the next field.
    stored.resize(std::min<size_t>(stored.size(), f.length));
    std::string padded(f.length, ' ');
    bool right = f.type == FieldType::kNumeric || f.type == FieldType::kFloat;
    // Numbers are right-aligned: "123.45" in the 10-byte AMOUNT becomes four blanks followed by
    // the digits.
    padded.replace(right ? f.length - stored.size() : 0, stored.size(), stored);
    bytes_.replace(f.offset, f.length, padded);
    return *this;
  }

  // Binary Visual FoxPro values, little-endian.
  Record& setRaw(const std::string& name, uint64_t value) {
    const FieldDef& f = field(name);
    // Writes the low f.length bytes of value, least significant first; for a 4-byte field the
    // upper half is dropped.
    for (int i = 0; i < f.length; ++i) bytes_[f.offset + i] = static_cast<char>(value >> (8 * i));
    return *this;
  }

  // Byte 0 is the deletion flag: '*' marks the record deleted, a blank marks it live.
  void setDeleted(bool deleted) { bytes_[0] = deleted ? '*' : ' '; }

  const FieldList& fields() const { return fields_; }
  std::string& bytes() { return bytes_; }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }

 private:
  const FieldDef& field(const std::string& name) const {
    // For an unknown name the test fails and the first field is returned, so a chain of calls can
    // keep going.
    for (const FieldDef& f : fields_)
      if (f.name == name) return f;
    ADD_FAILURE() << "no field " << name;
    return fields_.front();
  }

  FieldList fields_;
  std::string bytes_ = " ";  // deletion flag
};

class FixedMemo : public MemoSource {
 public:
  explicit FixedMemo(std::string text) : text_(std::move(text)) {}
  // The field index and record pointer are ignored, so every memo field reads as the same text.
  Status readMemo(int, const uint8_t*, std::string* out) override {
    out->append(text_);
    return Status::ok();
  }

 private:
  std::string text_;
};

std::unique_ptr<Expression> compileOk(const std::string& text, const FieldList& fields) {
  std::unique_ptr<Expression> e;
  Status s = Expression::compile(text, fields, cp1252(), &e);
  // Status converts to bool; on failure the text and message are reported and the null result
  // makes callers skip the case.
  EXPECT_TRUE(s) << text << ": " << s.toString();
  return e;
}

std::string dtos(int32_t jd) {
  char d[8];
  // formatDtos fills exactly 8 characters with no terminator, hence the explicit length.
  expr::formatDtos(jd, d);
  return std::string(d, 8);
}

// The value as a test writes it: text as UTF-8, numbers with up to ten
// significant digits, .T./.F., dates as YYYYMMDD.
std::string render(const Expression& e, const EvalContext& ctx) {
  // The switch follows the compiled type; text is decoded back to UTF-8 so cases can be written
  // with accents.
  switch (e.type()) {
    case ValueType::kCharacter:
      return cp1252().decode(e.evalText(ctx));
    case ValueType::kNumeric: {
      char buf[64];
      // %.10g drops trailing zeros, so 246.9 prints as "246.9" and a whole number prints without a
      // decimal point.
      std::snprintf(buf, sizeof buf, "%.10g", e.evalNumber(ctx));
      return buf;
    }
    case ValueType::kLogical:
      return e.evalLogical(ctx) ? ".T." : ".F.";
    case ValueType::kDate:
      return dtos(e.evalDate(ctx));
  }
  // Reached only for a type value outside the four cases.
  return "?";
}

Record sampleRecord() {
  Record r;
  r.add("LNAME", FieldType::kCharacter, 10)
      .add("FNAME", FieldType::kCharacter, 8)
      .add("CITY", FieldType::kCharacter, 10)
      .add("CODES", FieldType::kCharacter, 6)
      .add("ISDEL", FieldType::kLogical, 1)
      .add("FLAG", FieldType::kLogical, 1)
      .add("AMOUNT", FieldType::kNumeric, 10, 2)
      .add("QTY", FieldType::kNumeric, 5)
      .add("BORN", FieldType::kDate, 8)
      .add("NODATE", FieldType::kDate, 8)
      .add("NOTES", FieldType::kMemo, 10);
  // QTY and NODATE are left blank, so they read as zero and the empty date; NOTES holds bytes of
  // its own, but its text comes from the MemoSource.
  r.set("LNAME", "Müller")
      .set("FNAME", "Zoë")
      .set("CITY", "Paris")
      .set("CODES", "abC")
      .set("ISDEL", "F")
      .set("FLAG", "y")
      .set("AMOUNT", "123.45")
      .set("BORN", "19800229")
      .set("NOTES", "1");
  return r;
}

struct EvalCase {
  const char* text;
  const char* expected;
  // When set, the case runs with SET EXACT on, which changes text = and ordering.
  bool exact = false;
};

// Worked examples from the cases: without exact, LNAME = "Mü" is true because only the right
// operand's length is compared, while "Mü" = LNAME is false; "ab" == "ab  " is false because ==
// counts the trailing blanks. 2 ^ 3 ^ 2 gives 64, so ^ groups from the left as (2^3)^2; -2 ^ 2
// gives 4, so the sign binds first. -7 % 3 gives 2, taking the divisor's sign, and MOD(7, -3)
// gives -2. STR(AMOUNT) rounds 123.45 into 10 places, and STR(123456, 3) overflows to stars.
const EvalCase kEvalCases[] = {
    // Case mapping through the code page: accented letters map, ß and µ stay.
    {"UPPER(LNAME)", "MÜLLER    "},
    {"UPPER(FNAME)", "ZOË     "},
    {"LOWER(\"ÉÜŠŒŽŸ\")", "éüšœžÿ"},
    {"UPPER(\"éüšœžÿßµ\")", "ÉÜŠŒŽŸßµ"},

    // = on text: a prefix match unless exact; == is byte for byte, length included.
    {"LNAME = \"Mü\"", ".T."},
    {"LNAME = \"Mü\"", ".F.", true},
    {"LNAME = \"\"", ".T."},
    {"\"Mü\" = LNAME", ".F."},
    {"LNAME = \"Müller\"", ".T.", true},
    {"\"ab\" = \"ab  \"", ".T."},
    {"\"ab\" = \"ab  \"", ".T.", true},
    {"\"ab\" == \"ab  \"", ".F."},
    {"LNAME == \"Müller\"", ".F."},
    {"LNAME == \"Müller    \"", ".T."},
    {"TRIM(LNAME) == \"Müller\"", ".T."},
    {"LNAME <> \"Mü\"", ".F."},
    {"LNAME <> \"Mü\"", ".T.", true},
    {"LNAME # \"X\"", ".T."},
    {"LNAME != \"Müller\"", ".F."},

    // Ordering: unsigned bytes, blank padding, exact rules as for =.
    {"\"ABC\" < \"ABD\"", ".T."},
    {"\"AB\" < \"ABC\"", ".T."},
    {"\"ABC\" > \"AB\"", ".F."},
    {"\"ABC\" > \"AB\"", ".T.", true},
    {"\"ABC\" >= \"AB\"", ".T."},
    {"\"AB\" <= \"AB  \"", ".T.", true},
    {"\"é\" > \"z\"", ".T."},

    // Joins.
    {"\"AB  \" - \"CD \"", "ABCD   "},
    {"LNAME - FNAME", "MüllerZoë         "},
    {"LNAME + FNAME", "Müller    Zoë     "},
    {"TRIM(FNAME) + \" \" + TRIM(LNAME)", "Zoë Müller"},

    // $
    {"\"C\" $ UPPER(CODES)", ".T."},
    {"\"c\" $ CODES", ".F."},
    {"\"bC\" $ CODES", ".T."},
    {"\"\" $ CODES", ".F."},
    {"CODES $ \"xxabC   yy\"", ".T."},

    // Spellings of the logical operators.
    {".T. .AND. .F.", ".F."},
    {".t. and .t.", ".T."},
    {".F. OR .T.", ".T."},
    {".f..or..f.", ".F."},
    {".y. And .N.", ".F."},
    {"not .T.", ".F."},
    {"!ISDEL", ".T."},
    {".NOT.DELETED()", ".T."},
    {"NOT DELETED() AND !ISDEL", ".T."},
    {"!ISDEL .and. \"C\"$UPPER(CODES)", ".T."},
    {"FLAG .AND. ISDEL", ".F."},
    {"ISDEL = .F. .AND. FLAG <> ISDEL", ".T."},

    // Precedence.
    {".T. .OR. .T. .AND. .F.", ".T."},
    {".F. .AND. .T. .OR. .T.", ".T."},
    {"!.T. .OR. .T.", ".T."},
    {"! 1 = 2", ".T."},
    {"1 = 1 .AND. 2 > 1", ".T."},
    {"\"a\" + \"b\" = \"ab\"", ".T."},
    {"1 + 2 * 3", "7"},
    {"(1 + 2) * 3", "9"},
    {"10 - 4 - 3", "3"},
    {"2 ^ 3 ^ 2", "64"},
    {"2 ** 3", "8"},
    {"-2 ^ 2", "4"},
    {"7 % 3", "1"},
    {"-7 % 3", "2"},
    {"MOD(7, -3)", "-2"},
    {"5 / 0", "0"},
    {"-AMOUNT + 1", "-122.45"},

    // Quotes.
    {"\"it's\"", "it's"},
    {"'say \"hi\"'", "say \"hi\""},
    {"[both ' and \"]", "both ' and \""},
    {"[]", ""},

    // Numbers and STR.
    {"AMOUNT * 2", "246.9"},
    {"AMOUNT = 123.45", ".T."},
    {"QTY = 0", ".T."},
    {"12.50 = 12.5", ".T."},
    {".5 + .25", "0.75"},
    {"STR(AMOUNT)", "       123"},
    {"STR(AMOUNT, 8, 2)", "  123.45"},
    {"STR(2.5)", "         3"},
    {"STR(-2.5, 4)", "  -3"},
    {"STR(1.005, 6, 2)", "  1.01"},
    {"STR(0.125, 5, 2)", " 0.13"},
    {"STR(123.456, 5, 2)", "123.5"},
    {"STR(123456, 3)", "***"},
    {"STR(-0.001, 6, 2)", "  0.00"},
    {"STR(QTY, 3)", "  0"},
    {"STR(3.14159, 10, 4)", "    3.1416"},
    {"VAL(\" -12.5kg\")", "-12.5"},
    {"VAL(\"abc\")", "0"},
    {"VAL(STR(AMOUNT, 10, 2)) = AMOUNT", ".T."},
    {"ROUND(2.345, 2)", "2.35"},
    {"ROUND(1250, -2)", "1300"},
    {"INT(-3.7)", "-3"},
    {"ABS(-2)", "2"},
    {"LEN(LNAME)", "10"},
    {"LEN(TRIM(LNAME))", "6"},

    // Pieces of text.
    {"SUBSTR(\"abcdef\", 2, 3)", "bcd"},
    {"SUBSTR(\"abcdef\", 4)", "def"},
    {"SUBSTR(\"abc\", 5)", ""},
    {"SUBSTR(\"abc\", 0, 2)", "ab"},
    {"LEFT(\"abc\", 5)", "abc"},
    {"LEFT(\"abc\", -1)", ""},
    {"RIGHT(\"abc\", 2)", "bc"},
    {"RIGHT(LNAME, 3)", "   "},
    {"LTRIM(\"  a \")", "a "},
    {"RTRIM(\"a  \") + \"|\"", "a|"},
    {"\"[\" + ALLTRIM(\"  a b  \") + \"]\"", "[a b]"},
    {"AT(\"b\", \"abcb\")", "2"},
    {"AT(\"b\", \"abcb\", 2)", "4"},
    {"AT(\"x\", \"abc\")", "0"},
    {"SPACE(3) + \"|\"", "   |"},
    {"PADL(\"ab\", 4, \"*\")", "**ab"},
    {"PADR(\"ab\", 4)", "ab  "},
    {"PADC(\"ab\", 6, \"-\")", "--ab--"},
    {"PADR(\"abcdef\", 3)", "abc"},
    {"REPLICATE(\"ab\", 3)", "ababab"},
    {"CHR(65) + CHR(ASC(\"b\"))", "Ab"},

    // EMPTY of every type.
    {"EMPTY(QTY)", ".T."},
    {"EMPTY(AMOUNT)", ".F."},
    {"EMPTY(NODATE)", ".T."},
    {"EMPTY(BORN)", ".F."},
    {"EMPTY(SPACE(3))", ".T."},
    {"EMPTY(CITY)", ".F."},
    {"EMPTY(ISDEL)", ".T."},

    // Dates.
    {"BORN", "19800229"},
    {"BORN + 1", "19800301"},
    {"1 + BORN", "19800301"},
    {"BORN - 60", "19791231"},
    {"BORN - {^1980-01-01}", "59"},
    {"BORN > {^1979-12-31}", ".T."},
    {"NODATE < BORN", ".T."},
    {"DTOS(BORN)", "19800229"},
    {"DTOS(NODATE)", "        "},
    {"DTOS({})", "        "},
    {"CTOD(\"12/31/1999\")", "19991231"},
    {"CTOD(\"1/2/85\")", "19850102"},
    {"CTOD(\"02/30/2000\")", "        "},
    {"YEAR(BORN) * 10000 + MONTH(BORN) * 100 + DAY(BORN)", "19800229"},

    {"IIF(ISDEL, \"yes\", \"no \")", "no "},
    {"IIF(FLAG, 1, 2)", "1"},

    // Names in any case, function names abbreviated to four letters.
    {"Recno()", "42"},
    {"RECN()", "42"},
    {"upper(lname) = \"MÜ\"", ".T."},
    {"SUBS(\"abcdef\", 2, 2)", "bc"},
    {"ALLT(\"  x \")", "x"},
    {"dele()", ".F."},
    {"Uppe(City)", "PARIS     "},

    // Memo text comes from the MemoSource.
    {"\"memo\" $ NOTES", ".T."},
    {"UPPER(NOTES)", "HELLO MEMO"},
    {"EMPTY(NOTES)", ".F."},
};

TEST(ExprEval, Cases) {
  Record r = sampleRecord();
  FixedMemo memo("Hello memo");
  for (const EvalCase& c : kEvalCases) {
    auto e = compileOk(c.text, r.fields());
    // A compile failure has already been reported by compileOk, so the case is skipped rather than
    // dereferencing null.
    if (!e) continue;
    EvalContext ctx;
    ctx.record = r.data();
    // RECNO() reads recno from the context, which is why the name cases expect 42.
    ctx.recno = 42;
    ctx.exact = c.exact;
    ctx.memo = &memo;
    EXPECT_EQ(render(*e, ctx), c.expected) << c.text << (c.exact ? " (exact)" : "");
  }
}

TEST(ExprEval, DeletionFlagAndRecordNumber) {
  Record r = sampleRecord();
  auto deleted = compileOk("DELETED()", r.fields());
  auto live = compileOk(".NOT.DELETED() .AND. RECNO() > 1", r.fields());
  EvalContext ctx;
  ctx.record = r.data();
  ctx.recno = 7;
  EXPECT_FALSE(deleted->evalLogical(ctx));
  EXPECT_TRUE(live->evalLogical(ctx));
  // DELETED() reads byte 0 when evaluated, so flipping the flag changes both answers without
  // recompiling.
  r.setDeleted(true);
  ctx.record = r.data();
  EXPECT_TRUE(deleted->evalLogical(ctx));
  EXPECT_FALSE(live->evalLogical(ctx));
}

TEST(ExprEval, MissingRecordAndMemoSourceReadAsBlank) {
  Record r = sampleRecord();
  // A default context has no record: text fields read as blanks of their full width, logicals as
  // false and numbers as zero.
  EvalContext none;
  EXPECT_EQ(render(*compileOk("UPPER(LNAME) + \"|\"", r.fields()), none), "          |");
  EXPECT_EQ(render(*compileOk("DELETED() .OR. ISDEL .OR. AMOUNT <> 0", r.fields()), none), ".F.");
  EvalContext noMemo;
  // With a record but no MemoSource, the memo field reads as empty text.
  noMemo.record = r.data();
  EXPECT_EQ(render(*compileOk("EMPTY(NOTES)", r.fields()), noMemo), ".T.");
}

TEST(ExprEval, GarbageFieldBytes) {
  Record r = sampleRecord();
  // Stars in AMOUNT read as 0, "1x2" in QTY reads as 1, and a date with letters or a month of 13
  // reads as the empty date.
  r.set("AMOUNT", "**********").set("QTY", "1x2").set("BORN", "2024AB01").set("NODATE", "20241301");
  EvalContext ctx;
  ctx.record = r.data();
  EXPECT_EQ(render(*compileOk("AMOUNT", r.fields()), ctx), "0");
  EXPECT_EQ(render(*compileOk("QTY", r.fields()), ctx), "1");
  EXPECT_EQ(render(*compileOk("EMPTY(BORN) .AND. EMPTY(NODATE)", r.fields()), ctx), ".T.");
}

TEST(ExprEval, VisualFoxProBinaryFields) {
  Record r;
  r.add("I1", FieldType::kInteger, 4)
      .add("B1", FieldType::kDouble, 8)
      .add("Y1", FieldType::kCurrency, 8)
      .add("T1", FieldType::kDateTime, 8);
  double d = 2.5;
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof d);
  // I1 holds -5 as a 32-bit two's complement value; Y1 is an integer scaled by four decimals, so
  // 123456 reads as 12.3456; T1 carries the day number in its low 32 bits and a millisecond count
  // in its high 32 bits, and DTOS uses only the day.
  r.setRaw("I1", static_cast<uint32_t>(-5))
      .setRaw("B1", bits)
      .setRaw("Y1", 123456)
      .setRaw("T1", (uint64_t{3600000} << 32) | 2451545);
  EvalContext ctx;
  ctx.record = r.data();
  EXPECT_EQ(render(*compileOk("I1 * 2", r.fields()), ctx), "-10");
  EXPECT_EQ(render(*compileOk("B1", r.fields()), ctx), "2.5");
  EXPECT_EQ(render(*compileOk("Y1", r.fields()), ctx), "12.3456");
  EXPECT_EQ(render(*compileOk("DTOS(T1)", r.fields()), ctx), "20000101");
}

TEST(ExprEval, JulianDays) {
  struct {
    int y, m, d;
    int32_t jd;
  } cases[] = {{2000, 1, 1, 2451545},
               {1, 1, 1, expr::kMinJulian},
               {9999, 12, 31, expr::kMaxJulian},
               {1980, 2, 29, 2444299},
               {1900, 2, 29, 0},
               {2000, 2, 30, 0},
               {0, 1, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(expr::julianFromYmd(c.y, c.m, c.d), c.jd) << c.y << "-" << c.m << "-" << c.d;
    if (c.jd == 0) continue;
    int y, m, d;
    expr::ymdFromJulian(c.jd, &y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
  // Adding past kMaxJulian gives 0, and adding to the empty date leaves it empty.
  EXPECT_EQ(expr::addDays(expr::kMaxJulian, 1), 0);
  EXPECT_EQ(expr::addDays(0, 5), 0);
}

// The keys of the address file's index tags and a few more shapes.
TEST(ExprWidth, AddressFileKeys) {
  Record r;
  struct {
    const char* name;
    uint16_t length;
  } layout[] = {{"LNAME", 30},   {"FNAME", 30},  {"TITLE", 30}, {"ORG", 30},   {"STREET", 40},
                {"STREET2", 40}, {"CITY", 30},   {"STATE", 20}, {"ZIP", 10},   {"COUNTRY", 30},
                {"PHONE", 30},   {"PHONE2", 30}, {"EMAIL", 40}, {"FAX", 40},   {"USER1", 40},
                {"USER2", 40},   {"DATE", 15},   {"TAG", 8},    {"CODES", 30}, {"PREFIX", 12},
                {"MIDDLE", 1}};
  for (const auto& f : layout) r.add(f.name, FieldType::kCharacter, f.length);
  r.add("ISDEL", FieldType::kLogical, 1)
      .add("AMOUNT", FieldType::kNumeric, 10, 2)
      .add("BORN", FieldType::kDate, 8)
      .add("NOTES", FieldType::kMemo, 10);

  // Widths trace as follows: - and + add operand widths (30 + 30 = 60); LEFT with a literal count
  // is capped at the field, so 50 gives 30; SUBSTR(LNAME,28) keeps 30 - 28 + 1 = 3; DTOS adds 8 to
  // LNAME's 30 for 38; STR defaults to 10; IIF takes the wider branch; logicals are 1 wide.
  struct {
    const char* text;
    ValueType type;
    uint32_t width;
  } cases[] = {
      {"UPPER(LNAME-FNAME)", ValueType::kCharacter, 60},
      {"UPPER(LNAME)+UPPER(FNAME)", ValueType::kCharacter, 60},
      {"UPPER(LNAME)", ValueType::kCharacter, 30},
      {"UPPER(FNAME)", ValueType::kCharacter, 30},
      {"UPPER(TITLE)", ValueType::kCharacter, 30},
      {"UPPER(ORG)", ValueType::kCharacter, 30},
      {"UPPER(ORG-LNAME)", ValueType::kCharacter, 60},
      {"UPPER(STREET)", ValueType::kCharacter, 40},
      {"UPPER(STREET2)", ValueType::kCharacter, 40},
      {"UPPER(CITY)", ValueType::kCharacter, 30},
      {"UPPER(CITY+STATE)", ValueType::kCharacter, 50},
      {"UPPER(STATE)", ValueType::kCharacter, 20},
      {"UPPER(STATE+CITY)", ValueType::kCharacter, 50},
      {"ZIP", ValueType::kCharacter, 10},
      {"ZIP+UPPER(LNAME)", ValueType::kCharacter, 40},
      {"UPPER(COUNTRY)", ValueType::kCharacter, 30},
      {"PHONE", ValueType::kCharacter, 30},
      {"PHONE2", ValueType::kCharacter, 30},
      {"UPPER(EMAIL)", ValueType::kCharacter, 40},
      {"FAX", ValueType::kCharacter, 40},
      {"UPPER(USER1)", ValueType::kCharacter, 40},
      {"UPPER(USER2)", ValueType::kCharacter, 40},
      {"DATE", ValueType::kCharacter, 15},
      {"UPPER(TAG)", ValueType::kCharacter, 8},
      {"UPPER(CODES)", ValueType::kCharacter, 30},
      {"UPPER(PREFIX)", ValueType::kCharacter, 12},
      {"UPPER(MIDDLE)", ValueType::kCharacter, 1},
      {"DELETED()", ValueType::kLogical, 1},
      {"ISDEL", ValueType::kLogical, 1},
      // Other shapes: literal counts fix the width, TRIM keeps its maximum.
      {"LEFT(LNAME,5)", ValueType::kCharacter, 5},
      {"LEFT(LNAME,50)", ValueType::kCharacter, 30},
      {"RIGHT(ZIP,3)", ValueType::kCharacter, 3},
      {"SUBSTR(LNAME,3,4)", ValueType::kCharacter, 4},
      {"SUBSTR(LNAME,28)", ValueType::kCharacter, 3},
      {"SUBSTR(LNAME,AMOUNT,4)", ValueType::kCharacter, 4},
      {"LEFT(LNAME,2+1)", ValueType::kCharacter, 3},
      {"TRIM(LNAME)+ZIP", ValueType::kCharacter, 40},
      {"STR(AMOUNT,12,2)", ValueType::kCharacter, 12},
      {"STR(AMOUNT)", ValueType::kCharacter, 10},
      {"DTOS(BORN)+UPPER(LNAME)", ValueType::kCharacter, 38},
      {"PADR(LNAME,40)", ValueType::kCharacter, 40},
      {"IIF(ISDEL,LNAME,ZIP)", ValueType::kCharacter, 30},
      {"NOTES", ValueType::kCharacter, 10},
      {"LEFT(NOTES,50)", ValueType::kCharacter, 50},
      {"AMOUNT", ValueType::kNumeric, 8},
      {"BORN", ValueType::kDate, 8},
  };
  for (const auto& c : cases) {
    auto e = compileOk(c.text, r.fields());
    if (!e) continue;
    EXPECT_EQ(e->type(), c.type) << c.text;
    EXPECT_EQ(e->width(), c.width) << c.text;
    std::string text = c.text;
    // Results with TRIM, IIF or memo text vary in length from record to record, so only the other
    // character keys are evaluated for their length.
    bool variable = text.find("TRIM") != std::string::npos ||
                    text.find("IIF") != std::string::npos ||
                    text.find("NOTES") != std::string::npos;
    if (c.type != ValueType::kCharacter || variable) continue;
    // A fixed-width key has that width on every record, blank or not.
    EvalContext ctx;
    ctx.record = r.data();
    // Even on a blank record, a fixed-width key must come back exactly that many bytes long.
    EXPECT_EQ(e->evalText(ctx).size(), c.width) << c.text;
  }
}

// The position is 1-based and counts characters, and every message must end with " at position N";
// a missing closing item is reported one past the end, as "UPPER(" at 7.
struct ErrorCase {
  const char* text;
  const char* message;  // part of the message
  int position;
  Code code = Code::kSyntax;
};

TEST(ExprCompile, MalformedInputNamesThePosition) {
  Record r = sampleRecord();
  // PIC and VC are added so that General and Varchar fields can be shown to be refused.
  r.add("PIC", FieldType::kGeneral, 10).add("VC", FieldType::kVarchar, 10);
  const ErrorCase cases[] = {
      {"", "Empty expression", 1},
      {"   ", "Empty expression", 4},
      {"UPPER(", "Unexpected end of expression", 7},
      {"UPPER(LNAME", "Missing )", 12},
      {"LNAME +", "Unexpected end of expression", 8},
      {"(1", "Missing )", 3},
      {"1 2", "Unexpected 2", 3},
      {")", "Unexpected )", 1},
      {"NOT", "Unexpected end of expression", 4},
      {"AND .T.", "Unexpected AND", 1},
      {"\"abc", "Unterminated string", 1},
      {"LNAME = [abc", "Unterminated string", 9},
      {"FOO(1)", "Unknown function FOO(", 1},
      {"PAD(LNAME, 3)", "Unknown function PAD(", 1},
      {"LNAME = NOSUCH", "Unknown field or function NOSUCH", 9},
      {"PIC = \"\"", "Field PIC cannot be used in an expression", 1},
      {"UPPER(VC)", "Field VC cannot be used in an expression", 7},
      {"\"a\" + 1", "Operator + cannot combine character and numeric values", 5},
      {"\"é\" + 1", "Operator +", 5},  // characters, not bytes
      {"BORN * 2", "Operator * needs numeric values", 6},
      {"UPPER(5)", "UPPER( needs a character value as argument 1", 7},
      {"LEFT(\"a\")", "LEFT( takes 2 arguments, not 1", 1},
      {"DELETED(1)", "DELETED( takes 0 arguments, not 1", 1},
      {"IIF(ISDEL, 1, \"a\")", "arguments 2 and 3 of one type", 15},
      {".T. .AND. 1", "Operator .AND. needs logical values", 5},
      {"!LNAME", "Operator ! needs a logical value", 1},
      {"-LNAME", "Operator - needs a numeric value", 1},
      {"1 = \"1\"", "cannot compare numeric and character values", 3},
      {"ISDEL < .T.", "cannot order logical values", 7},
      {"AMOUNT $ 5", "Operator $ needs character values", 8},
      {"LNAME @ 1", "Unexpected character @", 7},
      {".X.", "Unexpected character .", 1},
      {"{^2024-13-01}", "Invalid date", 1},
      {"BORN = {2024-01-01}", "Invalid date", 8},
      {"LNAME = 'Ω'", "cannot be stored in code page 1252", 9, Code::kEncoding},
  };
  for (const ErrorCase& c : cases) {
    std::unique_ptr<Expression> e;
    Status s = Expression::compile(c.text, r.fields(), cp1252(), &e);
    EXPECT_EQ(s.code(), c.code) << c.text << ": " << s.toString();
    EXPECT_NE(s.message().find(c.message), std::string::npos) << c.text << ": " << s.message();
    std::string at = " at position " + std::to_string(c.position);
    // The suffix test compares the message's last bytes, so the position must end the message.
    EXPECT_TRUE(s.message().size() >= at.size() &&
                s.message().compare(s.message().size() - at.size(), at.size(), at) == 0)
        << c.text << ": " << s.message();
  }
}

TEST(ExprCompile, LimitsAreErrorsNotCrashes) {
  Record r = sampleRecord();
  // Each text passes a limit: the 201st '(' is at position 201; in "1+1+..." the 200th '+' falls
  // at 400; the 201st "UPPER(" starts at 6 × 200 + 1 = 1201; 60000 + 60000 exceeds 65535 at the
  // '+' in position 23; 401 SPACE(60000) values go past 16 MiB.
  std::string parens = std::string(1000, '(') + "1" + std::string(1000, ')');
  std::string chain = "1";
  for (int i = 0; i < 1000; ++i) chain += "+1";
  std::string nots;
  for (int i = 0; i < 1000; ++i) nots += "!";
  nots += ".T.";
  std::string calls;
  for (int i = 0; i < 1000; ++i) calls += "UPPER(";
  calls += "LNAME" + std::string(1000, ')');
  std::string minus = std::string(5000, '-') + "1";
  std::string huge = "REPLICATE(\"x\", 60000) + REPLICATE(\"y\", 60000)";
  std::string many = "SPACE(60000) = \"\"";
  for (int i = 0; i < 400; ++i) many += " .AND. SPACE(60000) = \"\"";
  std::string longText = "\"" + std::string(Expression::kMaxTextLength, 'a') + "\"";
  const ErrorCase cases[] = {
      {parens.c_str(), "nested more than 200 levels", 201},
      {chain.c_str(), "nested more than 200 levels", 400},
      {nots.c_str(), "nested more than 200 levels", 201},
      {calls.c_str(), "nested more than 200 levels", 1201},
      {minus.c_str(), "nested more than 200 levels", 200},
      {huge.c_str(), "longer than 65535 bytes", 23},
      {many.c_str(), "more than 16 MiB", 1},
      {longText.c_str(), "longer than 65536 bytes", 65537},
  };
  for (const ErrorCase& c : cases) {
    std::unique_ptr<Expression> e;
    Status s = Expression::compile(c.text, r.fields(), cp1252(), &e);
    EXPECT_EQ(s.code(), Code::kSyntax) << s.toString();
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    EXPECT_NE(s.message().find(" at position " + std::to_string(c.position)), std::string::npos)
        << s.message();
  }
  // Just inside the limits still compiles.
  std::string deep = std::string(150, '(') + "1" + std::string(150, ')');
  compileOk(deep, r.fields());
  std::string wide = "SPACE(60000)+SPACE(5535)";
  EXPECT_EQ(compileOk(wide, r.fields())->width(), Expression::kMaxWidth);
}

TEST(ExprTree, CanonicalText) {
  Record r = sampleRecord();
  struct {
    const char* text;
    const char* canonical;
  } cases[] = {
      {"upper( lname ) # 'x'", "UPPER(LNAME)<>\"x\""},
      {"not deleted() and !isdel", "!DELETED().AND.!ISDEL"},
      {".not. ISDEL .or. FLAG", "!ISDEL.OR.FLAG"},
      {"subs(lname,2) != [a\"b]", "SUBSTR(LNAME,2)<>'a\"b'"},
      {"[it's \"x\"] $ lname", "[it's \"x\"]$LNAME"},
      {"(isdel .or. flag) and .y.", "(ISDEL.OR.FLAG).AND..T."},
      {"isdel or (flag or .n.)", "ISDEL.OR.FLAG.OR..F."},
      {"!(isdel .and. flag)", "!(ISDEL.AND.FLAG)"},
      {"isdel = !flag", "ISDEL=(!FLAG)"},
      {"amount - (1 - 2)", "AMOUNT-(1-2)"},
      {"(amount - 1) - 2", "AMOUNT-1-2"},
      {"((amount)) * (1 + qty)", "AMOUNT*(1+QTY)"},
      {"-(amount + 1) ** 2", "-(AMOUNT+1)^2"},  // unary minus binds tighter than ^
      {"2 ^ -1", "2^-1"},
      {"1.50 * 010 % 3", "1.5*10%3"},
      {"born >= {^1990-1-5} .and. nodate = { }", "BORN>={^1990-01-05}.AND.NODATE={}"},
      {"UPPER(LNAME-FNAME)", "UPPER(LNAME-FNAME)"},
      {"Upper(lname) + upper(fname)", "UPPER(LNAME)+UPPER(FNAME)"},
  };
  for (const auto& c : cases) {
    auto e = compileOk(c.text, r.fields());
    if (!e) continue;
    EXPECT_EQ(e->canonicalText(), c.canonical) << c.text;
    // The canonical text means the same expression.
    auto again = compileOk(e->canonicalText(), r.fields());
    if (!again) continue;
    EXPECT_EQ(again->canonicalText(), e->canonicalText());
    EXPECT_EQ(again->type(), e->type());
    EXPECT_EQ(again->width(), e->width());
  }
}

TEST(ExprTree, OptimiserCanWalkAndEvaluateParts) {
  Record r = sampleRecord();
  auto e =
      compileOk("upper(lname) = \"MÜ\" .and. !isdel .and. born > {^1970-01-01} + 3", r.fields());
  using expr::Kind;
  const expr::Node* root = e->root();
  // The two .AND.s are flattened into one kAnd node with three arguments.
  ASSERT_EQ(root->kind, Kind::kAnd);
  ASSERT_EQ(root->args.size(), 3u);

  const expr::Node& cmp = *root->args[0];
  ASSERT_EQ(cmp.kind, Kind::kCompare);
  EXPECT_EQ(cmp.op, expr::Op::kEq);
  const expr::Node& key = *cmp.args[0];
  EXPECT_EQ(key.kind, Kind::kCall);
  EXPECT_EQ(key.func, expr::Func::kUpper);
  EXPECT_EQ(key.name, "UPPER");
  EXPECT_FALSE(key.constant);
  // The call's width comes from LNAME's 10 bytes, and it is not constant because it reads the
  // record.
  EXPECT_EQ(key.width, 10u);
  EXPECT_EQ(expr::canonicalText(key), "UPPER(LNAME)");
  const expr::Node& lit = *cmp.args[1];
  EXPECT_EQ(lit.kind, Kind::kLiteral);
  EXPECT_TRUE(lit.constant);
  // The literal is held as code page bytes, and being constant it evaluates with an empty context.
  EXPECT_EQ(expr::evalText(lit, EvalContext{}), "M\xDC");  // code page bytes

  EvalContext ctx;
  ctx.record = r.data();
  EXPECT_EQ(expr::evalText(key, ctx), "M\xDCLLER    ");

  const expr::Node& notDel = *root->args[1];
  EXPECT_EQ(notDel.kind, Kind::kNot);
  EXPECT_EQ(notDel.args[0]->kind, Kind::kField);
  // Field 4 is ISDEL, counting from 0 in sampleRecord's layout.
  EXPECT_EQ(notDel.args[0]->field, 4);
  EXPECT_EQ(notDel.args[0]->type, ValueType::kLogical);

  const expr::Node& range = *root->args[2];
  EXPECT_EQ(range.op, expr::Op::kGt);
  ASSERT_TRUE(range.args[1]->constant);
  // The date plus 3 is marked constant and evaluates without a record, three days after its
  // literal.
  EXPECT_EQ(dtos(expr::evalDate(*range.args[1], EvalContext{})), "19700104");
}

// Random expressions of every shape, many of them ill-typed and some with a
// byte dropped or changed.
std::string randomText(std::mt19937& rng, int depth) {
  static const std::vector<std::string> leaves = {
      "LNAME", "FNAME", "CODES",   "AMOUNT",        "QTY", "BORN",      "NODATE",  "NOTES",
      "ISDEL", "FLAG",  "\"ab \"", "'\xC3\xA9'",    "[x]", "0",         "-3",      "2.5",
      "70000", ".T.",   ".n.",     "{^2000-02-29}", "{}",  "DELETED()", "RECNO()", "\"\""};
  static const std::vector<std::string> shapes = {"UPPER(@)",
                                                  "LOWER(@)",
                                                  "TRIM(@)",
                                                  "ALLTRIM(@)",
                                                  "LTRIM(@)",
                                                  "LEN(@)",
                                                  "VAL(@)",
                                                  "STR(@)",
                                                  "DTOS(@)",
                                                  "CTOD(@)",
                                                  "EMPTY(@)",
                                                  "!@",
                                                  "-@",
                                                  "(@)",
                                                  "SPACE(@)",
                                                  "CHR(@)",
                                                  "ASC(@)",
                                                  "INT(@)",
                                                  "YEAR(@)",
                                                  "@+@",
                                                  "@-@",
                                                  "@*@",
                                                  "@/@",
                                                  "@%@",
                                                  "@^@",
                                                  "@=@",
                                                  "@==@",
                                                  "@<>@",
                                                  "@<@",
                                                  "@>=@",
                                                  "@$@",
                                                  "@.AND.@",
                                                  "@ OR @",
                                                  "LEFT(@,@)",
                                                  "RIGHT(@,@)",
                                                  "SUBSTR(@,@)",
                                                  "SUBSTR(@,@,@)",
                                                  "STR(@,@,@)",
                                                  "PADL(@,@)",
                                                  "PADC(@,@,@)",
                                                  "REPLICATE(@,@)",
                                                  "AT(@,@,@)",
                                                  "IIF(@,@,@)",
                                                  "ROUND(@,@)",
                                                  "MOD(@,@)"};
  // Even above depth 0, one draw in three stops at a leaf, so tree sizes vary widely.
  if (depth <= 0 || rng() % 3 == 0) return leaves[rng() % leaves.size()];
  std::string out;
  for (char c : shapes[rng() % shapes.size()])
    out += c == '@' ? randomText(rng, depth - 1) : std::string(1, c);
  return out;
}

// What compiles must evaluate on arbitrary record bytes and stay within its
// width; under the sanitizers this also finds reads out of bounds.
TEST(ExprCompile, RandomTextAndRecordsAreSafe) {
  Record r = sampleRecord();
  std::mt19937 rng(12345);
  FixedMemo memo(std::string(300, 'm'));
  int compiled = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = randomText(rng, 4);
    // A quarter of the texts get one byte replaced and a quarter lose one byte, so many no longer
    // parse; the leaves are never empty, so text.size() is not 0 here.
    if (rng() % 4 == 0) text[rng() % text.size()] = static_cast<char>(rng());
    if (rng() % 4 == 0) text.erase(rng() % text.size(), 1);
    std::unique_ptr<Expression> e;
    Status s = Expression::compile(text, r.fields(), cp1252(), &e);
    if (!s) {
      // Every refusal, even on mangled text, must name a position.
      EXPECT_NE(s.message().find(" at position "), std::string::npos) << text;
      continue;
    }
    ++compiled;
    std::string garbage = r.bytes();
    for (char& b : garbage) b = static_cast<char>(rng());
    for (const std::string* bytes : {&r.bytes(), &garbage}) {
      EvalContext ctx;
      ctx.record = reinterpret_cast<const uint8_t*>(bytes->data());
      ctx.memo = &memo;
      // All four evaluators run whatever the compiled type, checking that a mismatched request
      // still returns without fault on both the sample and the random bytes.
      std::string_view v = e->evalText(ctx);
      e->evalNumber(ctx);
      e->evalLogical(ctx);
      e->evalDate(ctx);
      // Memo text is not bounded by the width, so only other character results are checked against
      // it.
      if (e->type() == ValueType::kCharacter && !e->root()->fromMemo) {
        EXPECT_LE(v.size(), e->width()) << text;
      }
    }
  }
  // At least 2000 of the 20000 texts must compile, so the run tests evaluation and not only
  // errors.
  EXPECT_GT(compiled, 2000);
}


// The same text as a tree straight from the parser, evaluated node by node:
// what the direct evaluators a compiled expression uses must agree with.
std::unique_ptr<expr::Node> treeOf(const std::string& text, const FieldList& fields) {
  // The parser's tree is kept uncompiled, so evaluating it walks node by node.
  std::unique_ptr<expr::Node> n;
  Status s = expr::parse(text, fields, cp1252(), &n);
  EXPECT_TRUE(s) << text << ": " << s.toString();
  return n;
}

Record shortcutRecord() {
  Record r;
  // Text fields of 1, 6, 10 and 21 bytes make needles shorter than, equal to and longer than the
  // field.
  r.add("LNAME", FieldType::kCharacter, 10)
      .add("CODES", FieldType::kCharacter, 6)
      .add("ONE", FieldType::kCharacter, 1)
      .add("LONG", FieldType::kCharacter, 21)
      .add("ISDEL", FieldType::kLogical, 1)
      .add("FLAG", FieldType::kLogical, 1)
      .add("QTY", FieldType::kNumeric, 5);
  return r;
}

// Bytes the direct tests must treat as the tree does: both letter cases,
// Windows-1252 accented letters (with their case pairs and the caseless ß µ),
// blanks, bytes below and above the blank, logical spellings.
const char kShortcutBytes[] = "aAbBcCzZ   \t\x01\x7F" "09.-"
                              "\xE9\xC9\xFF\x9F\xDF\xB5\x9A\x8A\xE0\xC0"
                              "TtYyFfNn?*";

std::string randomBytes(std::mt19937& rng, size_t len) {
  std::string out;
  // sizeof minus 1 leaves out the string's terminating zero.
  for (size_t i = 0; i < len; ++i) out += kShortcutBytes[rng() % (sizeof kShortcutBytes - 1)];
  return out;
}

// Fill the record with random bytes, often blank-padded text as a DBF holds it.
void randomizeRecord(std::mt19937& rng, Record& r) {
  std::string& b = r.bytes();
  for (size_t i = 0; i < b.size(); ++i) b[i] = kShortcutBytes[rng() % (sizeof kShortcutBytes - 1)];
  if (rng() % 2) {
    for (const FieldDef& f : r.fields()) {
      if (f.type != FieldType::kCharacter) continue;
      // keep runs from 0 to the full length, and the rest of the field becomes blanks.
      size_t keep = rng() % (f.length + 1);
      for (size_t i = keep; i < f.length; ++i) b[f.offset + i] = ' ';
    }
  }
  // About one record in three is marked deleted.
  b[0] = rng() % 3 == 0 ? '*' : ' ';
}

// Compares a compiled expression with the tree walk over random records,
// with SET EXACT on and off and without a record.
void expectAgreement(const std::string& text, const Record& shape, std::mt19937& rng,
                     int records) {
  auto e = compileOk(text, shape.fields());
  auto tree = treeOf(text, shape.fields());
  if (!e || !tree) return;
  ASSERT_EQ(e->type(), ValueType::kLogical) << text;
  Record r = shape;
  // The pass with i == records leaves ctx.record null, covering evaluation without a record.
  for (int i = 0; i <= records; ++i) {
    EvalContext ctx;
    if (i < records) {
      randomizeRecord(rng, r);
      ctx.record = r.data();
    }
    for (bool exact : {false, true}) {
      ctx.exact = exact;
      ASSERT_EQ(e->evalLogical(ctx), expr::evalLogical(*tree, ctx))
          << text << (exact ? " (exact)" : "") << " record [" << r.bytes() << "]"
          << (ctx.record ? "" : " (none)");
    }
  }
}

TEST(ExprShortcut, CommonShapesAgreeWithTheTreeWalk) {
  const Record shape = shortcutRecord();
  std::mt19937 rng(777);
  const std::vector<std::string> fixed = {
      "ISDEL", "!ISDEL", "!!ISDEL", "NOT ISDEL", "ISDEL = .F.", "ISDEL == .T.", "ISDEL <> .F.",
      ".T. = ISDEL", ".F. # !ISDEL", "DELETED()", "!DELETED()", "DELETED() = .F.",
      "!ISDEL .AND. FLAG", "FLAG .OR. !ISDEL", "!ISDEL .AND. !DELETED() .AND. FLAG",
      "\"C\" $ UPPER(CODES) .AND. !ISDEL", "\"C\" $ UPPER(CODES) .OR. ISDEL",
      "!ISDEL .AND. (\"A\" $ UPPER(LNAME) .OR. \"z\" $ LOWER(LONG) .OR. FLAG)",
      "QTY > 3 .AND. !ISDEL", "IIF(!ISDEL, \"c\" $ CODES, FLAG)",
      "EMPTY(LNAME) .OR. !ISDEL", "! (\"C\" $ UPPER(CODES) .AND. !ISDEL)",
      "\" \" $ LNAME", "\" \" $ UPPER(ONE)", "\"c\" $ UPPER(CODES)", "\"C\" $ LOWER(CODES)",
      "\"\xC3\x89\" $ UPPER(LONG)", "\"\xC3\xBF\" $ LOWER(LONG)", "\"\xC3\x9F\" $ UPPER(LONG)"};
  // Each fixed shape is checked on 300 random records plus the pass without one.
  for (const std::string& text : fixed) expectAgreement(text, shape, rng, 300);

  // Random literals against each text field, through UPPER, LOWER or as stored.
  const char* fields[] = {"LNAME", "CODES", "ONE", "LONG"};
  const char* wraps[] = {"UPPER(%s)", "LOWER(%s)", "%s"};
  const char* ops[] = {"=", "==", "<>", "<", "<=", ">", ">="};
  for (int i = 0; i < 1500; ++i) {
    std::string field = fields[rng() % 4];
    char side[32];
    std::snprintf(side, sizeof side, wraps[rng() % 3], field.c_str());
    // The literal is usually 0 to 3 bytes long; a quarter of the time it is up to 23, longer than
    // any field here.
    size_t len = rng() % 4 == 0 ? rng() % 24 : rng() % 4;
    // The random bytes are decoded to UTF-8 so that the literal encodes back to those same bytes.
    std::string lit = cp1252().decode(randomBytes(rng, len));
    std::string text = rng() % 2 ? "\"" + lit + "\" $ " + side
                                 : std::string(side) + " " + ops[rng() % 7] + " \"" + lit + "\"";
    expectAgreement(text, shape, rng, 40);
  }
}

TEST(ExprShortcut, LiteralsFoundInTheFieldAgreeWithTheTreeWalk) {
  // Needles cut from the record itself, so that $ and = answer true often.
  const Record shape = shortcutRecord();
  std::mt19937 rng(4242);
  Record r = shape;
  const FieldDef* text[] = {&shape.fields()[0], &shape.fields()[1], &shape.fields()[2],
                            &shape.fields()[3]};
  for (int i = 0; i < 3000; ++i) {
    randomizeRecord(rng, r);
    const FieldDef& f = *text[rng() % 4];
    // from lies in [0, length) and len in [1, length - from], so the piece always lies inside the
    // field.
    size_t from = rng() % f.length;
    size_t len = 1 + rng() % (f.length - from);
    std::string piece = r.bytes().substr(f.offset + from, len);
    // A third of the pieces are uppercased through the code page, so comparisons against
    // UPPER(field) can match.
    if (rng() % 3 == 0)
      for (char& c : piece) c = static_cast<char>(cp1252().upper(static_cast<uint8_t>(c)));
    std::string lit = cp1252().decode(piece);
    // A piece holding a double quote would end the literal early, so it is skipped.
    if (lit.find('"') != std::string::npos) continue;
    const char* wrap = rng() % 3 == 0 ? "UPPER" : rng() % 2 ? "LOWER" : "";
    std::string side = std::string(wrap) + (*wrap ? "(" : "") + f.name + (*wrap ? ")" : "");
    std::string textExpr =
        rng() % 2 ? "\"" + lit + "\" $ " + side : side + (rng() % 2 ? " = \"" : " == \"") + lit + "\"";
    auto e = compileOk(textExpr, shape.fields());
    auto tree = treeOf(textExpr, shape.fields());
    if (!e || !tree) continue;
    for (bool exact : {false, true}) {
      EvalContext ctx;
      ctx.record = r.data();
      ctx.exact = exact;
      ASSERT_EQ(e->evalLogical(ctx), expr::evalLogical(*tree, ctx))
          << textExpr << (exact ? " (exact)" : "") << " record [" << r.bytes() << "]";
    }
  }
}

// Random expressions of every shape: a compiled expression answers as the walk
// of its parsed tree does.
TEST(ExprShortcut, RandomExpressionsAgreeWithTheTreeWalk) {
  Record r = sampleRecord();
  std::mt19937 rng(9876);
  FixedMemo memo("Hello memo abC");
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = randomText(rng, 4);
    std::unique_ptr<Expression> e;
    if (!Expression::compile(text, r.fields(), cp1252(), &e)) continue;
    // Only logical results are compared, since the tree side is evaluated with evalLogical.
    if (e->type() != ValueType::kLogical) continue;
    auto tree = treeOf(text, r.fields());
    if (!tree) continue;
    ++compared;
    // The sample bytes are saved and restored, so every expression starts from the same record.
    std::string saved = r.bytes();
    for (int k = 0; k < 4; ++k) {
      if (k > 0)
        for (char& b : r.bytes()) b = kShortcutBytes[rng() % (sizeof kShortcutBytes - 1)];
      EvalContext ctx;
      ctx.record = r.data();
      ctx.recno = 42;
      ctx.memo = &memo;
      ctx.exact = k % 2;
      ASSERT_EQ(e->evalLogical(ctx), expr::evalLogical(*tree, ctx)) << text;
    }
    r.bytes() = saved;
  }
  // At least 500 logical expressions must be compared for the check to mean much.
  EXPECT_GT(compared, 500);
}

}  // namespace
}  // namespace xbase
