// The record cursor: field values, calculated fields, editing with its
// events, display-update suspension, grid rows that leave the cursor alone,
// and tagging the record in hand.
#include "data/record_cursor.h"

#include <gtest/gtest.h>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_tags.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace data {
namespace {

using xbase::testing::TestDir;

// Each test creates and opens a fresh ADD0001.DBF in its own temporary folder, with the cursor set
// up for address records. tagId is passed by pointer, so changing it later changes which records
// read as tagged.
class RecordCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    configureAddressCursor(cursor, &tagId);
    file = QString::fromStdString(dir.file("ADD0001.DBF"));
    ASSERT_TRUE(files.createAddressFile(file, cursor, engine, {}));
    ASSERT_TRUE(files.openTableFile(file, cursor));
  }

  // Appends one record, sets fields from alternating name and value pairs, and posts it. With an
  // odd count, the last name has no value and is skipped by the i + 1 bound.
  void add(const QStringList& pairs) {
    ASSERT_TRUE(cursor.append());
    for (int i = 0; i + 1 < pairs.size(); i += 2)
      ASSERT_TRUE(cursor.setText(pairs[i], pairs[i + 1]));
    ASSERT_TRUE(cursor.post());
  }

  // The members are built in declaration order. engine takes the cursor's address and files takes
  // ui, so both of those are declared before them.
  TestDir dir;
  platform::ScriptedUi ui;
  QString tagId = "TAG1";
  RecordCursor cursor;
  Apollo engine{&cursor};
  AddressFiles files{ui};
  QString file;
};

// Calculated fields such as FullName are in the field list, but while hidden their labels are not
// collected. MEMO is a stored field that is also hidden.
TEST_F(RecordCursorTest, FieldListOrderLabelsAndVisibility) {
  QStringList names, labels;
  for (const PersistentField& f : cursor.fields()) {
    names << f.name;
    if (f.visible) labels << f.label;
  }
  EXPECT_EQ(names.mid(0, 5),
            (QStringList{"Tagged", "FullName", "FullNameWithPrefix", "CityStateZip", "LNAME"}));
  EXPECT_EQ(names.mid(names.size() - 5),
            (QStringList{"MEMO", "ISDEL", "DATE", "DisplayDate", "TAG"}));
  EXPECT_FALSE(labels.contains("Full Name"));
  EXPECT_TRUE(labels.contains("Zip/Postal Code"));
  EXPECT_FALSE(cursor.isVisible("MEMO"));
  EXPECT_EQ(cursor.field("LNAME")->displayWidth, 20);
  EXPECT_EQ(cursor.field("EMAIL")->displayWidth, 40);
}

// Stored text reads back with blanks trimmed: "Jones  " becomes "Jones" and "  Chicago" becomes
// "Chicago". Calculated fields stay empty until made visible.
TEST_F(RecordCursorTest, CalculatedFieldsFollowVisibility) {
  add({"LNAME", "Jones  ", "FNAME", "Mary", "PREFIX", " Dr.", "CITY", "  Chicago", "STATE", " IL",
       "ZIP", "60601", "TAG", "TAG1"});
  EXPECT_EQ(cursor.text("LNAME"), "Jones");
  EXPECT_TRUE(cursor.logical("Tagged"));
  EXPECT_EQ(cursor.text("FullName"), "");  // hidden: not computed
  for (const char* name : {"FullName", "FullNameWithPrefix", "CityStateZip"})
    cursor.setVisible(name, true);
  EXPECT_EQ(cursor.text("FullName"), "Mary Jones");
  EXPECT_EQ(cursor.text("FullNameWithPrefix"), "Dr. Mary Jones");
  EXPECT_EQ(cursor.text("CityStateZip"), "Chicago IL 60601");

  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setText("MIDDLE", "Q"));
  // Tagged compares TAG with *tagId exactly. So "tag1" reads as untagged until tagId itself
  // becomes "tag1".
  ASSERT_TRUE(cursor.setText("TAG", "tag1"));  // tags compare exactly
  ASSERT_TRUE(cursor.post());
  EXPECT_EQ(cursor.text("FullName"), "Mary Q Jones");
  EXPECT_FALSE(cursor.logical("Tagged"));
  tagId = "tag1";
  EXPECT_TRUE(cursor.logical("Tagged"));
}

