// Print Letters from the main window (the Letters button and the menu): the
// letters screen opens on LETTER.DBF with "Records matching filter" only
// while a filter is set, and the printer comes back afterwards.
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

// Fixture for opening the letters screen from either the Letters button or the menu, and recording
// what that modal screen showed while it was up.
class PrintLettersMenuTest : public WindowTest {
 protected:
  struct Seen {
    QString caption;
    bool filterChoice = false;
    bool onlyCurrent = false;
  };
  // The single-shot timer is queued before the click or trigger, and it fires inside the modal
  // screen's own event loop. It reads the caption and the two radio buttons, switches the printer
  // to "Other" and closes the screen with Return. The lambda holds seen by reference, which works
  // because the screen blocks this call until it is closed. A failing ASSERT_NE leaves only the
  // lambda.
  Seen openScreen(const char* name) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      seen.caption = d->windowTitle();
      seen.filterChoice = d->findChild<QRadioButton*>("rbQFilter")->isEnabled();
      seen.onlyCurrent = d->findChild<QRadioButton*>("rbOnlyThis")->isChecked();
      printers.selectPrinter("Other");
      QTest::mouseClick(d->findChild<QPushButton*>("ReturnButton"), Qt::LeftButton);
    });
    // Only the button name is clicked; any other name is treated as a menu action and triggered.
    if (QString(name) == "LettersButton") {
      QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
    } else {
      window->trigger(name);
    }
    return seen;
  }
};

TEST_F(PrintLettersMenuTest, TheLettersScreenOpensAndThePrinterComesBack) {
  printers = platform::FakePrinters({"Main", "Other"}, "Main");
  startWindow(wireDialogs);
  WindowTest::addRecords({"adams", "baker", "clark"});
  window->tableQPW().next();
  // The record number is read after moving off the first record and must be the same once the
  // screen is closed.
  const uint32_t recno = window->tableQPW().recNo();
  EXPECT_TRUE(window->findChild<QPushButton*>("LettersButton")->isEnabled());

  Seen seen = openScreen("LettersButton");
  EXPECT_EQ(seen.caption, "Print Letters");
  EXPECT_FALSE(seen.filterChoice);
  EXPECT_TRUE(seen.onlyCurrent);
  EXPECT_EQ(window->tableQPW().recNo(), recno);
  // The screen switched the printer to "Other", so "Main" here shows the printer was put back on
  // the way out.
  EXPECT_EQ(printers.currentPrinter(), "Main");
  EXPECT_TRUE(QFile::exists(home + "sysdata/LETTER.DBF"));

  // Setting the expression and running the query puts a filter on the engine, and recordFirstClick
  // shows it before the screen is opened again; rbQFilter is then expected to be enabled.
  window->filter().expression = "LNAME = \"b\"";
  ASSERT_TRUE(window->apollo1().query(window->filter().expression));
  window->recordFirstClick();
  seen = openScreen("mnuPrintLetters");
  EXPECT_TRUE(seen.filterChoice);
  // Opening and closing the screen leaves the window's filter on the engine.
  EXPECT_EQ(window->apollo1().dbFilter(), "LNAME = \"b\"");
}

}  // namespace
}  // namespace mainwindow
