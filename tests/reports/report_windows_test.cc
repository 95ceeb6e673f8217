// The report windows driven as a user drives them: "Print Current Record"
// with its boxes, All, Print, Preview, Printer Setup, Help and Cancel;
// "Count Zip Codes" counting when shown, printing and previewing its
// report, and its Cancel; the built-in reports page with its list, title
// and boxes, the status window's Stop and Cancel, and its help.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "printing/print_status_window.h"
#include "reports/builtin_reports_print.h"
#include "reports/builtin_reports_tab.h"
#include "reports/count_zip_codes_dialog.h"
#include "reports/print_current_record.h"
#include "reports/report_fixture.h"
#include "support/whats_this.h"

namespace reports {
namespace {

using labels::clickButton;

// Each modal window is handed to the handler of its caption at every tick
// while it is the active one, until the handler says it is done with it;
// windows without a handler are left alone (a finished preview's status
// window closes itself). Handlers never wait: a job runs its events from
// inside, and a handler that waited there would wait for ever.
class ModalHandlers {
 public:
  using Handler = std::function<bool(QDialog&)>;
  ModalHandlers() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(5);
  }
  void on(const QString& caption, Handler h) { handlers_[caption] = std::move(h); }
  QStringList seen;

 private:
  static bool holds(const QList<QPointer<QDialog>>& list, QDialog* d) {
    for (const QPointer<QDialog>& p : list)
      if (p == d) return true;
    return false;
  }
  void poll() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || holds(done_, d) || holds(busy_, d)) return;
    if (!holds(met_, d)) {
      met_ << d;
      seen << d->windowTitle();
    }
    auto it = handlers_.find(d->windowTitle());
    if (it == handlers_.end()) return;
    busy_ << d;
    // Outside the poll's own timer event: a timer does not fire again while
    // its last timeout is still being handled, and a handler may open a
    // window of its own that needs the polling.
    QTimer::singleShot(0, [this, handler = it.value(), d = QPointer<QDialog>(d)] {
      if (!d) return;
      const bool finished = handler(*d);
      busy_.removeAll(d);
      if (finished) done_ << d;
    });
  }
  QTimer timer_;
  QMap<QString, Handler> handlers_;
  QList<QPointer<QDialog>> met_, busy_, done_;
};

QPushButton* button(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(name);
}

// Once the status window's job has ended: the line it shows in *line, and
// its Ok pressed.
bool closeWhenDone(QDialog& status, QString* line) {
  if (button(status, "CancelButton")->text() != "Ok") return false;
  *line = status.findChild<QLabel*>("Label1")->text();
  clickButton(status, "CancelButton");
  return true;
}

class ReportWindowsTest : public AddressFileTest {
 protected:
  ReportWindowContext context() {
    ReportWindowContext c;
    c.cursor = &cursor;
    c.services.printers = &printers;
    c.services.ui = &ui;
    c.help = &help;
    c.hooks.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      auto canvas = std::make_unique<platform::LoggingCanvas>();
      printed = canvas.get();
      return canvas;
    };
    c.hooks.showPreview = [this](std::shared_ptr<const platform::Recording> r,
                                 platform::PrintCanvas*) { previewPages << r->pageCount(); };
    return c;
  }
  void makeNames(int n) {
    QList<Row> rows;
    for (int i = 0; i < n; ++i)
      rows << Row{{"LNAME", QStringLiteral("Name%1").arg(i, 3, 10, QChar('0'))},
                  {"ZIP", i % 3 ? "12345" : ""}};
    makeFile(rows);
  }

  platform::FakePrinters printers;
  platform::RecordingHelp help;
  platform::LoggingCanvas* printed = nullptr;
  QList<int> previewPages;
  ModalHandlers modals;
};

