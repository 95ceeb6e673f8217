// Utilities, Delete Records from the main window: the dialog runs in the
// view of the filter alone, with the filter choices only while a filter is
// set, and afterwards the window shows the filter's view again from its
// first record and follows the cursor's events.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"

namespace mainwindow {
namespace {

class DeleteRecordsMenuTest : public WindowTest {
 protected:
  void addRecords() { WindowTest::addRecords({"adams", "baker", "clark"}); }
  // Runs the menu entry, clicking the range named and Delete Now; returns
  // what the dialog saw.
  struct Seen {
    bool ran = false, tracking = true, filterChoices = false;
    QString view;
  };
  Seen deleteRecords(const char* range) {
    Seen seen;
    ui.answers = {true};  // Are you sure?
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->objectName(), "TDeleteRecords");
      seen.tracking = window->trackTableEvents();
      seen.view = window->apollo1().dbFilter();
      seen.filterChoices = d->findChild<QRadioButton*>("DeleteNotFilter")->isEnabled();
      auto* b = d->findChild<QRadioButton*>(range);
      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
      seen.ran = true;
      QTest::mouseClick(d->findChild<QPushButton*>("Doit"), Qt::LeftButton);
    });
    window->trigger("mnuDeleteRecords");
    return seen;
  }
};

TEST_F(DeleteRecordsMenuTest, WithoutAFilterAllRecordsEmptiesTheFile) {
  startWindow(wireDialogs);
  ASSERT_TRUE(window->tableQPW().isOpen());
  addRecords();
  EXPECT_TRUE(window->action("mnuDeleteRecords")->isEnabled());
  const Seen seen = deleteRecords("DeleteAll");
  ASSERT_TRUE(seen.ran);
  EXPECT_FALSE(seen.tracking);
  EXPECT_EQ(seen.view, "");
  EXPECT_FALSE(seen.filterChoices);
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(ui.infoTexts().value(0), "Deleted 3 records");
  EXPECT_EQ(window->tableQPW().recordCount(), 0u);
  EXPECT_FALSE(window->action("mnuDeleteRecords")->isEnabled());
}

TEST_F(DeleteRecordsMenuTest, DoNotMatchDeletesWhatTheFilterLeavesOut) {
  startWindow(wireDialogs);
  addRecords();
  window->filter().values.texts[data::kFilterLast] = "b";
  window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
  const QString filter = window->filter().expression;
  ASSERT_FALSE(filter.isEmpty());
  const Seen seen = deleteRecords("DeleteNotFilter");
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.view, filter);
  EXPECT_TRUE(seen.filterChoices);
  EXPECT_EQ(ui.infoTexts().value(0), "Deleted 2 records");
  data::RecordCursor& c = window->tableQPW();
  EXPECT_EQ(window->apollo1().dbFilter(), filter + ".and. !ISDEL");
  EXPECT_EQ(c.text("LNAME"), "baker");
  EXPECT_EQ(window->apollo1().queryRecCount(), 1u);
  window->apollo1().setDeleted(false);
  for (uint32_t r : {1u, 3u}) {
    c.goTo(r);
    EXPECT_TRUE(c.deleted());
    EXPECT_TRUE(c.logical("ISDEL"));
  }
  window->apollo1().setDeleted(true);
}

// Enter on the dialog, then the question: with a filter set, the run keeps to
// the filter, and the question's default (the answer an unthinking second
// Enter gives) is No.
TEST_F(DeleteRecordsMenuTest, EnterWithAFilterSetDeletesOnlyTheFilterAndOnlyAfterYes) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    startWindow(wireDialogs);
    addRecords();  // the second time round the file holds six
    window->filter().values.texts[data::kFilterLast] = "b";
    window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
    const uint32_t matching = window->apollo1().queryRecCount();
    ASSERT_TRUE(window->apollo1().query("!ISDEL"));
    const uint32_t before = window->apollo1().queryRecCount();
    window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
    ASSERT_GT(matching, 0u);
    ASSERT_LT(matching, before);
    ui.shown.clear();
    ui.answers.clear();
    if (yes) ui.answers = {true};  // otherwise the question's default button
    QString chosen;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      for (const char* name : {"DeleteAll", "DeleteFilter", "DeleteNotFilter"})
        if (d->findChild<QRadioButton*>(name)->isChecked()) chosen = name;
      QTest::keyClick(d, Qt::Key_Return);
      if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
    });
    window->trigger("mnuDeleteRecords");
    EXPECT_EQ(chosen, "DeleteFilter");
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.shown[0].kind, "noyes");
    EXPECT_EQ(ui.shown[0].text, "Are you sure?");
    ASSERT_TRUE(window->apollo1().query("!ISDEL"));
    EXPECT_EQ(window->apollo1().queryRecCount(), yes ? before - matching : before);
    window.reset();
  }
}

}  // namespace
}  // namespace mainwindow
