// Utilities, Check && Repair Duplicates from the main window: the dialog
// runs on the live records with the window's tracking off, and afterwards
// the temporary index is gone and the window walks its own order and filter
// again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"

namespace mainwindow {
namespace {

class DupCheckMenuTest : public WindowTest {};

TEST_F(DupCheckMenuTest, ListsTheCandidatesAndPutsTheWindowBack) {
  startWindow(wireDialogs);
  data::RecordCursor& c = window->tableQPW();
  ASSERT_TRUE(c.isOpen());
  window->setTrackTableEvents(false);
  const char* names[] = {"Jones", "Adams", "JONES", "Jones"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(c.insert());
    ASSERT_TRUE(c.setText("LNAME", names[i]));
    ASSERT_TRUE(c.setText("FNAME", "Ann"));
    // The last one is flagged deleted and must not be listed.
    ASSERT_TRUE(c.setLogical("ISDEL", i == 3));
    ASSERT_TRUE(c.post());
  }
  window->setTrackTableEvents(true);
  window->recordFirstClick();
  const QString order = window->apollo1().indexName().isEmpty()
                            ? QString()
                            : window->apollo1().tagName(window->apollo1().indexOrd());
  EXPECT_TRUE(window->action("mnuCheckDuplicates")->isEnabled());

  const QString index = home + "_chkdup.idx";
  bool ran = false, tracking = true, indexThere = false;
  QString view;
  int rows = -1;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TDupCheck");
    tracking = window->trackTableEvents();
    view = window->apollo1().dbFilter();
    QTest::mouseClick(d->findChild<QPushButton*>("CheckitButton"), Qt::LeftButton);
    rows = d->findChild<QTableView*>("ChkDupsGrid")->model()->rowCount();
    indexThere = QFile::exists(index);
    ran = true;
    QTest::mouseClick(d->findChild<QPushButton*>("ReturnButton"), Qt::LeftButton);
  });
  window->trigger("mnuCheckDuplicates");
  ASSERT_TRUE(ran);
  EXPECT_FALSE(tracking);
  EXPECT_EQ(view, "!ISDEL");
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(indexThere);
  EXPECT_FALSE(QFile::exists(index));
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(window->apollo1().tagName(window->apollo1().indexOrd()), order);
  EXPECT_EQ(window->apollo1().queryRecCount(), 3u);
}

}  // namespace
}  // namespace mainwindow
