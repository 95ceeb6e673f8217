// Print Reports from the main window (the Reports button and the menu): the
// report screen opens on REPORT.DBF with "Records matching filter" only
// while a filter is set, and the record, the view and the printer come back
// afterwards.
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

// Fixture for opening the report screen from either the Reports button or the menu, and recording
// what that modal screen showed while it was up.
class PrintReportsMenuTest : public WindowTest {
 protected:
  struct Seen {
    QString caption;
    bool filterChoice = false;
    bool allRecords = false;
  };
  // The queued single-shot runs inside the screen's modal loop. It records the caption, whether
  // "Records matching filter" is enabled and whether "All records" is checked, switches the
  // printer to "Other" and closes with Return, all before this call returns.
  Seen openScreen(const char* name) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      seen.caption = d->windowTitle();
      seen.filterChoice = d->findChild<QRadioButton*>("rbQFilter")->isEnabled();
      seen.allRecords = d->findChild<QRadioButton*>("rbQAll")->isChecked();
      printers.selectPrinter("Other");
      QTest::mouseClick(d->findChild<QPushButton*>("ReturnButton"), Qt::LeftButton);
    });
    // Only the button name is clicked; any other name is treated as a menu action and triggered.
    if (QString(name) == "ReportsButton") {
      QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
    } else {
      window->trigger(name);
    }
    return seen;
  }
};

TEST_F(PrintReportsMenuTest, TheReportScreenOpensAndTheRecordAndPrinterComeBack) {
  printers = platform::FakePrinters({"Main", "Other"}, "Main");
  startWindow(wireDialogs);
  WindowTest::addRecords({"adams", "baker", "clark"});
  window->tableQPW().next();
  const uint32_t recno = window->tableQPW().recNo();
  EXPECT_TRUE(window->findChild<QPushButton*>("ReportsButton")->isEnabled());

  Seen seen = openScreen("ReportsButton");
  EXPECT_EQ(seen.caption, "Print Report");
  // With no filter set, the filter choice is disabled and "All records" is the one checked.
  EXPECT_FALSE(seen.filterChoice);
  EXPECT_TRUE(seen.allRecords);
  EXPECT_EQ(window->tableQPW().recNo(), recno);
  // The screen switched the printer to "Other", so "Main" here means the printer was put back.
  EXPECT_EQ(printers.currentPrinter(), "Main");
  EXPECT_TRUE(QFile::exists(home + "sysdata/REPORT.DBF"));

  window->filter().expression = "LNAME = \"b\"";
  ASSERT_TRUE(window->apollo1().query(window->filter().expression));
  window->recordFirstClick();
  // With the filter in place the screen is opened from the menu; the filter choice is enabled and
  // "All records" is no longer checked.
  seen = openScreen("mnuPrintReports");
  EXPECT_TRUE(seen.filterChoice);
  EXPECT_FALSE(seen.allRecords);
  EXPECT_EQ(window->apollo1().dbFilter(), "LNAME = \"b\"");
}

}  // namespace
}  // namespace mainwindow