TEST_F(ReportWindowsTest, PrintCurrentRecordPrintsTheTickedFields) {
  makeFile({Row{{"LNAME", "Smith"}, {"FNAME", "John"}, {"MEMO", "Just the memo"}}});
  TPrintCurrentRecord dialog(context());
  EXPECT_EQ(dialog.windowTitle(), "Print Current Record");
  testsupport::expectEveryControlDescribed(dialog);
  const auto& fields = printFields();
  for (const PrintField& f : fields) {
    auto* box = dialog.findChild<QCheckBox*>(f.box);
    ASSERT_NE(box, nullptr) << f.box;
    EXPECT_EQ(box->text(), f.caption);
    EXPECT_TRUE(box->isChecked()) << f.box;
    EXPECT_FALSE(box->whatsThis().isEmpty());
  }
  for (const char* b : {"PrintNow", "Previewbutton", "PrinterSetup", "CancelButton", "HelpButton"})
    ASSERT_NE(button(dialog, b), nullptr) << b;
  EXPECT_EQ(button(dialog, "PrintNow")->text(), "&Print");
  EXPECT_EQ(button(dialog, "Previewbutton")->text(), "Pre&view");
  EXPECT_EQ(button(dialog, "PrinterSetup")->text(), "Printer &Setup");
  EXPECT_TRUE(button(dialog, "CancelButton")->isDefault());

  QString printLine;
  modals.on("Print Status", [&](QDialog& d) { return closeWhenDone(d, &printLine); });
  modals.on("Print Current Record", [&](QDialog& d) {
    clickButton(d, "All");
    for (const PrintField& f : fields) EXPECT_FALSE(d.findChild<QCheckBox*>(f.box)->isChecked());
    clickButton(d, "All");
    for (const PrintField& f : fields) EXPECT_TRUE(d.findChild<QCheckBox*>(f.box)->isChecked());
    clickButton(d, "All");
    clickButton(d, "cMemo");
    clickButton(d, "PrintNow");
    clickButton(d, "Previewbutton");
    testsupport::askForHelp(d);  // the Help button, then F1
    clickButton(d, "CancelButton");
    return true;
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(modals.seen.mid(0, 2), QStringList({"Print Current Record", "Print Status"}));
  EXPECT_EQ(printLine, "\nReport Print Completed!");
  ASSERT_NE(printed, nullptr);
  const std::vector<Printed> texts = printedTexts(printed->pages);
  EXPECT_EQ(textsOf(texts).mid(2), QStringList{"Just the memo"});  // after page and date
  EXPECT_EQ(printed->title(), "");  // the window's canvas goes back as it came
  EXPECT_EQ(previewPages, QList<int>{1});
  EXPECT_EQ(help.calls, QStringList({"context 1136", "context 1136"}));
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(ReportWindowsTest, PrinterSetupMakesTheChosenPrinterCurrent) {
  makeFile({Row{{"LNAME", "Smith"}}});
  printers = platform::FakePrinters({"Office", "Back"}, "Office");
  ReportWindowContext c = context();
  c.hooks.printerCanvas = nullptr;  // the program's own canvas, whose dialog asks the Ui
  platform::PrintChoice choice;
  choice.printer = "Back";
  ui.printChoices << choice;
  TPrintCurrentRecord dialog(c);
  dialog.show();
  clickButton(dialog, "PrinterSetup");
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "print");
  EXPECT_EQ(printers.currentPrinter(), "Back");

  // Without any printer there is nothing to set up.
  printers = platform::FakePrinters::none();
  ui.clear();
  TCountZipCodes zip(c);
  zip.PrinterSetupClick();
  EXPECT_EQ(ui.infoTexts(), QStringList{"There are no printers installed"});
}

TEST_F(ReportWindowsTest, CountZipCodesCountsWhenShownThenPrintsAndPreviews) {
  makeNames(150);
  TCountZipCodes dialog(context());
  EXPECT_EQ(dialog.windowTitle(), "Count Zip Codes");
  testsupport::expectEveryControlDescribed(dialog);
  QString printLine;
  modals.on("Print Status", [&](QDialog& d) { return closeWhenDone(d, &printLine); });
  modals.on("Count Zip Codes", [&](QDialog& d) {
    if (!d.findChild<QWidget*>("LivePanel")->isVisible()) return false;
    EXPECT_EQ(d.findChild<QLabel*>("WhatDoing")->text(),
              "Finished counting. Press Print or Preview for the report");
    EXPECT_FALSE(button(d, "CancelButton")->isVisible());
    EXPECT_FALSE(d.findChild<QLabel*>("StatusLabel")->isVisible());
    EXPECT_EQ(ui.beeps, 1);
    clickButton(d, "Previewbutton");
    clickButton(d, "PrintButton");
    testsupport::askForHelp(d);  // the Help button, then F1
    clickButton(d, "Returnbutton");
    return true;
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(printLine, "\nPrint Completed!");
  EXPECT_EQ(previewPages, QList<int>{1});
  ASSERT_NE(printed, nullptr);
  const QStringList texts = textsOf(printedTexts(printed->pages));
  EXPECT_TRUE(texts.contains("Zip Code Count Report"));
  EXPECT_TRUE(texts.contains("12345"));
  EXPECT_TRUE(texts.contains("100"));
  EXPECT_TRUE(texts.contains("BLANK"));
  EXPECT_TRUE(texts.contains("50"));
  EXPECT_EQ(help.calls, QStringList({"context 1135", "context 1135"}));
  EXPECT_FALSE(dialog.count().finished());  // closing drops the count
}

TEST_F(ReportWindowsTest, CancellingTheCountClosesTheWindowWithoutAReport) {
  makeNames(400);
  cursor.goTo(7);
  ui.answers << true;
  TCountZipCodes dialog(context());
  // Cancel is pressed as soon as it shows, while the count runs.
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&dialog, &press] {
    QPushButton* cancel = button(dialog, "CancelButton");
    if (cancel->isVisible()) {
      press.stop();
      cancel->click();
    }
  });
  press.start(0);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "yesno");
  EXPECT_EQ(ui.shown[0].text, "Cancel Count?");
  EXPECT_EQ(ui.shown[0].caption, "CANCEL");
  EXPECT_FALSE(dialog.count().finished());
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(cursor.recNo(), 7u);
  EXPECT_EQ(printed, nullptr);
}

TEST_F(ReportWindowsTest, TheBuiltInPageGivesTheReportTitleAndBoxes) {
  TBuiltInReportsTab tab;
  tab.show();
  testsupport::expectEveryControlDescribed(tab);
  auto* list = tab.findChild<QListWidget*>("ReportList");
  auto* title = tab.findChild<QLineEdit*>("TitleField");
  ASSERT_TRUE(list && title);
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(2)->text(), "3. Organization,Name,Phone,Fax ");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(title->text(), "Report 1");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(2)).center());
  EXPECT_EQ(title->text(), "Report 3");
  title->selectAll();
  QTest::keyClicks(title, "Members by organisation");
  clickButton(tab, "PrintMemo");
  clickButton(tab, "PrintCodes");
  BuiltInReportOptions o = tab.options();
  EXPECT_EQ(o.report, 3);
  EXPECT_EQ(o.title, "Members by organisation");
  EXPECT_TRUE(o.printMemo);
  EXPECT_TRUE(o.printCodes);
  clickButton(tab, "PrintCodes");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  o = tab.options();
  EXPECT_EQ(o.report, 4);
  EXPECT_EQ(o.title, "Report 4");
  EXPECT_FALSE(o.printCodes);
}

