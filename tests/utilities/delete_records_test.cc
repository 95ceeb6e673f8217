// Deleting records in bulk without its window: the three ranges with and
// without a filter, the deletion flag and ISDEL on each record deleted,
// records deleted before left alone, and a record the engine refuses.
#include "utilities/delete_records.h"

#include <gtest/gtest.h>

#include "utilities/case_fixture.h"

namespace utilities {
namespace {

class DeleteRecordsTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    markThirdDeleted();
  }
  // Record 3 carries the deletion flag too, as the main window's Delete
  // leaves a record.
  void markThirdDeleted() {
    engine.setDeleted(false);
    cursor.goTo(3);
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(cursor.deleteRecord());
    ASSERT_TRUE(cursor.post());
    engine.setDeleted(true);
    ASSERT_TRUE(engine.query(""));
  }
  // Per record: "D" flagged deleted with ISDEL true, "-" neither, "?" one
  // without the other.
  QString marks() {
    QString out;
    engine.setDeleted(false);
    engine.query("");
    for (uint32_t r = 1; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      const bool flag = cursor.deleted(), isdel = cursor.logical("ISDEL");
      out += flag && isdel ? 'D' : !flag && !isdel ? '-' : '?';
    }
    engine.setDeleted(true);
    return out;
  }
  DeleteRecords deletion{engine, ui};
};

TEST_F(DeleteRecordsTest, EachRangeDeletesExactlyItsRecordsOnce) {
  struct Case {
    DeleteRange range;
    QString filter;  // also the view the main window sets for the run
    const char* marks;
    int deleted;
    QList<int> percents;
    const char* file;
  };
  const QString smith = "LNAME = \"s\"";
  const Case cases[] = {
      {DeleteRange::kAll, "", "", 3, {}, "A1.DBF"},  // emptied: the former live count
      {DeleteRange::kAll, smith, "", 3, {}, "A2.DBF"},
      {DeleteRange::kFilter, smith, "-DD-", 1, {100}, "F1.DBF"},
      {DeleteRange::kNotFilter, smith, "D-DD", 2, {50, 100}, "N1.DBF"},
      // Without a filter the filter ranges keep to the present view.
      {DeleteRange::kNotFilter, "", "DDDD", 3, {33, 66, 100}, "N2.DBF"},
  };
  for (const Case& k : cases) {
    makeFile(k.file);
    markThirdDeleted();
    ASSERT_TRUE(engine.query(k.filter));
    int posts = 0;
    cursor.beforePost = [&posts] { return ++posts > 0; };
    QList<int> percents;
    const auto out = deletion.run(k.range, k.filter, [&](int p) { percents << p; });
    cursor.beforePost = nullptr;
    EXPECT_EQ(out.deleted, k.deleted) << k.file;
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(posts, k.range == DeleteRange::kAll ? 0 : k.deleted) << k.file;
    EXPECT_EQ(percents, k.percents) << k.file;
    EXPECT_EQ(engine.dbFilter(), k.filter);
    EXPECT_EQ(marks(), k.marks) << k.file;
    EXPECT_TRUE(ui.shown.isEmpty());
  }
}

TEST_F(DeleteRecordsTest, ARefusedRecordIsToldStopsTheRunAndStaysAsItWas) {
  int posts = 0;
  cursor.beforePost = [&posts] { return ++posts < 2; };
  const auto out = deletion.run(DeleteRange::kNotFilter, "");
  cursor.beforePost = nullptr;
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.deleted, 1);
  EXPECT_EQ(ui.infoTexts(), QStringList{"The record could not be deleted: post refused"});
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_EQ(marks(), "D-D-");
}

}  // namespace
}  // namespace utilities
