// Reading FoxPro-written index files: tag lists, full walks checked against
// Perl XBase, seeks, and damaged copies that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/test_dir.h"
#include "xbase/index_cursor.h"
#include "xbase/index_file.h"

namespace xbase {
namespace {

using testing::TestDir;

// QP_FIXTURES is supplied at build time; the walker script lives beside the fixture tree.
const std::string kFixtures = std::string(QP_FIXTURES) + "/foxpro/";
const std::string kWalker = std::string(QP_FIXTURES) + "/../tools/cdx_walk.pl";

// Emits two lowercase digits per byte, high nibble first. For example, "\x80A" becomes "8041".
std::string hex(std::string_view s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool perlXBaseInstalled() {
  // The exit status is 0 only when perl can load XBase::Index; its error output is discarded.
  return std::system("perl -MXBase::Index -e 1 2>/dev/null") == 0;
}

// "recno<TAB>hexkey" lines from Perl XBase for one tag.
std::string perlWalk(const std::string& file, const std::string& tag, bool binary) {
  // The script and file paths are single-quoted; the tag name is not. 2>&1 folds Perl's errors
  // into the output, so a failing script shows up as a text mismatch against ourWalk.
  std::string cmd =
      "perl '" + kWalker + "' " + (binary ? "--binary " : "") + "'" + file + "' " + tag + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Only the output text is compared; the exit status is not used.
  pclose(p);
  return out;
}

// Produces the same "recno<TAB>hexkey" lines as perlWalk, so the two strings can be compared
// directly.
std::string ourWalk(Tag* tag) {
  IndexCursor c(tag);
  std::string out;
  Status s = c.first();
  while (s && c.valid()) {
    out += std::to_string(c.recno()) + "\t" + hex(c.key()) + "\n";
    s = c.next();
  }
  // s holds the status that ended the loop, which is ok when the cursor simply ran past the last
  // entry.
  EXPECT_TRUE(s) << s.toString();
  return out;
}

std::unique_ptr<IndexFile> openFixture(const std::string& rel) {
  std::unique_ptr<IndexFile> f;
  Status s = IndexFile::open(Env::posix(), kFixtures + rel, false, &f);
  // Uses EXPECT rather than ASSERT and returns null on failure, so callers must check the pointer
  // themselves.
  EXPECT_TRUE(s) << rel << ": " << s.toString();
  return f;
}

struct FixtureTag {
  const char* file;
  const char* tag;
  KeyKind kind;
  // Expected entry count, which check(), count() and the forward walk must all report.
  uint64_t entries;
};

constexpr KeyKind C = KeyKind::kCharacter;
constexpr KeyKind B = KeyKind::kBinary;

// Per tag, the expected key kind and entry count. Tags of kind B are also walked by Perl with
// --binary.
const FixtureTag kFixtureTags[] = {
    {"coverage/SavedCovLog.cdx", "AVG", B, 274},
    // PINYIN collation weights pad with zero bytes.
    {"coverage/SavedCovLog.cdx", "CODE", B, 274},
    {"coverage/SavedCovLog.cdx", "FILETYPE", B, 274},
    {"coverage/SavedCovLog.cdx", "FIRST", B, 274},
    {"coverage/SavedCovLog.cdx", "HITS", B, 274},
    {"coverage/SavedCovLog.cdx", "LINE", B, 274},
    {"coverage/SavedCovLog.cdx", "METHOD", B, 274},
    {"coverage/SavedCovLog.cdx", "OBJCLASS", B, 274},
    {"coverage/SavedCovLog.cdx", "PLINE", B, 274},
    {"coverage/SavedCovLog.cdx", "SOURCE", B, 274},
    {"coverage/SavedCovLog.cdx", "TOTAL", B, 274},
    {"dbd-xbase/rooms.cdx", "AUDIO", C, 13},
    {"dbd-xbase/rooms.cdx", "FACILITY", C, 42},
    {"dbd-xbase/rooms.cdx", "FILM", C, 6},
    {"dbd-xbase/rooms.cdx", "MAIN", C, 21},
    {"dbd-xbase/rooms.cdx", "ROOMNAME", C, 42},
    {"issue115/issue115.cdx", "COD", C, 1},
    {"issue115/issue115.cdx", "DENUMIRE", C, 1},
    {"northwind/employees.cdx", "EMPLOYEEID", B, 9},
    {"northwind/employees.cdx", "LASTNAME", C, 9},
    {"northwind/employees.cdx", "POSTALCODE", C, 9},
    {"northwind/employees.cdx", "REPORTSTO", B, 9},
    {"northwind/orders.cdx", "CUSTOMERID", C, 830},
    {"northwind/orders.cdx", "EMPLOYEEID", B, 830},
    {"northwind/orders.cdx", "ORDERDATE", B, 830},
    {"northwind/orders.cdx", "ORDERID", B, 830},
    {"northwind/orders.cdx", "SHIPPEDDAT", B, 830},
    {"northwind/orders.cdx", "SHIPPERID", B, 830},
    {"sedona/genres.cdx", "GENREID", B, 13},
    {"vfp-data/customer.cdx", "COMPANY", C, 92},
    {"vfp-data/customer.cdx", "CONTACT", C, 92},
    {"vfp-data/customer.cdx", "COUNTRY", C, 92},
    {"vfp-data/customer.cdx", "CUST_ID", C, 92},
    {"vfp-data/customer.cdx", "POSTALCODE", C, 92},
    {"foxprodb/contacts.CDX", "CONTACT_ID", B, 5},
    {"foxprodb/contacts.CDX", "TYPE_ID", B, 5},
    {"foxprodb/setup.CDX", "KEY_NAME", C, 3},
    {"foxprodb/types.CDX", "TYPE_ID", B, 2},
};

TEST(CdxFixture, EveryTagWalksChecksAndMatchesPerl) {
  bool perl = perlXBaseInstalled();
  if (!perl) GTEST_LOG_(WARNING) << "Perl XBase missing: skipping the cross-read";
  // Opens each fixture file once and shares it among its tags. operator[] creates an empty slot on
  // first use, which the line after it fills.
  std::map<std::string, std::unique_ptr<IndexFile>> files;
  for (const FixtureTag& ft : kFixtureTags) {
    SCOPED_TRACE(std::string(ft.file) + " " + ft.tag);
    auto& f = files[ft.file];
    if (!f) f = openFixture(ft.file);
    ASSERT_TRUE(f);
    Tag* tag = f->findTag(ft.tag);
    ASSERT_NE(tag, nullptr);
    // Set before the reads below, which all use this tag.
    ASSERT_TRUE(tag->setKeyKind(ft.kind));
    uint64_t checked = 0, counted = 0;
    Status s = tag->check(&checked);
    EXPECT_TRUE(s) << s.toString();
    ASSERT_TRUE(tag->count(&counted));
    EXPECT_EQ(checked, ft.entries);
    EXPECT_EQ(counted, ft.entries);

    std::string forward = ourWalk(tag);
    // ourWalk writes one line per entry, so counting newlines counts entries.
    EXPECT_EQ(static_cast<uint64_t>(std::count(forward.begin(), forward.end(), '\n')), ft.entries);
    if (perl) {
      EXPECT_EQ(forward, perlWalk(kFixtures + ft.file, ft.tag, ft.kind == B));
    }

    // The same entries backwards.
    std::vector<std::string> lines;
    IndexCursor c(tag);
    for (s = c.last(); s && c.valid(); s = c.prev()) {
      // Inserting each line at the front puts the backward walk back into forward order, so the
      // two strings must be equal.
      lines.insert(lines.begin(), std::to_string(c.recno()) + "\t" + hex(c.key()) + "\n");
    }
    ASSERT_TRUE(s) << s.toString();
    std::string backward;
    for (const auto& l : lines) backward += l;
    EXPECT_EQ(backward, forward);
  }
}

TEST(CdxFixture, TagListInCreationOrder) {
  auto rooms = openFixture("dbd-xbase/rooms.cdx");
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->format(), IndexFormat::kCdx);
  EXPECT_EQ(rooms->changeCounter(), 11u);
  std::vector<std::string> names;
  for (size_t i = 0; i < rooms->tagCount(); ++i) names.push_back(rooms->tag(i)->info().name);
  // ROOMNAME's header comes first in the file although the directory lists it last.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "ROOMNAME");
  for (size_t i = 1; i < names.size(); ++i) {
    // Strictly increasing offsets mean tag() numbers the tags by where their headers lie in the
    // file.
    EXPECT_LT(rooms->tag(i - 1)->info().headerOffset, rooms->tag(i)->info().headerOffset);
  }
  // "audio" finds the tag named AUDIO, so name lookup ignores case.
  const TagInfo& audio = rooms->findTag("audio")->info();
  EXPECT_EQ(audio.keyExpr, "roomname");
  EXPECT_EQ(audio.forExpr, "TRIM(UPPER(facility))==\"AUDIO\"");
  EXPECT_EQ(audio.keyLength, 10);
  EXPECT_EQ(audio.options, 0x68);
  EXPECT_TRUE(audio.hasFor());
  EXPECT_FALSE(audio.unique());
  const TagInfo& facility = rooms->findTag("FACILITY")->info();
  EXPECT_EQ(facility.forExpr, "");
  EXPECT_FALSE(facility.hasFor());

  auto issue = openFixture("issue115/issue115.cdx");
  const TagInfo& cod = issue->findTag("COD")->info();
  EXPECT_EQ(cod.options, 0x6C);
  EXPECT_TRUE(cod.candidate());
  EXPECT_EQ(cod.forExpr, ".NOT.DELETED()");

  auto orders = openFixture("northwind/orders.cdx");
  EXPECT_TRUE(orders->findTag("ORDERDATE")->info().nullable());
  EXPECT_EQ(orders->findTag("CUSTOMERID")->info().keyExpr, "customerid");

  auto cov = openFixture("coverage/SavedCovLog.cdx");
  EXPECT_EQ(cov->findTag("CODE")->info().collation, "PINYIN");
  EXPECT_TRUE(cov->findTag("CODE")->info().foreignCollation());
  // The file is open read-only, yet the refusal is kNotSupported, not kReadOnly: the
  // foreign-collation check is reported first.
  EXPECT_EQ(cov->findTag("CODE")->insert("x", 1).code(), Code::kNotSupported);
  EXPECT_EQ(cov->findTag("NOPE"), nullptr);
}

TEST(CdxFixture, SeekCharacterKeys) {
  auto setup = openFixture("foxprodb/setup.CDX");
  Tag* tag = setup->findTag("KEY_NAME");
  ASSERT_EQ(setup->tagCount(), 1u);
  EXPECT_EQ(tag->info().keyLength, 50);
  // The fixture holds CALLS (record 1), CONTACTS (record 2) and CONTACT_TYPES (record 3). Because
  // '_' (0x5F) sorts above 'T' (0x54), seeking "CONTACTT" lands on CONTACT_TYPES. Because 'a'
  // (0x61) sorts above '_', every key sorts below "CONTACTa", so that seek ends past the end. An
  // empty key sorts first, and "D" sorts after every key.
  struct Case {
    bool prefix;
    const char* key;
    const char* found;  // trimmed; nullptr = past the end
    uint32_t recno;
  } cases[] = {
      {false, "CALLS", "CALLS", 1},
      {false, "CONTACTS", "CONTACTS", 2},
      {false, "CONTACTT", "CONTACT_TYPES", 3},
      {true, "CONTACT", "CONTACTS", 2},
      {true, "CONTACT_", "CONTACT_TYPES", 3},
      {false, "", "CALLS", 1},
      {false, "A", "CALLS", 1},
      {false, "D", nullptr, 0},
      {true, "CONTACTa", nullptr, 0},
  };
  IndexCursor c(tag);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    // The status reports errors only; whether the seek found an entry is read from valid().
    ASSERT_TRUE(k.prefix ? c.seekPrefix(k.key) : c.seek(k.key));
    if (!k.found) {
      EXPECT_FALSE(c.valid());
      continue;
    }
    ASSERT_TRUE(c.valid());
    // key() returns the full 50-byte key, so the expected key is padded the same way.
    EXPECT_EQ(c.key(), characterKey(k.found, 50));
    EXPECT_EQ(c.recno(), k.recno);
  }
  // Seeking with a record number skips equal keys of lower records.
  ASSERT_TRUE(c.seek("CONTACTS", 3));
  EXPECT_EQ(c.recno(), 3u);
  // 51 bytes exceed the tag's key length of 50.
  EXPECT_EQ(c.seek(std::string(51, 'A')).code(), Code::kInvalidArgument);
}

TEST(CdxFixture, SeekBinaryKeys) {
  auto orders = openFixture("northwind/orders.cdx");
  Tag* id = orders->findTag("ORDERID");
  ASSERT_TRUE(id->setKeyKind(KeyKind::kBinary));
  IndexCursor c(id);
  ASSERT_TRUE(c.seek(integerKey(10500)));
  ASSERT_TRUE(c.valid());
  int32_t v;
  ASSERT_TRUE(decodeIntegerKey(c.key(), &v));
  EXPECT_EQ(v, 10500);
  // Northwind order ids run from 10248 in record order.
  EXPECT_EQ(c.recno(), 10500u - 10247u);

  // Nullable date key: a 0x80 marker byte, then the Julian day as a double.
  Tag* date = orders->findTag("ORDERDATE");
  ASSERT_TRUE(date->setKeyKind(KeyKind::kBinary));
  IndexCursor d(date);
  ASSERT_TRUE(d.first());
  EXPECT_EQ(d.key(), "\x80" + dateKey(2450269));  // 1996-07-04

  auto genres = openFixture("sedona/genres.cdx");
  Tag* g = genres->findTag("GENREID");
  ASSERT_TRUE(g->setKeyKind(KeyKind::kBinary));
  IndexCursor e(g);
  // Starting below every key and using a strict EXPECT_GT also checks that no two GENREID keys are
  // equal.
  double last = -1e300;
  int n = 0;
  for (Status s = e.first(); s && e.valid(); s = e.next(), ++n) {
    double x;
    ASSERT_TRUE(decodeNumericKey(e.key(), &x));
    EXPECT_GT(x, last);
    last = x;
  }
  EXPECT_EQ(n, 13);
}

TEST(CdxFixture, KeyEncodings) {
  // Judging by the expected bytes, a non-negative double has its sign bit flipped (1.0: 3ff0…
  // becomes bff0…), and a negative one has every bit inverted (-1.0: bff0… becomes 400f ff…). That
  // makes byte order follow numeric order.
  EXPECT_EQ(numericKey(0.0), std::string("\x80\0\0\0\0\0\0\0", 8));
  // Both zeros must encode to the same key, or equal values would sort apart.
  EXPECT_EQ(numericKey(-0.0), numericKey(0.0));
  EXPECT_EQ(numericKey(1.0), std::string("\xbf\xf0\0\0\0\0\0\0", 8));
  EXPECT_EQ(numericKey(-1.0), std::string("\x40\x0f\xff\xff\xff\xff\xff\xff", 8));
  const double values[] = {-1e300, -2.5, -1, -1e-300, 0, 1e-300, 1, 2.5, 1e300};
  for (size_t i = 0; i < std::size(values); ++i) {
    double back;
    ASSERT_TRUE(decodeNumericKey(numericKey(values[i]), &back));
    EXPECT_EQ(back, values[i]);
    if (i > 0) {
      // A plain string comparison of the encoded bytes must follow numeric order across signs and
      // magnitudes.
      EXPECT_LT(numericKey(values[i - 1]), numericKey(values[i]));
    }
  }
  // 1 encodes big-endian with the top bit set, as 80 00 00 01.
  EXPECT_EQ(integerKey(1), std::string("\x80\0\0\x01", 4));
  const int32_t ints[] = {INT32_MIN, -70000, -1, 0, 1, 70000, INT32_MAX};
  for (size_t i = 0; i < std::size(ints); ++i) {
    int32_t back;
    ASSERT_TRUE(decodeIntegerKey(integerKey(ints[i]), &back));
    EXPECT_EQ(back, ints[i]);
    if (i > 0) {
      EXPECT_LT(integerKey(ints[i - 1]), integerKey(ints[i]));
    }
  }
  // Character keys are padded with spaces or cut to the length given.
  EXPECT_EQ(characterKey("AB", 4), "AB  ");
  EXPECT_EQ(characterKey("ABCDEF", 4), "ABCD");
  EXPECT_EQ(logicalKey(true), "T");
  EXPECT_EQ(padByte(KeyKind::kBinary), '\0');
  double d;
  // A string of the wrong length is rejected rather than decoded.
  EXPECT_FALSE(decodeNumericKey("abc", &d));
}

}  // namespace
}  // namespace xbase
