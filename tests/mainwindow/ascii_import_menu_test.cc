// File, Import, Import from ASCII File from the main window: the window
// lets go of the file for the dialog, which opens it alone, and shows the
// file again afterwards with the new records and a trusted index.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/address_file.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"

namespace mainwindow {
namespace {

class AsciiImportMenuTest : public WindowTest {};

TEST_F(AsciiImportMenuTest, ImportsIntoTheOpenFileAndShowsItAgain) {
  startWindow(wireDialogs);
  data::RecordCursor& c = window->tableQPW();
  ASSERT_TRUE(c.isOpen());
  const uint32_t before = c.recordCount();
  EXPECT_TRUE(window->action("mnuImportASCII")->isEnabled());
  const QString csv = home + "in.csv";
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Last Name,City\nZzimport,Oslo\nZzother,\"Rome, IT\"\n");
  }
  ui.fileNames = {csv};
  ui.answers = {true};  // the first line names the fields
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TAsciiImport");
    // The window has let go of the file.
    EXPECT_FALSE(c.isOpen());
    QTest::mouseClick(d->findChild<QPushButton*>("SelectButton"), Qt::LeftButton);
    EXPECT_EQ(d->findChild<QLabel*>("FileNameLabel")->text(), csv);
    ran = true;
    QTest::mouseClick(d->findChild<QPushButton*>("ImportButton"), Qt::LeftButton);
  });
  window->trigger("mnuImportASCII");
  ASSERT_TRUE(ran);
  EXPECT_EQ(ui.lastText(), "Import complete. Imported 2 records.");
  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(c.recordCount(), before + 2);
  EXPECT_TRUE(data::checkValidIndex(window->apollo1()));
  EXPECT_TRUE(window->trackTableEvents());
  c.goTo(before + 2);
  EXPECT_EQ(c.text("CITY"), "Rome, IT");
}

// A file with a stray quote and an emoji imports whole, and the closing
// message says what did not go in as it was.
TEST_F(AsciiImportMenuTest, StrayQuotesAndEmojiImportEveryLine) {
  startWindow(wireDialogs);
  data::RecordCursor& c = window->tableQPW();
  const uint32_t before = c.recordCount();
  const QString csv = home + "odd.csv";
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "Last Name,City\n\"Zzstray,Oslo\nZzemoji,emoji \xf0\x9f\x98\x80 here\n"
        "Zzplain,plain\nZzlast,\"Rome");
  }
  ui.fileNames = {csv};
  ui.answers = {true};  // the first line names the fields
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->findChild<QPushButton*>("SelectButton"), Qt::LeftButton);
    ran = true;
    QTest::mouseClick(d->findChild<QPushButton*>("ImportButton"), Qt::LeftButton);
  });
  window->trigger("mnuImportASCII");
  ASSERT_TRUE(ran);
  EXPECT_EQ(ui.lastText(),
            "Import complete. Imported 4 records.\n"
            "1 values held characters this address file cannot store; each such character was "
            "replaced by \"?\".\n"
            "2 lines had a quote that was not closed; each was read as a line of its own.");
  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(c.recordCount(), before + 4);
  EXPECT_TRUE(data::checkValidIndex(window->apollo1()));
  c.goTo(before + 2);
  EXPECT_EQ(c.text("CITY"), "emoji ? here");
  c.goTo(before + 4);
  EXPECT_EQ(c.text("CITY"), "Rome");
}

TEST_F(AsciiImportMenuTest, CancelledDialogLeavesTheFileAsItWas) {
  startWindow(wireDialogs);
  data::RecordCursor& c = window->tableQPW();
  const uint32_t before = c.recordCount();
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
  });
  window->trigger("mnuImportASCII");
  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(c.recordCount(), before);
  EXPECT_TRUE(data::checkValidIndex(window->apollo1()));
}

}  // namespace
}  // namespace mainwindow