TEST_F(ReportWindowsTest, StopEndsAPreviewAtItsPageAndCancelIsAskedFirst) {
  makeNames(300);  // five pages of report 1
  BuiltInReportRequest request;
  request.scope = printing::RecordScope::AllRecords;
  request.preview = true;
  // The status window as the program opens it, its button pressed as the
  // second page begins.
  ReportWindowContext c = context();
  c.hooks.runStatus = [this](platform::PrintCanvas& canvas, FixedReportRun& run, bool preview) {
    TBuiltInReportPrint window(canvas, run, preview, ui, nullptr);
    const std::function<void()> pump = run.letEventsRun;
    bool pressed = false;
    run.letEventsRun = [&] {
      if (!pressed && canvas.currentPage() == 2) {
        pressed = true;
        clickButton(window, "CancelButton");
      }
      pump();
    };
    window.exec();
    return window.outcome();
  };
  QString line;
  modals.on("Preview Status", [&](QDialog& d) { return closeWhenDone(d, &line); });
  modals.on("Print Status", [&](QDialog& d) { return closeWhenDone(d, &line); });
  BuiltInReportJob job(engine, ui, c.services, c.hooks);
  EXPECT_EQ(job.DoPrintBuiltIns(request), BuiltInJobEnd::Stopped);
  EXPECT_EQ(line, "\nPreview Stopped at page 2!");
  EXPECT_EQ(previewPages, QList<int>{2});  // the pages made so far
  EXPECT_TRUE(ui.shown.isEmpty());

  // Printing: Cancel asks; No goes on to the end, Yes ends the job.
  for (const bool yes : {false, true}) {
    ui.clear();
    ui.answers << yes;
    request.preview = false;
    line.clear();
    const BuiltInJobEnd end = job.DoPrintBuiltIns(request);
    EXPECT_EQ(end, yes ? BuiltInJobEnd::Aborted : BuiltInJobEnd::Completed);
    EXPECT_EQ(line, yes ? "\nReport Print Canceled!" : "\nReport Print Completed!");
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, "Cancel Report Printing?");
    EXPECT_EQ(ui.shown[0].kind, "yesno");
  }
}

// The status windows of Print Current Record and Count Zip Codes, asked for
// help as they come up, open the page on printing: each window lends them
// its help.
TEST_F(ReportWindowsTest, TheStatusWindowsOpenThePrintingPage) {
  makeNames(3);
  TPrintCurrentRecord record(context());
  TCountZipCodes zip(context());
  QString line;
  modals.on("Print Status", [&](QDialog& d) { return closeWhenDone(d, &line); });
  testsupport::HelpAskedOnShow asking;
  record.DoPrint(false);
  EXPECT_EQ(line, "\nReport Print Completed!");
  zip.DoThePrintJob(false);
  EXPECT_EQ(line, "\nPrint Completed!");
  EXPECT_EQ(asking.asked, (QStringList{"reports::TSingleRecordPrint", "reports::TZipReport"}));
  const QString page = QString("context %1").arg(printing::kPrintStatusHelpContext);
  EXPECT_EQ(help.calls, QStringList({page, page}));
}

}  // namespace
}  // namespace reports
