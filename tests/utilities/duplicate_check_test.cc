// The duplicate check without its window: which records each kind of check
// lists and counts, the sounds-alike code, deleting a candidate, and the
// temporary index gone after a run, a cancelled run and a refused one.
#include "utilities/duplicate_check.h"

#include <QFile>

#include "utilities/dup_fixture.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace utilities {
namespace {

// Adds walk() to DupFileTest to show which records the cursor's current order reaches.
class DuplicateCheckTest : public DupFileTest {
 protected:
  // The records the cursor meets from its first to its last.
  std::vector<uint32_t> walk() {
    std::vector<uint32_t> recnos;
    // Follows the cursor's active order and filter from first to eof, leaving the cursor at eof.
    for (cursor.first(); !cursor.eof(); cursor.next()) recnos.push_back(cursor.recNo());
    return recnos;
  }
};

// found counts equal-neighbour pairs. listed holds each record that belongs to a pair once, so
// three equal records give found 2 and three names.
struct KindCase {
  const char* name;
  std::vector<Person> people;
  DupKind kind;
  int streetChars;
  int found;
  QStringList listed;  // last and first names of the candidates, in grid order
};

TEST_F(DuplicateCheckTest, EachKindListsTheRecordsOfEqualNeighbours) {
  // The street cases compare only the first streetChars characters: "12 Oak Street" and "12 Oak
  // Str." agree in 10 but not in 30. The sounds-alike cases match the codes tested below: Smith
  // and Smyth are both S530, and Jon and John are both J500. Names like "123" get an empty code
  // and never pair.
  const std::vector<KindCase> cases = {
      {"capitals do not matter",
       {{"Jones", "Ann"}, {"Brown", "Cy"}, {"JONES", "ANN"}},
       DupKind::kLastFirst,
       30,
       1,
       {"Jones Ann", "JONES ANN"}},
      {"a first initial is not a first name",
       {{"Jones", "Ann"}, {"Jones", "Andrew"}},
       DupKind::kLastFirst,
       30,
       0,
       {}},
      {"first initial",
       {{"Jones", "Ann"}, {"Jones", "Andrew"}, {"Jones", "Bob"}},
       DupKind::kLastInitial,
       30,
       1,
       {"Jones Andrew", "Jones Ann"}},
      {"three equal records are two pairs and three rows",
       {{"Smith", "Bob"}, {"Smith", "Bob"}, {"Smith", "Bob"}},
       DupKind::kLastFirst,
       30,
       2,
       {"Smith Bob", "Smith Bob", "Smith Bob"}},
      {"empty last names are never candidates",
       {{"", "Ann"}, {"", "Ann"}, {"", ""}, {"", ""}},
       DupKind::kLastFirst,
       30,
       0,
       {}},
      {"empty last names are never candidates by initial either",
       {{"", "Ann"}, {"", "Al"}},
       DupKind::kLastInitial,
       30,
       0,
       {}},
      {"deleted records are left out",
       {{"Jones", "Ann"}, {"Jones", "Ann", "", true}},
       DupKind::kLastFirst,
       30,
       0,
       {}},
      // Jonesa Nn shares the concatenated name key of Jones Ann and would sort
      // between the pair by record number.
      {"a record with the same run-together name does not hide a pair",
       {{"Jones", "Ann"}, {"Jonesa", "Nn"}, {"Jones", "Ann"}},
       DupKind::kLastFirst,
       30,
       1,
       {"Jones Ann", "Jones Ann"}},
      {"ten street characters",
       {{"Oak", "A", "12 Oak Street"}, {"Elm", "B", "12 Oak Str."}, {"Ash", "C", "12 Elm St"}},
       DupKind::kStreet,
       10,
       1,
       {"Elm B", "Oak A"}},
      {"the whole street",
       {{"Oak", "A", "12 Oak Street"}, {"Elm", "B", "12 Oak Str."}},
       DupKind::kStreet,
       30,
       0,
       {}},
      {"empty streets are never candidates",
       {{"Oak", "A", ""}, {"Elm", "B", ""}},
       DupKind::kStreet,
       30,
       0,
       {}},
      {"street capitals do not matter",
       {{"Oak", "A", "1 MAIN ST"}, {"Elm", "B", "1 main st"}},
       DupKind::kStreet,
       30,
       1,
       {"Oak A", "Elm B"}},
      {"sounds alike",
       {{"Smith", "Jon"}, {"Smithers", "Jon"}, {"Smyth", "John"}, {"Smith", "Mary"}},
       DupKind::kSoundsAlike,
       30,
       1,
       {"Smith Jon", "Smyth John"}},
      {"sounds alike is not written alike",
       {{"Smith", "Jon"}, {"Smyth", "John"}},
       DupKind::kLastFirst,
       30,
       0,
       {}},
      {"sounds alike includes written alike, not names without letters",
       {{"Lee", "Al"}, {"LEE", "AL"}, {"123", ""}, {"123", ""}},
       DupKind::kSoundsAlike,
       30,
       1,
       {"Lee Al", "LEE AL"}},
  };
  // Each case refills the file. An empty ui.shown shows that a normal run puts up no message.
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.name);
    fill(k.people);
    DuplicateCheck check(engine, ui, indexPath());
    const DuplicateCheck::Outcome out = check.run(k.kind, k.streetChars);
    EXPECT_FALSE(out.failed);
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(out.found, k.found);
    EXPECT_EQ(out.candidates, k.listed.size());
    // candidates() returns record numbers in grid order, turned into names here for comparison.
    EXPECT_EQ(lastFirst(check.candidates()), k.listed);
    EXPECT_TRUE(ui.shown.isEmpty());
  }
}

