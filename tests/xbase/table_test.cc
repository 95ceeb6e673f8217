/*
 * Exercises the xbase Table class end to end against real files in a temporary directory: creating
 * DBF/FPT pairs, opening, cursor movement, editing, queries, Windows-1252 text, packing, and
 * refusal of damaged or in-use files. Small helpers build a five-field schema (character, numeric,
 * logical, date, memo), open a table expecting success, append a fully posted record, and read a
 * field as text. Most tests create a file, drive it through a Table, then check either the raw
 * bytes on disk or what a reopened Table reports. The later tests check that creating a table
 * never overwrites files that another table, open or not, relies on.
 */
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_dir.h"

namespace xbase {
namespace {

using testing::readFile;
using testing::TestDir;
using testing::writeFile;

// Record width follows from these lengths: 1 deletion-flag byte plus 20+8+1+8+10 gives 48 bytes,
// the figure the layout test checks.
FieldList peopleFields() {
  return {{"LNAME", FieldType::kCharacter, 20},
          {"AMOUNT", FieldType::kNumeric, 8, 2},
          {"PAID", FieldType::kLogical, 1},
          {"BORN", FieldType::kDate, 8},
          {"NOTES", FieldType::kMemo, 10}};
}

// EXPECT rather than ASSERT lets this return a value; on failure the returned pointer is null and
// the caller's next use ends the test.
std::unique_ptr<Table> openTable(const std::string& path, OpenOptions o = {}) {
  std::unique_ptr<Table> t;
  Status s = Table::open(path, o, &t);
  EXPECT_TRUE(s) << s.toString();
  return t;
}

// Fields are addressed by index in peopleFields order; post() is what writes the appended record,
// so a failed step leaves nothing written.
void addPerson(Table& t, const std::string& name, double amount, bool paid,
               const std::string& born, const std::string& notes) {
  ASSERT_TRUE(t.append());
  ASSERT_TRUE(t.setText(0, name));
  ASSERT_TRUE(t.setNumber(1, amount));
  ASSERT_TRUE(t.setLogical(2, paid));
  ASSERT_TRUE(t.setText(3, born));
  ASSERT_TRUE(t.setMemo(4, notes));
  Status s = t.post();
  ASSERT_TRUE(s) << s.toString();
}

// The expectations elsewhere show the result without padding, e.g. "N1" from a 20-wide field and
// "1.00" from an 8-wide numeric.
std::string text(Table& t, int field) {
  std::string v;
  EXPECT_TRUE(t.getText(field, &v, true));
  return v;
}

TEST(TableFormat, NewFileHasFoxProLayout) {
  TestDir dir;
  const std::string path = dir.file("PEOPLE.DBF");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  {
    auto t = openTable(path);
    addPerson(*t, "Smith", 12.5, true, "19700304", "First memo line\r\nsecond line");
    addPerson(*t, "Jones", -3.25, false, "20011231", "");
  }
  std::string b = readFile(path);
  // 32-byte file header, one 32-byte descriptor per field and one terminator byte give 193; each
  // record is 48 bytes, so the file is 193 + 96 + 1 end marker = 290.
  const size_t header = 32 + 5 * 32 + 1, rec = 1 + 20 + 8 + 1 + 8 + 10;
  ASSERT_EQ(b.size(), header + 2 * rec + 1);
  EXPECT_EQ(uint8_t(b[0]), 0xF5);
  EXPECT_EQ(uint8_t(b[4]), 2);                       // records
  // Header length is a little-endian 16-bit value at bytes 8 and 9.
  EXPECT_EQ(uint8_t(b[8]) | uint8_t(b[9]) << 8, header);
  EXPECT_EQ(uint8_t(b[10]), rec);
  EXPECT_EQ(uint8_t(b[29]), 0x03);                   // Windows-1252
  EXPECT_EQ(uint8_t(b[header - 1]), 0x0D);
  EXPECT_EQ(uint8_t(b.back()), 0x1A);
  // The first 38 bytes of a record: the blank deletion flag, "Smith" padded to 20, 12.5
  // right-aligned in 8 with two decimals, "T", and the date as YYYYMMDD.
  EXPECT_EQ(b.substr(header, rec - 10),
            std::string(" Smith                  12.50T19700304"));
  EXPECT_EQ(b.substr(header + rec + 38, 10), "          ");  // empty memo: no block
  // The memo field holds the block number as right-aligned digits in its 10 bytes.
  EXPECT_EQ(b.substr(header + 38, 10), "         8");      // first memo block after the header

  // Without a memo field the version is 0x03 and there is no FPT.
  const std::string plain = dir.file("plain.dbf");
  // A table without memo fields gets the plain version byte and no memo file.
  ASSERT_TRUE(Table::create(plain, {{"A", FieldType::kCharacter, 3}}));
  EXPECT_EQ(uint8_t(readFile(plain)[0]), 0x03);
  EXPECT_FALSE(std::filesystem::exists(dir.file("plain.fpt")));
}

TEST(TableFormat, RejectsBadFieldLists) {
  TestDir dir;
  struct Case {
    FieldList fields;
    Code code;
  } cases[] = {
      {{}, Code::kInvalidArgument},
      {{{"1BAD", FieldType::kCharacter, 5}}, Code::kInvalidArgument},
      {{{"NAMETOOLONG", FieldType::kCharacter, 5}}, Code::kInvalidArgument},
      {{{"A", FieldType::kCharacter, 0}}, Code::kInvalidArgument},
      {{{"A", FieldType::kCharacter, 255}}, Code::kInvalidArgument},
      {{{"A", FieldType::kNumeric, 5, 4}}, Code::kInvalidArgument},
      {{{"A", FieldType::kCharacter, 5}, {"a", FieldType::kCharacter, 5}}, Code::kInvalidArgument},
      {{{"A", FieldType::kInteger, 4}}, Code::kNotSupported},
  };
  // Each case reuses the same file name; every create here is expected to fail, so no file from
  // one case affects the next.
  for (const auto& c : cases) {
    Status s = Table::create(dir.file("X.DBF"), c.fields);
    EXPECT_EQ(s.code(), c.code) << s.toString();
  }
}

TEST(TableCursor, NavigationEditingAndDeletion) {
  TestDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  auto t = openTable(path);
  // An empty table is at both ends at once.
  EXPECT_TRUE(t->eof());
  EXPECT_TRUE(t->bof());
  EXPECT_EQ(t->recno(), 1u);  // record count + 1 when there is no record
  for (int i = 1; i <= 5; ++i)
    addPerson(*t, "N" + std::to_string(i), i, i % 2, "", i == 3 ? "three" : "");
  EXPECT_EQ(t->recordCount(), 5u);
  // After appends the cursor sits on the record just posted.
  EXPECT_EQ(t->recno(), 5u);

  ASSERT_TRUE(t->goTop());
  EXPECT_EQ(text(*t, 0), "N1");
  // Skipping back from the first record sets bof but leaves the cursor on record 1.
  ASSERT_TRUE(t->skip(-1));
  EXPECT_TRUE(t->bof());
  EXPECT_EQ(t->recno(), 1u);
  ASSERT_TRUE(t->skip(3));
  EXPECT_EQ(t->recno(), 4u);
  // Overshooting the end lands on the phantom record count + 1, here 6, and skip still reports
  // success.
  ASSERT_TRUE(t->skip(10));
  EXPECT_TRUE(t->eof());
  EXPECT_EQ(t->recno(), 6u);
  ASSERT_TRUE(t->skip(-1));
  EXPECT_EQ(t->recno(), 5u);
  ASSERT_TRUE(t->go(3));
  std::string memo;
  ASSERT_TRUE(t->getMemo(4, &memo));
  EXPECT_EQ(memo, "three");
  // Going to a number past the end succeeds and leaves the cursor at eof rather than failing.
  ASSERT_TRUE(t->go(99));
  EXPECT_TRUE(t->eof());

  // Edit, then cancel: nothing changes. Edit and post: the change stays.
  ASSERT_TRUE(t->go(2));
  ASSERT_TRUE(t->edit());
  ASSERT_TRUE(t->setText(0, "Changed"));
  EXPECT_EQ(text(*t, 0), "Changed");
  t->cancel();
  EXPECT_EQ(text(*t, 0), "N2");
  ASSERT_TRUE(t->edit());
  // "Müller" is accepted because ü exists in Windows-1252; the reopen below checks it round-trips.
  ASSERT_TRUE(t->setText(0, "Müller"));
  ASSERT_TRUE(t->setMemo(4, "now with a memo"));
  ASSERT_TRUE(t->post());

  // An append that is cancelled leaves no record.
  ASSERT_TRUE(t->append());
  t->cancel();
  EXPECT_EQ(t->recordCount(), 5u);

  // Deleted records vanish from navigation once hidden, and come back on recall.
  ASSERT_TRUE(t->go(1));
  ASSERT_TRUE(t->markDeleted());
  ASSERT_TRUE(t->go(4));
  ASSERT_TRUE(t->markDeleted());
  // With deleted records hidden, records 1 and 4 drop out, leaving 2, 3 and 5: goTop lands on 2
  // and skip(2) goes 2 → 3 → 5.
  t->setShowDeleted(false);
  ASSERT_TRUE(t->goTop());
  EXPECT_EQ(t->recno(), 2u);
  EXPECT_EQ(t->queryRecCount(), 3u);
  ASSERT_TRUE(t->skip(2));
  EXPECT_EQ(t->recno(), 5u);
  // Going to a record by number still reaches a hidden deleted record, which is what lets recall
  // undo the deletion.
  ASSERT_TRUE(t->go(4));
  ASSERT_TRUE(t->recall());
  EXPECT_EQ(t->queryRecCount(), 4u);
  t->close();

  // Reopening checks that the edit, the memo and the deletion flag were all written to disk;
  // record 1 keeps its data when deleted.
  auto again = openTable(path);
  ASSERT_TRUE(again->go(2));
  EXPECT_EQ(text(*again, 0), "Müller");
  ASSERT_TRUE(again->getMemo(4, &memo));
  EXPECT_EQ(memo, "now with a memo");
  ASSERT_TRUE(again->go(1));
  EXPECT_TRUE(again->deleted());
  EXPECT_EQ(text(*again, 1), "1.00");
  EXPECT_EQ(text(*again, 2), "T");
}

TEST(TableCursor, QueryRestrictsNavigationAndCount) {
  TestDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  auto t = openTable(path);
  const char* names[] = {"Jones", "jonas", "Smith", "JONES", "Brown"};
  for (int i = 0; i < 5; ++i) addPerson(*t, names[i], i, i == 1, "", "");
  // The string comparison matches by prefix and UPPER folds case, so Jones, jonas and JONES
  // (records 1, 2, 4) match and Smith and Brown do not.
  ASSERT_TRUE(t->setQuery("UPPER(LNAME)=\"JON\""));
  EXPECT_EQ(t->query(), "UPPER(LNAME)=\"JON\"");
  EXPECT_EQ(t->queryRecCount(), 3u);
  // Setting a query moves the cursor to the first matching record.
  EXPECT_EQ(t->recno(), 1u);
  ASSERT_TRUE(t->skip(1));
  EXPECT_EQ(t->recno(), 2u);
  ASSERT_TRUE(t->skip(1));
  EXPECT_EQ(t->recno(), 4u);
  ASSERT_TRUE(t->skip(1));
  EXPECT_TRUE(t->eof());

  // A malformed expression is refused and the view stays as it was.
  Status s = t->setQuery("UPPER(LNAME=");
  EXPECT_EQ(s.code(), Code::kSyntax);
  EXPECT_EQ(t->queryRecCount(), 3u);
  EXPECT_EQ(t->setQuery("LNAME").code(), Code::kSyntax);  // not a condition

  // Only record 2 (i == 1) is paid, and none is deleted, so one record qualifies.
  ASSERT_TRUE(t->setQuery("PAID .and. !DELETED()"));
  EXPECT_EQ(t->queryRecCount(), 1u);
  // An empty expression removes the restriction and all five records count again.
  ASSERT_TRUE(t->setQuery(""));
  EXPECT_EQ(t->query(), "");
  EXPECT_EQ(t->queryRecCount(), 5u);
}

TEST(TableText, CodePageBoundary) {
  TestDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  auto t = openTable(path);
  addPerson(*t, "Señor €uro – ’", 0, false, "", "Zoë\r\nœuvre");
  EXPECT_EQ(text(*t, 0), "Señor €uro – ’");
  // Stored as Windows-1252 bytes, one per character.
  std::string rec(t->recordBytes());
  EXPECT_EQ(rec.substr(1, 14), "Se\xF1or \x80uro \x96 \x92");

  ASSERT_TRUE(t->edit());
  // Ω has no Windows-1252 byte, so the value is refused with an encoding error whose message names
  // the offending character.
  Status s = t->setText(0, "Ωmega");
  EXPECT_EQ(s.code(), Code::kEncoding);
  EXPECT_NE(s.message().find("Ω"), std::string::npos) << s.message();
  EXPECT_EQ(t->setMemo(4, "日本").code(), Code::kEncoding);
  EXPECT_EQ(text(*t, 0), "Señor €uro – ’");  // the refused value changed nothing
  // Text longer than the field is cut to the field width, 20 characters, rather than refused.
  ASSERT_TRUE(t->setText(0, "a much longer name than twenty characters"));
  EXPECT_EQ(text(*t, 0), "a much longer name t");
  // Nine digits cannot fit an 8-wide field with two decimals, so the number is refused instead of
  // truncated.
  EXPECT_EQ(t->setNumber(1, 123456789).code(), Code::kInvalidArgument);
  // February 31 is not a real date, so the date field refuses it.
  EXPECT_EQ(t->setText(3, "19970231").code(), Code::kInvalidArgument);
  t->cancel();
}

TEST(TableRewrite, PackDropsDeletedAndCompactsMemo) {
  TestDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  auto t = openTable(path);
  // Each record gets a 200-character memo of one letter, so the memo file grows with every record.
  for (int i = 1; i <= 40; ++i)
    addPerson(*t, "P" + std::to_string(i), i, false, "", std::string(200, 'a' + i % 26));
  // Deleting every odd record leaves the 20 even ones, P2 through P40.
  for (int i = 1; i <= 40; i += 2) {
    ASSERT_TRUE(t->go(i));
    ASSERT_TRUE(t->markDeleted());
  }
  ASSERT_TRUE(t->go(2));  // an edited memo leaves its old blocks behind until the pack
  ASSERT_TRUE(t->edit());
  ASSERT_TRUE(t->setMemo(4, "short"));
  ASSERT_TRUE(t->post());
  auto fptBefore = std::filesystem::file_size(dir.file("T.FPT"));

  std::vector<int> seen;
  // The callback receives progress values; the test requires them to start at 0, end at 100 and
  // never go down, and returns true each time.
  ASSERT_TRUE(t->pack([&](int p) {
    seen.push_back(p);
    return true;
  }));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(t->recordCount(), 20u);
  // Half the memos are dropped and the stale blocks of record 2's old memo are reclaimed, so the
  // memo file must shrink below 60% of its size.
  EXPECT_LT(std::filesystem::file_size(dir.file("T.FPT")), fptBefore * 3 / 5);
  std::string memo;
  ASSERT_TRUE(t->go(1));
  EXPECT_EQ(text(*t, 0), "P2");
  ASSERT_TRUE(t->getMemo(4, &memo));
  EXPECT_EQ(memo, "short");
  ASSERT_TRUE(t->go(20));
  EXPECT_EQ(text(*t, 0), "P40");
  ASSERT_TRUE(t->getMemo(4, &memo));
  // 40 % 26 is 14, so P40's memo is 200 copies of 'o'.
  EXPECT_EQ(memo, std::string(200, 'a' + 40 % 26));
  // Pack must leave no temporary files beside the table once it finishes.
  EXPECT_FALSE(std::filesystem::exists(path + ".swap"));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  ASSERT_TRUE(t->zap());
  EXPECT_EQ(t->recordCount(), 0u);
  EXPECT_TRUE(t->eof());
  t->close();
  // After zap only the header (193 bytes) and the end-of-file marker remain.
  EXPECT_EQ(std::filesystem::file_size(path), 32u + 5 * 32 + 1 + 1);

  // The empty table is reopened just to copy its structure; the copy keeps all five fields and no
  // records.
  ASSERT_TRUE(openTable(path)->copyStructure(dir.file("COPY.DBF")));
  auto copy = openTable(dir.file("COPY.DBF"));
  EXPECT_EQ(copy->fields().size(), 5u);
  EXPECT_EQ(copy->recordCount(), 0u);
}

TEST(TableOpen, ExclusiveOpenIsRefusedWhileInUse) {
  TestDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  auto first = openTable(path);
  std::unique_ptr<Table> second;
  // While the first Table holds the file, a second open with default options is refused as in use;
  // after close it succeeds.
  EXPECT_EQ(Table::open(path, {}, &second).code(), Code::kInUse);
  first->close();
  EXPECT_TRUE(Table::open(path, {}, &second));
}

TEST(TableOpen, FindsFilesWithoutRegardToCase) {
  TestDir dir;
  ASSERT_TRUE(Table::create(dir.file("label.dbf"), peopleFields()));
  EXPECT_TRUE(std::filesystem::exists(dir.file("label.fpt")));
  auto t = openTable(dir.file("LABEL.DBF"));
  // Opening by a name in another case resolves to the names actually on disk for both the table
  // and its memo file.
  EXPECT_EQ(t->path(), dir.file("label.dbf"));
  EXPECT_EQ(t->memoPath(), dir.file("label.fpt"));
}

// Damaged files: each is refused with a typed error, never a crash.
TEST(TableOpen, DamagedFilesGiveTypedErrors) {
  TestDir dir;
  const std::string good = dir.file("GOOD.DBF");
  ASSERT_TRUE(Table::create(good, peopleFields()));
  {
    auto t = openTable(good);
    addPerson(*t, "Smith", 1, true, "", "memo text");
  }
  const std::string bytes = readFile(good);
  const std::string memo = readFile(dir.file("GOOD.FPT"));
  // Returns a copy of the good file with patch written over the bytes starting at the given
  // offset.
  auto with = [&](size_t at, std::string patch) {
    std::string b = bytes;
    b.replace(at, patch.size(), patch);
    return b;
  };
  // Every case is opened with the good memo file beside it, so any refusal comes from the damaged
  // DBF alone.
  struct Case {
    const char* what;
    std::string dbf;
    Code code;
  } cases[] = {
      {"empty file", "", Code::kCorrupt},
      {"truncated header", bytes.substr(0, 20), Code::kCorrupt},
      {"header cut inside the fields", bytes.substr(0, 100), Code::kCorrupt},
      {"record length disagrees", with(10, std::string("\x31\x00", 2)), Code::kCorrupt},
      {"header length beyond file", with(8, std::string("\xff\x7f", 2)), Code::kCorrupt},
      {"header length too small", with(8, std::string("\x21\x00", 2)), Code::kCorrupt},
      {"field count beyond header", with(8, std::string("\x61\x00", 2)), Code::kCorrupt},
      {"unknown field type", with(32 + 11, "X"), Code::kCorrupt},
      {"zero field length", with(32 + 16, std::string(1, '\0')), Code::kCorrupt},
      // A binary field narrower (or wider) than its type: reads would leave
      // the record.
      {"currency field not 8 bytes", with(32 + 11, "Y"), Code::kCorrupt},
      {"integer field not 4 bytes", with(32 + 11, "I"), Code::kCorrupt},
      {"unsupported code page", with(29, "\x7A"), Code::kNotSupported},
  };
  for (const auto& c : cases) {
    writeFile(dir.file("BAD.DBF"), c.dbf);
    writeFile(dir.file("BAD.FPT"), memo);
    std::unique_ptr<Table> t;
    Status s = Table::open(dir.file("BAD.DBF"), {}, &t);
    EXPECT_EQ(s.code(), c.code) << c.what << ": " << s.toString();
  }

  std::unique_ptr<Table> t;
  // A directory path is refused as an argument error, distinct from a missing file.
  EXPECT_EQ(Table::open(dir.path(), {}, &t).code(), Code::kInvalidArgument);  // a folder
  EXPECT_EQ(Table::open(dir.file("NONE.DBF"), {}, &t).code(), Code::kNotFound);
  std::filesystem::remove(dir.file("BAD.FPT"));
  writeFile(dir.file("BAD.DBF"), bytes);
  // The good DBF with its memo file removed is refused as not found, since the table declares a
  // memo field.
  EXPECT_EQ(Table::open(dir.file("BAD.DBF"), {}, &t).code(), Code::kNotFound);  // memo missing

  // A header count beyond the records present is cut back, not trusted.
  writeFile(dir.file("BAD.DBF"), with(4, std::string("\x09\x00", 2)));
  writeFile(dir.file("BAD.FPT"), memo);
  ASSERT_TRUE(Table::open(dir.file("BAD.DBF"), {}, &t));
  EXPECT_EQ(t->recordCount(), 1u);
  EXPECT_TRUE(t->countWasRepaired());
  t.reset();

  // Memo pointers past the end of the memo file, or a block length beyond it.
  const size_t memoAt = 32 + 5 * 32 + 1 + 1 + 20 + 8 + 1 + 8;
  // Open still succeeds with a bad memo pointer; the damage only surfaces as a corrupt error when
  // the memo is read.
  writeFile(dir.file("BAD.DBF"), with(memoAt, "     99999"));
  ASSERT_TRUE(Table::open(dir.file("BAD.DBF"), {}, &t));
  std::string out;
  EXPECT_EQ(t->getMemo(4, &out).code(), Code::kCorrupt);
  t.reset();
  writeFile(dir.file("BAD.DBF"), bytes);
  std::string longMemo = memo;
  // Bytes 4 to 7 of the first block after the 512-byte memo header hold the block's length; a huge
  // value must be refused rather than read past the file.
  longMemo.replace(512 + 4, 4, std::string("\x7f\xff\xff\xff", 4));
  writeFile(dir.file("BAD.FPT"), longMemo);
  ASSERT_TRUE(Table::open(dir.file("BAD.DBF"), {}, &t));
  EXPECT_EQ(t->getMemo(4, &out).code(), Code::kCorrupt);
}

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

// 2.675 and 0.125 are written with halves going up, -2.5 and -0.5 go away from zero, and a value
// that rounds to zero, like -0.004, is stored without a minus sign.
TEST(TableValues, NumbersRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int width, decimals;
    const char* stored;
  } cases[] = {
      {2.675, 10, 2, "      2.68"}, {0.125, 6, 2, "  0.13"}, {2.5, 4, 0, "   3"},
      {-2.5, 4, 0, "  -3"},         {-0.5, 4, 0, "  -1"},   {-0.004, 6, 2, "  0.00"},
      {-0.4, 4, 0, "   0"},         {1234.5, 6, 1, "1234.5"}, {9999999.99, 10, 2, "9999999.99"},
  };
  testing::TestDir dir;
  for (const auto& c : cases) {
    FieldDef f{"N", FieldType::kNumeric, static_cast<uint16_t>(c.width),
               static_cast<uint8_t>(c.decimals)};
    f.offset = 1;
    std::string rec(1 + c.width, ' ');
    ASSERT_TRUE(Table::create(dir.file("N.DBF"), {f}));
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(dir.file("N.DBF"), {}, &t));
    ASSERT_TRUE(t->append());
    ASSERT_TRUE(t->setNumber(0, c.value));
    EXPECT_EQ(std::string(t->recordBytes().substr(1)), c.stored) << c.value;
  }
}

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

