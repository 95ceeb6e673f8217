// Print Labels from the main window (the Labels button and the menu): the
// label setup screen opens on LABEL.DBF with the name and address fields
// visible and "Records matching filter" only while a filter is set; the
// view, record and printer come back afterwards.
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

class PrintLabelsMenuTest : public WindowTest {
 protected:
  void addRecords() { WindowTest::addRecords({"adams", "baker", "clark"}); }
  struct Seen {
    QString caption;
    bool fullName = false;
    bool filterChoice = false;
  };
  // Opens the screen by name, looks and closes it with Ok.
  Seen openScreen(const char* name) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      seen.caption = d->windowTitle();
      seen.fullName = window->tableQPW().isVisible("FullName");
      seen.filterChoice = d->findChild<QRadioButton*>("rbQFilter")->isEnabled();
      printers.selectPrinter("Other");
      QTest::mouseClick(d->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    if (QString(name) == "LabelsButton") {
      QTest::mouseClick(button(name), Qt::LeftButton);
    } else {
      window->trigger(name);
    }
    return seen;
  }
  QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }
};

TEST_F(PrintLabelsMenuTest, TheLabelSetupScreenOpensAndEverythingComesBack) {
  printers = platform::FakePrinters({"Main", "Other"}, "Main");
  startWindow(wireDialogs);
  addRecords();
  window->tableQPW().next();
  const uint32_t recno = window->tableQPW().recNo();
  EXPECT_TRUE(button("LabelsButton")->isEnabled());

  Seen seen = openScreen("LabelsButton");
  EXPECT_EQ(seen.caption, "Print Labels");
  EXPECT_TRUE(seen.fullName);
  EXPECT_FALSE(seen.filterChoice);  // no filter set
  EXPECT_FALSE(window->tableQPW().isVisible("FullName"));
  EXPECT_EQ(window->tableQPW().recNo(), recno);
  EXPECT_EQ(printers.currentPrinter(), "Main");
  EXPECT_TRUE(QFile::exists(home + "sysdata/LABEL.DBF"));

  window->filter().values.texts[data::kFilterLast] = "b";
  window->filter().expression = "LNAME = \"b\"";
  ASSERT_TRUE(window->apollo1().query(window->filter().expression));
  window->recordFirstClick();
  seen = openScreen("mnuPrintLabels");
  EXPECT_TRUE(seen.filterChoice);
  EXPECT_EQ(window->apollo1().dbFilter(), "LNAME = \"b\"");
}

}  // namespace
}  // namespace mainwindow
