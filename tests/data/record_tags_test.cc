// Tagging one record: outside an edit the toggle is saved at once, inside
// one it stays in the edit buffer until that edit is saved or cancelled.
#include "data/record_tags.h"

#include <gtest/gtest.h>

#include "data/address_file.h"
#include "data/apollo.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace data {
namespace {

using xbase::testing::TestDir;

class RecordTagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    configureAddressCursor(cursor, &tagId);
    file = QString::fromStdString(dir.file("ADD0001.DBF"));
    ASSERT_TRUE(files.createAddressFile(file, cursor, engine, {}));
    ASSERT_TRUE(files.openTableFile(file, cursor));
    for (const char* last : {"Adams", "Baker"}) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", last));
      ASSERT_TRUE(cursor.setText("TAG", "OLDTAG"));
      ASSERT_TRUE(cursor.post());
    }
  }

  TestDir dir;
  platform::ScriptedUi ui;
  QString tagId = "TAG1";
  RecordCursor cursor;
  Apollo engine{&cursor};
  AddressFiles files{ui};
  QString file;
};

TEST_F(RecordTagsTest, ToggleOutsideAnEditIsSavedAtOnce) {
  cursor.goTo(1);
  ASSERT_TRUE(toggleTag(cursor, "TAG1"));
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_TRUE(isTagged(cursor, "TAG1"));
  cursor.goTo(2);
  EXPECT_FALSE(isTagged(cursor, "TAG1"));  // only the record in hand
  cursor.goTo(1);
  EXPECT_TRUE(isTagged(cursor, "TAG1"));
  // Toggling the tagged record again untags it.
  ASSERT_TRUE(toggleTag(cursor, "TAG1"));
  cursor.goTo(2);
  cursor.goTo(1);
  EXPECT_EQ(cursor.text("TAG"), "");
  EXPECT_FALSE(isTagged(cursor, ""));  // no identifier tags nothing
}

TEST_F(RecordTagsTest, ToggleInsideAnEditWaitsForTheEditsSaveOrCancel) {
  struct Case {
    bool save;
    QString after;
  };
  for (const Case& k : {Case{true, "TAG1"}, Case{false, "OLDTAG"}}) {
    cursor.goTo(2);
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(cursor.setText("TAG", "OLDTAG"));
    ASSERT_TRUE(cursor.post());
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(toggleTag(cursor, "TAG1"));
    EXPECT_NE(cursor.state(), xbase::EditState::kBrowse);
    EXPECT_TRUE(isTagged(cursor, "TAG1"));
    if (k.save)
      ASSERT_TRUE(cursor.post());
    else
      cursor.cancel();
    cursor.goTo(1);
    cursor.goTo(2);
    EXPECT_EQ(cursor.text("TAG"), k.after) << (k.save ? "saved" : "cancelled");
  }
}

TEST_F(RecordTagsTest, TagRecordWritesTheIdentifierWhateverWasThere) {
  for (uint32_t r : {1u, 2u}) {
    cursor.goTo(r);
    ASSERT_TRUE(tagRecord(cursor, "TAG1"));
    ASSERT_TRUE(tagRecord(cursor, "TAG1"));  // tagging twice keeps it tagged
  }
  for (uint32_t r : {1u, 2u}) {
    cursor.goTo(r);
    EXPECT_EQ(cursor.text("TAG"), "TAG1");
  }
}

}  // namespace
}  // namespace data