// A copy or export aimed at a table that is open (here, or by another
// cursor reading it) must not empty it under its reader.
TEST(TableCreate, RefusesToReplaceATableThatIsOpen) {
  TestDir dir;
  const std::string path = dir.file("open.dbf");
  ASSERT_TRUE(Table::create(path, peopleFields()));
  // Two passes: a writable exclusive open that adds one record, then a shared read-only open; the
  // record from the first pass is still there in the second.
  for (bool exclusive : {true, false}) {
    OpenOptions o;
    o.exclusive = exclusive;
    o.readOnly = !exclusive;
    auto t = openTable(path, o);
    if (exclusive) {
      ASSERT_TRUE(t->append());
      ASSERT_TRUE(t->setText(0, "kept"));
      ASSERT_TRUE(t->post());
    }
    const std::string before = readFile(path);
    Status s = Table::create(path, peopleFields());
    EXPECT_EQ(s.code(), Code::kInUse) << s.toString();
    // Copying a table's structure onto its own path must be refused with the same code as create.
    EXPECT_EQ(s.code(), t->copyStructure(path).code());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(t->recordCount(), 1u);
  }
  // Closed, it is replaced as asked.
  EXPECT_TRUE(Table::create(path, peopleFields()));
  // Once nothing holds the file, create replaces it and the new table is empty.
  EXPECT_EQ(openTable(path)->recordCount(), 0u);
}

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