TEST_F(RecordCursorTest, EditingEventsAndNotifications) {
  QStringList events;
  int changes = 0;
  cursor.beforeInsert = [&] {
    events << "beforeInsert";
    return true;
  };
  cursor.afterInsert = [&] { events << "afterInsert"; };
  cursor.beforePost = [&] {
    events << "beforePost";
    return cursor.text("LNAME") != "Refused";
  };
  cursor.afterPost = [&] { events << "afterPost"; };
  cursor.beforeCancel = [&] {
    events << "beforeCancel";
    return true;
  };
  cursor.afterCancel = [&] { events << "afterCancel"; };
  // Every handler is set before the first append, so the whole insert-and-post sequence is
  // recorded.
  cursor.dataChanged = [&] { ++changes; };

  add({"LNAME", "Adams"});
  EXPECT_EQ(events, (QStringList{"beforeInsert", "afterInsert", "beforePost", "afterPost"}));
  events.clear();

  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setText("LNAME", "Refused"));
  // beforePost returns false for "Refused", so post fails and the cursor stays in edit. cancel
  // then brings back "Adams", running beforeCancel and afterCancel.
  EXPECT_FALSE(cursor.post());
  EXPECT_EQ(cursor.state(), xbase::EditState::kEdit);
  cursor.cancel();
  EXPECT_EQ(cursor.text("LNAME"), "Adams");
  EXPECT_EQ(events, (QStringList{"beforePost", "beforeCancel", "afterCancel"}));

  // Suspended: moves send nothing, resuming sends one notification.
  add({"LNAME", "Baker"});
  changes = 0;
  // Disabling nests, so two disables need two enables. The moves in between send nothing, and only
  // the outermost enable sends a single notification.
  cursor.disableControls();
  cursor.first();
  cursor.next();
  cursor.disableControls();
  cursor.enableControls();
  EXPECT_EQ(changes, 0);
  cursor.enableControls();
  EXPECT_EQ(changes, 1);
}

TEST_F(RecordCursorTest, DeleteBookmarksAndRowsWithoutMoving) {
  add({"LNAME", "Adams", "FNAME", "Ann"});
  add({"LNAME", "Baker", "FNAME", "Bob"});
  add({"LNAME", "Clark", "FNAME", "Cy"});
  // With setDeleted(true) in effect, deleted record 2 is left out of the "!ISDEL" query. It is
  // also skipped by first and next below.
  engine.setDeleted(true);
  cursor.goTo(2);
  ASSERT_TRUE(cursor.deleteRecord());
  EXPECT_TRUE(cursor.deleted());
  ASSERT_TRUE(engine.query("!ISDEL"));
  EXPECT_EQ(engine.queryRecCount(), 2u);

  cursor.first();
  EXPECT_EQ(cursor.recNo(), 1u);
  cursor.next();
  EXPECT_EQ(cursor.recNo(), 3u);  // the deleted record is skipped
  cursor.next();
  EXPECT_TRUE(cursor.eof());
  EXPECT_EQ(cursor.recNo(), 4u);  // record count + 1 past the end

  cursor.goTo(1);
  cursor.setVisible("FullName", true);
  QStringList row;
  // readRow fills a row for record 3 by field index, including the visible calculated FullName,
  // while the cursor stays on record 1. A record number beyond the file returns false.
  ASSERT_TRUE(cursor.readRow(3, &row));
  EXPECT_EQ(row[cursor.fieldIndex("LNAME")], "Clark");
  EXPECT_EQ(row[cursor.fieldIndex("FullName")], "Cy Clark");
  EXPECT_EQ(row[cursor.fieldIndex("ISDEL")], "F");
  EXPECT_EQ(cursor.recNo(), 1u);
  EXPECT_FALSE(cursor.readRow(9, &row));
}

