// The "Tagging" window on a cursor of its own (no main window): it tags every
// record of the cursor's view, leaves records outside the view alone, and has
// its help page and a description for every control.
#include "recordviews/tag_all_records.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "data/address_file.h"
#include "data/apollo.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"
#include "support/whats_this.h"

namespace recordviews {
namespace {

using xbase::testing::TestDir;

TEST(TagAllRecords, TagsTheCursorsViewAndHasHelp) {
  TestDir dir;
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
  QString tagId = "TAG1";
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::AddressFiles files{ui};
  data::configureAddressCursor(cursor, &tagId);
  const QString file = QString::fromStdString(dir.file("ADD0001.DBF"));
  ASSERT_TRUE(files.createAddressFile(file, cursor, engine, {}));
  ASSERT_TRUE(files.openTableFile(file, cursor));
  for (const char* last : {"Adams", "Baker", "Clark"}) {
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("LNAME", last));
    ASSERT_TRUE(cursor.post());
  }
  cursor.goTo(2);
  ASSERT_TRUE(cursor.deleteRecord());  // out of the view: not tagged

  TTagAllRecords dialog(cursor, "ZZTOP", ui, &help);
  QTest::mouseClick(dialog.findChild<QPushButton*>("HelpButton"), Qt::LeftButton);
  EXPECT_EQ(help.calls, QStringList{"context 1150"});
  dialog.run();
  EXPECT_TRUE(dialog.done());
  EXPECT_FALSE(dialog.cancelled());
  EXPECT_EQ(dialog.taggedCount(), 2);
  const QStringList expected{"ZZTOP", "", "ZZTOP"};
  for (uint32_t r = 1; r <= 3; ++r) {
    cursor.goTo(r);
    EXPECT_EQ(cursor.text("TAG"), expected[r - 1]) << "record " << r;
  }
  testsupport::expectEveryControlDescribed(dialog, testsupport::Described::EveryWidget);
}

}  // namespace
}  // namespace recordviews