TEST_F(DuplicateCheckTest, TheTemporaryIndexIsTheCursorsOrderUntilItIsRemoved) {
  fill({{"Jones", "Ann"}, {"Brown", "Cy"}, {"Jones", "Ann"}});
  {
    DuplicateCheck check(engine, ui, indexPath());
    ASSERT_EQ(check.run(DupKind::kLastFirst, 30).found, 1);
    EXPECT_TRUE(QFile::exists(indexPath()));
    // While the check lives, its index is the engine's active order. That order reaches only the
    // two candidates, and the cursor starts on the first.
    EXPECT_EQ(engine.indexOrd(), check.indexOrder());
    EXPECT_EQ(cursor.recNo(), 1u);  // the first candidate
    EXPECT_EQ(walk(), (std::vector<uint32_t>{1, 3}));
  }
  // Destroying the check removes the file and restores the unfiltered order over all three
  // records.
  EXPECT_FALSE(QFile::exists(indexPath()));
  EXPECT_EQ(walk(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(DuplicateCheckTest, ACancelledRunKeepsWhatItFoundAndLeavesNoIndexBehind) {
  fill({{"A", "A"}, {"A", "A"}, {"B", "B"}, {"B", "B"}, {"C", "C"}, {"C", "C"}});
  std::vector<int> percents;
  {
    DuplicateCheck check(engine, ui, indexPath());
    const DuplicateCheck::Outcome out =
        check.run(DupKind::kLastFirst, 30, [&](int percent, int found) {
          percents.push_back(percent);
          return found < 1;  // the user cancels once the first pair is in
        });
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.found, 1);
    EXPECT_EQ(lastFirst(check.candidates()), (QStringList{"A A", "A A"}));
  }
  // These match 80 × k / 6 truncated for k of the 6 records walked: 13, then 26.
  EXPECT_EQ(percents, (std::vector<int>{13, 26}));  // the walk is the gauge's first 80%
  EXPECT_FALSE(QFile::exists(indexPath()));
}

TEST_F(DuplicateCheckTest, ALeftOverIndexIsReplacedAndARefusedIndexIsReported) {
  fill({{"Jones", "Ann"}, {"Jones", "Ann"}});
  // The leftover bytes at the index path must not stop the run. The run replaces the file and
  // still removes it afterwards.
  xbase::testing::writeFile(indexPath().toStdString(), "left behind by a crash");
  {
    DuplicateCheck check(engine, ui, indexPath());
    EXPECT_EQ(check.run(DupKind::kLastFirst, 30).candidates, 2);
  }
  EXPECT_FALSE(QFile::exists(indexPath()));

  // A folder that does not exist: nothing can be made there.
  DuplicateCheck check(engine, ui, QString::fromStdString(dir.file("none/_chkdup.idx")));
  const DuplicateCheck::Outcome out = check.run(DupKind::kLastFirst, 30);
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.found, 0);
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_TRUE(ui.shown[0].text.startsWith("The duplicate check could not be completed: "));
  EXPECT_EQ(check.indexOrder(), 0);
  EXPECT_EQ(engine.queryRecCount(), 2u);
}

TEST_F(DuplicateCheckTest, DeletingACandidateFlagsItAndDropsItFromTheList) {
  fill({{"Jones", "Ann"}, {"Jones", "Ann"}, {"Jones", "Ann"}});
  DuplicateCheck check(engine, ui, indexPath());
  ASSERT_EQ(check.run(DupKind::kLastFirst, 30).candidates, 3);
  // deleteCurrent acts on the cursor's record, so the cursor is placed on record 2 first.
  cursor.goTo(2);
  ASSERT_TRUE(check.deleteCurrent());
  EXPECT_EQ(check.candidates(), (std::vector<uint32_t>{1, 3}));
  cursor.goTo(2);
  EXPECT_TRUE(cursor.deleted());
  EXPECT_TRUE(cursor.logical("ISDEL"));
}

TEST(SoundexCode, CodesNamesTheClassicWay) {
  const xbase::CodePage& cp = xbase::CodePage::windows1252();
  // Lee pads to L000. Ashcraft tests letters with the same code across an H. Pfister tests a
  // letter coded like the first letter. Tymczak tests a vowel separating equal codes. Empty input
  // and names without letters give an empty code.
  const std::pair<const char*, const char*> cases[] = {
      {"Robert", "R163"},  {"Rupert", "R163"},   {"Ashcraft", "A261"}, {"Tymczak", "T522"},
      {"Pfister", "P236"}, {"Smith", "S530"},    {"smyth", "S530"},    {"Jon", "J500"},
      {"John", "J500"},    {"Lee", "L000"},      {"O'Brien", "O165"},  {"", ""},
      {"123", ""},         {"Honeyman", "H555"},
  };
  // Names are byte strings, so the code page decides which bytes count as letters.
  for (const auto& [name, code] : cases) EXPECT_EQ(soundexCode(name, cp), code) << name;
  // Accented letters are passed over: M\xfcller is Müller in Windows-1252.
  EXPECT_EQ(soundexCode("M\xfcller", cp), "M460");
}

}  // namespace
}  // namespace utilities