TEST_F(RecordCursorTest, TextTheCodePageCannotHoldIsRefused) {
  ASSERT_TRUE(cursor.append());
  // Every character here maps to Windows-1252, so the text is stored. "Łukasz" does not map, so it
  // is refused with kEncoding and FNAME stays empty after the post.
  EXPECT_TRUE(cursor.setText("LNAME", "Müller–Šimon €"));  // all in Windows-1252
  xbase::Status s = cursor.setText("FNAME", "Łukasz");
  EXPECT_EQ(s.code(), xbase::Code::kEncoding);
  ASSERT_TRUE(cursor.post());
  EXPECT_EQ(cursor.text("LNAME"), "Müller–Šimon €");
  EXPECT_EQ(cursor.text("FNAME"), "");
}

TEST_F(RecordCursorTest, FacadeReplaceSeekAndMemo) {
  add({"LNAME", "Adams"});
  add({"LNAME", "Baker"});
  ASSERT_TRUE(engine.setOrder("LNAME"));
  EXPECT_EQ(engine.indexOrd(), engine.tagArea("LNAME"));
  EXPECT_TRUE(engine.indexName().endsWith(".cdx", Qt::CaseInsensitive));
  // Under the LNAME order, seek matches a prefix, so "BAK" lands on Baker. A failed seek leaves
  // the cursor at eof.
  EXPECT_TRUE(engine.seek("BAK"));
  EXPECT_EQ(cursor.text("LNAME"), "Baker");
  EXPECT_FALSE(engine.seek("ZZZ"));
  EXPECT_TRUE(cursor.eof());

  cursor.goTo(1);
  // The memo is written with CRLF breaks. memoLines splits it into lines, while getMemo returns
  // the stored text unchanged.
  ASSERT_TRUE(engine.replace("MEMO", "line one\r\nline two"));
  EXPECT_EQ(cursor.memoLines("MEMO"), (QStringList{"line one", "line two"}));
  EXPECT_EQ(engine.getMemo("MEMO"), "line one\r\nline two");
  EXPECT_TRUE(engine.empty("CITY"));
  // A query that does not parse fails and leaves no filter behind.
  EXPECT_FALSE(engine.query("LNAME = = 1"));
  EXPECT_EQ(engine.dbFilter(), "");
}

// Tagging one record: outside an edit the toggle is saved at once, inside
// one it stays in the edit buffer until that edit is saved or cancelled.
class RecordTagsTest : public RecordCursorTest {
 protected:
  void SetUp() override {
    RecordCursorTest::SetUp();
    // Both records start tagged with "OLDTAG". That is not the identifier the tests use, so each
    // starts out untagged.
    add({"LNAME", "Adams", "TAG", "OLDTAG"});
    add({"LNAME", "Baker", "TAG", "OLDTAG"});
  }
};

TEST_F(RecordTagsTest, ToggleOutsideAnEditIsSavedAtOnce) {
  cursor.goTo(1);
  ASSERT_TRUE(toggleTag(cursor, "TAG1"));
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_TRUE(isTagged(cursor, "TAG1"));
  // Moving away and back rereads the record, which shows the toggle reached the file rather than
  // only the buffer.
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
  // Each pass first posts "OLDTAG" again, so the save case and the cancel case start from the same
  // stored value. Inside the edit, isTagged already sees the toggle, but only post keeps it.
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
    // tagRecord sets the identifier rather than toggling it, unlike toggleTag above.
    ASSERT_TRUE(tagRecord(cursor, "TAG1"));  // tagging twice keeps it tagged
  }
  for (uint32_t r : {1u, 2u}) {
    cursor.goTo(r);
    EXPECT_EQ(cursor.text("TAG"), "TAG1");
  }
}

}  // namespace
}  // namespace data
