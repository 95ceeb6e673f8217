// The state and ZIP check without its window: which records are
// questionable (lower-case states, bounds, ZIP+4, states with several runs
// of codes, blanks), their name order, cancel, and the temporary index
// removed whatever happens.
#include "utilities/state_zip_check.h"

#include <gtest/gtest.h>

#include <QFile>

#include "utilities/records_fixture.h"

namespace utilities {
namespace {

class StateZipCheckTest : public RecordsFileTest {
 protected:
  // The last names of the questionable records in the order the check
  // leaves the cursor in.
  QStringList listed() {
    QStringList out;
    for (cursor.first(); !cursor.eof(); cursor.next()) out << cursor.text("LNAME");
    return out;
  }
  data::SystemTables tables() { return data::SystemTables(makeShippedCsz(), ui); }
};

TEST_F(StateZipCheckTest, ListsExactlyTheQuestionableRecordsInNameOrder) {
  struct Case {
    AddressRow row;
    bool listed;  // with blanks passed over
  };
  const Case cases[] = {
      {{"Low", "a", "IL", "60000"}, false},       // the low bound
      {{"High", "a", "IL", "62999"}, false},      // the high bound
      {{"Plus", "a", "IL", "62999-1234"}, true},  // ZIP+4 above the high bound
      {{"Inside", "a", "IL", "61234-5678"}, false},
      {{"Below", "a", "IL", "59999"}, true},
      {{"Lower", "a", "il", "60601"}, true},  // the table's states are capitals
      {{"Unknown", "a", "XX", "60601"}, true},
      {{"Dcfirst", "a", "DC", "20001"}, false},   // a state's first run
      {{"Dcsecond", "a", "DC", "20500"}, false},  // its second run
      {{"Dcthird", "a", "DC", "56901"}, false},
      {{"Dcgap", "a", "DC", "20150"}, true},      // between its runs
      {{"Nysingle", "a", "NY", "06390"}, false},  // a run of one code
      {{"N", "a", "N", "07001"}, true},           // no state starts a longer one
      {{"Ontario", "a", "ON", "M5V 2T6"}, false},
      {{"Ontario2", "b", "ON", "M5V2T6"}, false},
      {{"Nozip", "a", "IL", ""}, false},
      {{"Nostate", "a", "", "60601"}, false},
      {{"Gone", "a", "XX", "1", "", true}, false},  // deleted
  };
  QList<AddressRow> rows;
  QStringList expected;
  for (const Case& k : cases) {
    rows << k.row;
    if (k.listed) expected << k.row.last;
  }
  std::sort(expected.begin(), expected.end(),
            [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
  for (bool exact : {false, true}) {
    makeRecords(exact ? "EXACT.DBF" : "LOOSE.DBF", rows);
    // The main window's own order and exact setting make no difference.
    engine.setOrder("ZIP");
    engine.setExact(exact);
    data::SystemTables t = tables();
    StateZipCheck check(engine, t, ui);
    const StateZipCheck::Outcome out = check.run(false);
    EXPECT_FALSE(out.failed);
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(out.found, expected.size());
    EXPECT_EQ(listed(), expected) << "exact " << exact;
    EXPECT_TRUE(QFile::exists(check.indexPath()));
    check.removeIndex();
    EXPECT_FALSE(QFile::exists(check.indexPath()));
    EXPECT_TRUE(ui.shown.isEmpty());
  }
}

TEST_F(StateZipCheckTest, TickedBlanksAreLookedUpLikeAnyOtherState) {
  makeRecords(
      "BLANK.DBF",
      {{"Nozip", "a", "IL", ""}, {"Nostate", "a", "", "60601"}, {"Fine", "a", "IL", "60601"}});
  data::SystemTables t = tables();
  StateZipCheck check(engine, t, ui);
  EXPECT_EQ(check.run(true).found, 2);
  EXPECT_EQ(listed(), (QStringList{"Nostate", "Nozip"}));
}

TEST_F(StateZipCheckTest, CancelKeepsWhatWasFoundAndProgressIsToldTheCount) {
  QList<AddressRow> rows;
  for (int i = 0; i < 50; ++i)
    rows << AddressRow{QString("Bad%1").arg(i, 2, 10, QChar('0')), "a", "XX", "1"};
  makeRecords("CANCEL.DBF", rows);
  data::SystemTables t = tables();
  StateZipCheck check(engine, t, ui);
  QList<int> founds;
  const StateZipCheck::Outcome out = check.run(false, [&](int percent, int found) {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    founds << found;
    return false;  // Cancel answered Yes at once
  });
  EXPECT_TRUE(out.cancelled);
  // Told once after the first record; a slow machine may be told again
  // while the one find goes into the index.
  ASSERT_FALSE(founds.isEmpty());
  for (int f : founds) EXPECT_EQ(f, 1);
  EXPECT_EQ(out.found, 1);
  EXPECT_EQ(listed(), QStringList{"Bad00"});
}

TEST_F(StateZipCheckTest, WithoutTheTableNothingIsLeftBehind) {
  makeRecords("NOCSZ.DBF", {{"Bad", "a", "XX", "1"}});
  const QString empty = QString::fromStdString(dir.file("nosysdata")) + "/";
  data::SystemTables t(empty, ui);
  {
    StateZipCheck check(engine, t, ui);
    const StateZipCheck::Outcome out = check.run(false);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(check.indexOrder(), 0);
    EXPECT_FALSE(QFile::exists(check.indexPath()));
  }
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to Open or Create CSZ.DBF"});
  EXPECT_EQ(engine.indexOrd(), 0);
}

TEST_F(StateZipCheckTest, TheIndexGoesWithTheCheckAndAStaleOneIsReplaced) {
  makeRecords("GOES.DBF", {{"Bad", "a", "XX", "1"}, {"Fine", "a", "IL", "60601"}});
  data::SystemTables t = tables();
  QString path;
  {
    StateZipCheck check(engine, t, ui);
    path = check.indexPath();
    xbase::testing::writeFile(path.toStdString(), "left by a check that never ended");
    EXPECT_EQ(check.run(false).found, 1);
    EXPECT_GT(check.indexOrder(), 0);
    EXPECT_EQ(listed(), QStringList{"Bad"});
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(engine.indexOrd(), 0);
  EXPECT_EQ(engine.queryRecCount(), 2u);
}

}  // namespace
}  // namespace utilities