// A table with a memo in each of its records, written as name.
void writeMemoTable(const std::string& path, int records) {
  // Record i gets memo "memo i", so memos() on the result returns "memo 0", "memo 1" and so on in
  // order.
  ASSERT_TRUE(Table::create(path, peopleFields()));
  auto t = openTable(path);
  for (int i = 0; i < records; ++i)
    addPerson(*t, "P" + std::to_string(i), i, false, "", "memo " + std::to_string(i));
  ASSERT_TRUE(t->close());
}

// Walks the whole table from the top and collects field 4, the memo field, of each visible record.
std::vector<std::string> memos(Table& t) {
  std::vector<std::string> out;
  for (t.goTop(); !t.eof(); t.skip(1)) {
    std::string v;
    EXPECT_TRUE(t.getMemo(4, &v));
    out.push_back(v);
  }
  return out;
}

// A new table is named like an existing one but for letter case: the memo
// file it writes is its own, never the other table's that a lookup without
// regard to case would find.
TEST(TableCreate, NeverEmptiesTheMemoFileOfATableNamedOtherwise) {
  const std::vector<std::string> three = {"memo 0", "memo 1", "memo 2"};
  // A fresh TestDir per pass keeps the open and closed variants from sharing files.
  for (bool otherOpen : {false, true}) {
    TestDir dir;
    writeMemoTable(dir.file("BACKUP.DBF"), 3);
    const std::string before = readFile(dir.file("BACKUP.FPT"));
    std::unique_ptr<Table> other;
    if (otherOpen) other = openTable(dir.file("BACKUP.DBF"));
    // On a case-sensitive filesystem BACKUP.DBF and backup.dbf are separate tables, so this create
    // must succeed.
    Status s = Table::create(dir.file("backup.dbf"), peopleFields());
    ASSERT_TRUE(s) << s.toString();
    EXPECT_EQ(readFile(dir.file("BACKUP.FPT")), before);
    if (other) EXPECT_EQ(memos(*other), three);
    other.reset();
    auto made = openTable(dir.file("backup.dbf"));
    EXPECT_EQ(made->memoPath(), dir.file("backup.fpt"));
    addPerson(*made, "new", 1, true, "", "its own memo");
    ASSERT_TRUE(made->close());
    // Writing to the new table must go to backup.fpt and leave BACKUP.FPT byte for byte as it was.
    EXPECT_EQ(readFile(dir.file("BACKUP.FPT")), before);
    EXPECT_EQ(memos(*openTable(dir.file("BACKUP.DBF"))), three);
  }
}

