// Choosing the records of a print run: the view of each choice (all records
// whatever the filter, the filter's view, the current record alone), where
// the walk starts, and the view, order and record put back afterwards.
#include "printing/record_choice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/address_file.h"
#include "data/apollo.h"
#include "platform/scripted_ui.h"

namespace printing {
namespace {

class RecordChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data::configureAddressCursor(cursor, &tagId);
    const QString path = dir.filePath("ADD0001.DBF");
    bool valid = false;
    ASSERT_TRUE(files.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(files.openQpwFile(path, cursor, engine, &valid));
    // Record 3 has ISDEL set; the filter shows the "s" names.
    const char* rows[][2] = {{"jones", "F"}, {"smith", "F"}, {"gone", "T"}, {"stone", "F"}};
    for (const auto& r : rows) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", r[0]));
      ASSERT_TRUE(cursor.setLogical("ISDEL", r[1][0] == 'T'));
      ASSERT_TRUE(cursor.post());
    }
  }
  // The last names the walk meets from where it stands.
  QStringList walk() {
    QStringList names;
    for (; !cursor.eof(); cursor.next()) names << cursor.text("LNAME");
    return names;
  }

  QTemporaryDir dir;
  QString tagId = "T1";
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::AddressFiles files{ui};
};

TEST_F(RecordChoiceTest, EachChoiceWalksItsRecordsAndEverythingIsPutBack) {
  const QString filter = "LNAME = \"s\"";
  struct Case {
    RecordScope scope;
    bool fromCurrent;
    uint32_t current;
    QStringList walked;
    QString message;
  } cases[] = {
      // All records: every record without ISDEL, the filter or not.
      {RecordScope::AllRecords, false, 2, {"jones", "smith", "stone"}, ""},
      {RecordScope::MatchingFilter, false, 4, {"smith", "stone"}, ""},
      {RecordScope::CurrentRecord, false, 4, {"stone"}, ""},
      {RecordScope::AllRecords, true, 2, {"smith", "stone"}, ""},
      {RecordScope::MatchingFilter, true, 4, {"stone"}, ""},
      // A current record the view does not hold: the first record.
      {RecordScope::AllRecords,
       true,
       3,
       {"jones", "smith", "stone"},
       "Current record is out of range. Starting with first record"},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(engine.query(filter));
    ASSERT_TRUE(engine.setOrder("LNAME"));
    engine.setDeleted(false);
    cursor.goTo(k.current);
    ui.clear();
    const int order = engine.indexOrd();
    {
      RecordChoice choice(engine, ui);
      ASSERT_TRUE(choice.begin(k.scope, k.fromCurrent));
      EXPECT_EQ(engine.dbFilter(), k.scope == RecordScope::AllRecords ? QString("NOT ISDEL")
                                   : k.scope == RecordScope::CurrentRecord
                                       ? QString("Recno()=%1").arg(k.current)
                                       : filter);
      // The walk changes the order, as presort does.
      EXPECT_EQ(walk(), k.walked) << int(k.scope) << k.fromCurrent;
      engine.setOrder(0);
      EXPECT_EQ(ui.infoTexts(), k.message.isEmpty() ? QStringList() : QStringList{k.message});
    }
    EXPECT_EQ(engine.dbFilter(), filter);
    EXPECT_EQ(engine.indexOrd(), order);
    EXPECT_EQ(cursor.recNo(), k.current);
  }
}

TEST_F(RecordChoiceTest, AnEmptyViewIsRefusedWithoutAWordAboutTheCurrentRecord) {
  ASSERT_TRUE(engine.query("LNAME = \"z\""));
  cursor.goTo(2);
  {
    RecordChoice choice(engine, ui);
    ASSERT_TRUE(choice.begin(RecordScope::MatchingFilter, true));
    EXPECT_TRUE(choice.empty());
    EXPECT_TRUE(choice.refuseWhenEmpty());
    EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
  }
  EXPECT_EQ(engine.dbFilter(), "LNAME = \"z\"");
  EXPECT_EQ(cursor.recNo(), 2u);

  ui.clear();
  RecordChoice choice(engine, ui);
  ASSERT_TRUE(choice.begin(RecordScope::AllRecords, false));
  EXPECT_FALSE(choice.empty());
  EXPECT_FALSE(choice.refuseWhenEmpty());
  EXPECT_TRUE(ui.infoTexts().isEmpty());
}

}  // namespace
}  // namespace printing
