// The record commands without a window: the beep at either end, Delete,
// Clone and the date, each refused by the engine too.
#include "mainwindow/record_commands.h"

#include <gtest/gtest.h>

#include "mainwindow/record_logic_test.h"

namespace mainwindow {
namespace {

// Fixture with Adams, Baker and Clark in last-name order, starting on Adams.
class RecordCommandsTest : public RecordLogicTest {
 protected:
  RecordCommandsTest() : commands(cursor, apollo, ui, filter, tagId, track) {
    add({"LNAME=Adams"});
    add({"LNAME=Baker"});
    add({"LNAME=Clark"});
    cursor.first();
  }
  // Declared before commands, so it is set before the RecordCommands constructor receives it. The
  // tests check that it is still true after each command.
  bool track = true;
  RecordCommands commands;
};

TEST_F(RecordCommandsTest, MovingPastEitherEndBeepsAndStays) {
  // Worked from Adams: prior at the start beeps and stays (1), next twice reaches Clark, and a
  // further next beeps (2). After that, prior, first and last move without beeping.
  struct Step {
    void (RecordCommands::*move)();
    const char* lands;
    int beeps;
  };
  const Step steps[] = {
      {&RecordCommands::prior, "Adams", 1}, {&RecordCommands::next, "Baker", 1},
      {&RecordCommands::next, "Clark", 1},  {&RecordCommands::next, "Clark", 2},
      {&RecordCommands::prior, "Baker", 2}, {&RecordCommands::first, "Adams", 2},
      {&RecordCommands::last, "Clark", 2},
  };
  for (const Step& s : steps) {
    (commands.*s.move)();
    EXPECT_EQ(cursor.text("LNAME"), s.lands);
    EXPECT_EQ(ui.beeps, s.beeps) << s.lands;
  }
}

TEST_F(RecordCommandsTest, DeleteMarksTheRecordAndMovesBack) {
  goToLast("Baker");
  ui.answers = {false};
  // Answering No leaves all three records showing.
  EXPECT_FALSE(commands.deleteCurrent());
  EXPECT_EQ(ui.lastText(), "Delete this record?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_EQ(apollo.queryRecCount(), 3u);

  ui.answers = {true};
  EXPECT_TRUE(commands.deleteCurrent());
  // After a confirmed delete the cursor moves back to Adams. With deleted records hidden, the
  // engine's count drops to 2.
  EXPECT_EQ(cursor.text("LNAME"), "Adams");
  EXPECT_EQ(apollo.queryRecCount(), 2u);
  EXPECT_TRUE(track);
  // Baker was the second record appended, so record 2 holds both the deletion mark and ISDEL.
  cursor.goTo(2);
  EXPECT_TRUE(cursor.deleted());
  EXPECT_TRUE(cursor.logical("ISDEL"));

  // Refused: neither the mark nor ISDEL is written, and no edit stays open.
  goToLast("Clark");
  // The post is refused, so the delete fails before anything is written.
  cursor.beforePost = [] { return false; };
  ui.answers = {true};
  EXPECT_FALSE(commands.deleteCurrent());
  EXPECT_EQ(ui.lastText(), "The record could not be deleted: post refused");
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_EQ(cursor.text("LNAME"), "Clark");
  EXPECT_FALSE(cursor.deleted());
  EXPECT_FALSE(cursor.logical("ISDEL"));
  EXPECT_EQ(apollo.queryRecCount(), 2u);
  EXPECT_TRUE(track);
}

// Baker is given a date, the fixture's tag, and a memo, so the clone can be checked for each of
// them.
TEST_F(RecordCommandsTest, CloneCopiesAllButTheTagAndEndsTheBusyCursorFirst) {
  goToLast("Baker");
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setText("DATE", "19970315"));
  ASSERT_TRUE(cursor.setText("TAG", tagId));
  ASSERT_TRUE(cursor.setMemo("MEMO", "met at the fair"));
  ASSERT_TRUE(cursor.post());
  ui.answers = {true};
  EXPECT_TRUE(commands.clone());
  EXPECT_EQ(ui.shown.last().text, "Clone this record?");
  // The busy cursor was shown once and ended; a depth of 0 means none was left open.
  EXPECT_EQ(ui.busyCount, 1);
  EXPECT_EQ(ui.busyDepth, 0);
  // The clone is appended as record 4. It carries LNAME, DATE and MEMO, but TAG is empty.
  EXPECT_EQ(cursor.recNo(), 4u);
  EXPECT_EQ(cursor.text("LNAME"), "Baker");
  EXPECT_EQ(cursor.text("DATE"), "19970315");
  EXPECT_EQ(cursor.memo("MEMO"), "met at the fair");
  EXPECT_EQ(cursor.text("TAG"), "");
  EXPECT_TRUE(track);

  cursor.beforePost = [] { return false; };
  ui.answers = {true};
  // The refused clone adds no record. The count stays at 4, and the cursor remains on the earlier
  // clone.
  EXPECT_FALSE(commands.clone());
  EXPECT_EQ(ui.lastText(), "The record could not be cloned: post refused");
  EXPECT_EQ(ui.busyDepth, 0);
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_EQ(cursor.recNo(), 4u);
  EXPECT_EQ(cursor.recordCount(), 4u);
  EXPECT_TRUE(track);
}

TEST_F(RecordCommandsTest, TheDateStartsAnEditAndWorksOnANewRecord) {
  goToLast("Baker");
  // In browse state setDate starts an edit itself. On a record being inserted it keeps the append
  // state.
  EXPECT_TRUE(commands.setDate("20010203"));
  EXPECT_EQ(cursor.state(), xbase::EditState::kEdit);
  EXPECT_EQ(cursor.text("DATE"), "20010203");
  cursor.cancel();
  ASSERT_TRUE(cursor.insert());
  EXPECT_TRUE(commands.setDate(""));
  EXPECT_EQ(cursor.state(), xbase::EditState::kAppend);
  cursor.cancel();
  // With the edit refused, the message names the reason and Baker's date stays empty.
  cursor.beforeEdit = [] { return false; };
  EXPECT_FALSE(commands.setDate("20010203"));
  EXPECT_EQ(ui.lastText(), "The date could not be set: edit refused");
  EXPECT_EQ(cursor.text("DATE"), "");
}

}  // namespace
}  // namespace mainwindow