// "BACKUP.DBF" reads "backup.fpt" when no "BACKUP.FPT" is there: a new
// "backup.dbf" would have to write that very file, and is refused instead.
TEST(TableCreate, RefusesAMemoFileAnotherTableReads) {
  for (bool otherOpen : {false, true}) {
    TestDir dir;
    writeMemoTable(dir.file("backup.dbf"), 2);
    // After the rename, BACKUP.DBF has no BACKUP.FPT and reads backup.fpt, the file a new
    // backup.dbf would write.
    std::filesystem::rename(dir.file("backup.dbf"), dir.file("BACKUP.DBF"));
    const std::string before = readFile(dir.file("backup.fpt"));
    std::unique_ptr<Table> other;
    if (otherOpen) other = openTable(dir.file("BACKUP.DBF"));
    Status s = Table::create(dir.file("backup.dbf"), peopleFields());
    // The refusal is an in-use error while the other table is open and an argument error when it
    // is closed; either way nothing is created or overwritten.
    EXPECT_EQ(s.code(), otherOpen ? Code::kInUse : Code::kInvalidArgument) << s.toString();
    EXPECT_EQ(readFile(dir.file("backup.fpt")), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("backup.dbf")));
  }
  // The table's own memo file is replaced with it.
  TestDir dir;
  writeMemoTable(dir.file("own.dbf"), 2);
  ASSERT_TRUE(Table::create(dir.file("own.dbf"), peopleFields()));
  EXPECT_TRUE(memos(*openTable(dir.file("own.dbf"))).empty());
  // Recreating a table resets its own memo file to just the 512-byte header.
  EXPECT_EQ(readFile(dir.file("own.fpt")).size(), 512u);
}

