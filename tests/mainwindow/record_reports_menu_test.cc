// Count Zip Codes and Print Current Record from the main window: what each
// window is handed (the records the window shows, the record on screen)
// and what the main window shows afterwards; both refused without a
// printer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "reports/count_zip_codes_dialog.h"
#include "reports/print_current_record.h"

namespace mainwindow {
namespace {

// Fixture with three records holding ZIPs of different shapes, starting with the first one shown.
class RecordReportsMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    startWindow(wireDialogs);
    ASSERT_TRUE(window->tableQPW().isOpen());
    data::RecordCursor& c = window->tableQPW();
    // Table events are not tracked while the rows are written, and tracking is back on before the
    // first record is shown.
    window->setTrackTableEvents(false);
    // Two ZIPs share 60601 (one as a ZIP+4), and the third has no five-digit ZIP.
    const char* rows[][2] = {{"adams", "60601"}, {"baker", "60601-1234"}, {"clark", "K1A 0B1"}};
    for (const auto& r : rows) {
      ASSERT_TRUE(c.insert());
      ASSERT_TRUE(c.setText("LNAME", r[0]));
      ASSERT_TRUE(c.setText("ZIP", r[1]));
      ASSERT_TRUE(c.setLogical("ISDEL", false));
      ASSERT_TRUE(c.post());
    }
    window->setTrackTableEvents(true);
    window->recordFirstClick();
  }
};

TEST_F(RecordReportsMenuTest, CountZipCodesCountsTheRecordsTheWindowShows) {
  ASSERT_TRUE(window->action("mnuCountZip")->isEnabled());
  // Hiding clark leaves adams and baker. The view, order and record are saved so they can be
  // compared after the count.
  window->apollo1().query("LNAME <> \"clark\"");
  const QString view = window->apollo1().dbFilter();
  const QString order = window->currentOrderTag();
  window->recordNextClick();
  const uint32_t record = window->tableQPW().recNo();
  QStringList lines;
  bool tracking = true;
  // The count screen is polled every 5 ms until its LivePanel is visible, and only then are its
  // lines read.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<reports::TCountZipCodes*>(QApplication::activeModalWidget());
    if (!d || !d->findChild<QWidget*>("LivePanel")->isVisible()) return;
    poll.stop();
    lines = d->count().lines();
    tracking = window->trackTableEvents();
    QTest::mouseClick(d->findChild<QPushButton*>("Returnbutton"), Qt::LeftButton);
  });
  poll.start(5);
  window->trigger("mnuCountZip");
  // Adams and baker are counted together under 60601, so the ZIP+4 is grouped by its first five
  // characters. Clark, hidden by the filter, is not counted at all.
  EXPECT_EQ(lines, QStringList({"60601     2", "", ""}));
  // Tracking is off while the count screen is open and comes back on afterwards.
  EXPECT_FALSE(tracking);
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(window->apollo1().dbFilter(), view);
  EXPECT_EQ(window->currentOrderTag(), order);
  EXPECT_EQ(window->tableQPW().recNo(), record);
}

TEST_F(RecordReportsMenuTest, PrintCurrentRecordIsHandedTheRecordOnScreen) {
  ASSERT_TRUE(window->action("mnuPrintRecord")->isEnabled());
  EXPECT_EQ(window->action("mnuPrintRecord")->shortcut(), QKeySequence("Ctrl+P"));
  // Moving on from adams makes baker the record on screen, which is what the print screen must be
  // handed.
  window->recordNextClick();
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<reports::TPrintCurrentRecord*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    shown = window->tableQPW().text("LNAME");
    // The memo option is checked when the screen opens, and Cancel closes it without any message.
    EXPECT_TRUE(d->findChild<QCheckBox*>("cMemo")->isChecked());
    QTest::mouseClick(d->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
  });
  window->trigger("mnuPrintRecord");
  EXPECT_EQ(shown, "baker");
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(RecordReportsMenuTest, WithoutAPrinterNeitherWindowOpens) {
  // With no printer, each command must show exactly one message and open no screen. The queued
  // close only acts if a modal screen did open.
  printers = platform::FakePrinters::none();
  for (const char* command : {"mnuCountZip", "mnuPrintRecord"}) {
    ui.clear();
    bool opened = false;
    QTimer::singleShot(0, [&] {
      if (QWidget* d = QApplication::activeModalWidget()) {
        opened = true;
        d->close();
      }
    });
    window->trigger(command);
    EXPECT_FALSE(opened) << command;
    EXPECT_EQ(ui.infoTexts().size(), 1) << command;
  }
}

}  // namespace
}  // namespace mainwindow
