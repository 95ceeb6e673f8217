// Utilities, Check and Repair State and Zip Codes, and Search and Replace
// Field Values from the main window: what each dialog is handed (the view,
// the filter choice, the window no longer following the cursor) and what
// the window shows afterwards; the state check refused without its table.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "data/shipped_data.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"

namespace mainwindow {
namespace {

class CleanUpMenuTest : public WindowTest {
 protected:
  // Three rows are added with table tracking off and then tracking is switched back on. Adams is
  // correct. Baker has its state in small letters and Clark has a ZIP that does not fit, so the
  // check should find two rows.
  void SetUp() override {
    // The settings file marks the program folder as set up, so the shipped
    // tables are put in place here.
    QString error;
    ASSERT_TRUE(data::installShippedTables(QP_SHARE_DIR "/sysdata", home + "sysdata", &error))
        << error.toStdString();
    startWindow(wireDialogs);
    ASSERT_TRUE(window->tableQPW().isOpen());
    data::RecordCursor& c = window->tableQPW();
    window->setTrackTableEvents(false);
    const char* rows[][3] = {
        {"adams", "IL", "60601"}, {"baker", "il", "60601"}, {"clark", "IL", "99999"}};
    for (const auto& r : rows) {
      ASSERT_TRUE(c.insert());
      ASSERT_TRUE(c.setText("LNAME", r[0]));
      ASSERT_TRUE(c.setText("STATE", r[1]));
      ASSERT_TRUE(c.setText("ZIP", r[2]));
      ASSERT_TRUE(c.setLogical("ISDEL", false));
      ASSERT_TRUE(c.post());
    }
    window->setTrackTableEvents(true);
    window->recordFirstClick();
  }
  // Radio buttons are clicked 6 pixels in from the left at half height, where their indicator
  // sits. Other buttons are clicked at their centre.
  static void click(QWidget* d, const char* name) {
    auto* b = d->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    const bool left = qobject_cast<QRadioButton*>(b) != nullptr;
    QTest::mouseClick(b, Qt::LeftButton, {},
                      left ? QPoint(6, b->height() / 2) : b->rect().center());
  }
  // The dialog callback fills this in. The defaults are the opposite of what the tests expect, so
  // a callback that never ran cannot pass the checks.
  struct Seen {
    bool ran = false, tracking = true, filterChoice = false;
    QString view;
    int rows = -1;
  };
};

TEST_F(CleanUpMenuTest, TheStateCheckRunsOnTheLiveRecordsAndTheWindowGetsItsOrderBack) {
  EXPECT_TRUE(window->action("mnuCheckStateZip")->isEnabled());
  const QString order = window->currentOrderTag();
  const int orderNumber = window->apollo1().indexOrd();
  // A custom view is set so the test can check that the dialog gets its own view and that the
  // window's view is restored afterwards.
  window->apollo1().query("LNAME <> \"x\"");
  const QString view = window->apollo1().dbFilter();
  Seen seen;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TStateZipCheck");
    seen.tracking = window->trackTableEvents();
    // Inside the dialog, the view holds only the live records ("!ISDEL"), whatever filter was
    // active before.
    seen.view = window->apollo1().dbFilter();
    click(d, "CheckitButton");
    seen.rows = d->findChild<QTableView*>("ChkStateZip")->model()->rowCount();
    seen.ran = true;
    click(d, "ReturnButton");
  });
  window->trigger("mnuCheckStateZip");
  ASSERT_TRUE(seen.ran);
  EXPECT_FALSE(seen.tracking);
  EXPECT_EQ(seen.view, "!ISDEL");
  EXPECT_EQ(seen.rows, 2);  // baker's state in small letters, clark's ZIP
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(window->apollo1().dbFilter(), view);
  EXPECT_EQ(window->currentOrderTag(), order);
  EXPECT_EQ(window->apollo1().indexOrd(), orderNumber);
  // The temporary index the check builds next to the table must be gone after the dialog closes.
  EXPECT_FALSE(QFile::exists(QFileInfo(window->tableQPW().path()).absolutePath() + "/_chksz.idx"));
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(CleanUpMenuTest, WithoutItsTableTheStateCheckDoesNotOpen) {
  // Removing the shipped table and its index makes the menu refuse the check.
  for (const QString& f : {"sysdata/CSZ.DBF", "sysdata/CSZ.CDX"}) QFile::remove(home + f);
  // This closes any dialog that does open, so the test cannot hang waiting on it.
  QTimer::singleShot(0, [] {
    if (QWidget* d = QApplication::activeModalWidget()) d->close();
  });
  window->trigger("mnuCheckStateZip");
  EXPECT_EQ(ui.infoTexts(), QStringList{"The file CSZ.DBF has been removed from the SYSDATA "
                                        "directory. Unable to continue."});
}

TEST_F(CleanUpMenuTest, SearchAndReplaceWorksInTheFiltersViewAndTheFilterComesBack) {
  // A last name starting with "b" matches only baker.
  window->filter().values.texts[data::kFilterLast] = "b";
  window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
  const QString filter = window->filter().expression;
  ASSERT_FALSE(filter.isEmpty());
  Seen seen;
  // The single scripted answer confirms the replace.
  ui.answers = {true};
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TSearchAndReplace");
    seen.tracking = window->trackTableEvents();
    seen.view = window->apollo1().dbFilter();
    // The "filter matches" choice must be offered, because a filter is active.
    seen.filterChoice = d->findChild<QRadioButton*>("ReplaceFilter")->isEnabled();
    click(d, "ReplaceFilter");
    click(d, "FindPartial");
    QTest::keyClicks(d->findChild<QLineEdit*>("FindValue"), "a");
    QTest::keyClicks(d->findChild<QLineEdit*>("ReplaceValue"), "A");
    click(d, "ReplacePartial");
    seen.ran = true;
    click(d, "Doit");
  });
  window->trigger("mnuSearchReplace");
  ASSERT_TRUE(seen.ran);
  EXPECT_FALSE(seen.tracking);
  EXPECT_EQ(seen.view, filter);
  EXPECT_TRUE(seen.filterChoice);
  EXPECT_EQ(ui.infoTexts(), (QStringList{"Replaced 1 records", "Replacement done"}));
  EXPECT_TRUE(window->trackTableEvents());
  // After the dialog, the filter is back with "!ISDEL" added to it.
  EXPECT_EQ(window->apollo1().dbFilter(), filter + ".and. !ISDEL");
  data::RecordCursor& c = window->tableQPW();
  EXPECT_EQ(c.text("LNAME"), "bAker");
  // An empty query removes the view so that all three records are listed.
  window->apollo1().query("");
  QStringList names;
  for (c.first(); !c.eof(); c.next()) names << c.text("LNAME");
  EXPECT_EQ(names, (QStringList{"adams", "bAker", "clark"}));
}

}  // namespace
}  // namespace mainwindow