TEST(TableFiles, AreFoundUnderEveryLetterCaseAndInUseWhileAnyIsOpen) {
  TestDir dir;
  const std::string target = dir.file("backup.dbf");
  // With no files present the list is empty and the in-use check passes.
  EXPECT_TRUE(tableFilesPresent(Env::posix(), target).empty());
  EXPECT_TRUE(refuseIfInUse(Env::posix(), target));
  writeMemoTable(dir.file("BACKUP.DBF"), 1);
  std::filesystem::rename(dir.file("BACKUP.FPT"), dir.file("Backup.fpt"));
  writeFile(dir.file("backup.CDX"), "index");
  writeFile(dir.file("backup.txt"), "not the table's");
  // Files whose name matches the table's in any letter case are listed, in the order DBF, FPT,
  // CDX; backup.txt is left out.
  EXPECT_EQ(tableFilesPresent(Env::posix(), target),
            (std::vector<std::string>{dir.file("BACKUP.DBF"), dir.file("Backup.fpt"),
                                      dir.file("backup.CDX")}));
  EXPECT_TRUE(refuseIfInUse(Env::posix(), target));
  {
    auto open = openTable(dir.file("BACKUP.DBF"));
    // An open table under another letter case still makes the target name in use; once closed the
    // check passes again.
    EXPECT_EQ(refuseIfInUse(Env::posix(), target).code(), Code::kInUse);
  }
  EXPECT_TRUE(refuseIfInUse(Env::posix(), target));
}

}  // namespace
}  // namespace xbase
