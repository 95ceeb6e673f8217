// "Print Report" driven through its controls: the two tabs and what each
// enables, New and Modify through the real designer, Clone and Delete with
// their files, Print and Preview of a designed report onto the test
// canvas, the built-in tab's page and print hook, Printer Setup and Ok.
#include "reports/report_setup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "data/system_tables.h"
#include "reports/designed_report_fixture.h"
#include "reports/report_designer.h"
#include "support/whats_this.h"

namespace reports {
namespace {

using labels::clickButton;
using labels::ModalSteps;

// Tests the Print Report screen, TReportSetup, by clicking its controls. SetUp builds three
// records, opens the report table through SystemTables without deleted rows and in order 1, and
// moves to its first row. open() builds the screen with hooks that print designed reports through
// the status window onto logging canvases and record preview page counts. Built-in reports are
// either noted in builtInCalls or run on a logging canvas without a window. The pages and
// previewPages fields collect the results, and dialogs are answered through ui.answers or
// ModalSteps.
class ReportSetupTest : public ReportFileFixture {
 protected:
  void SetUp() override {
    ReportFileFixture::SetUp();
    makeFile(3);
    data::SystemTables tables(folder + "sysdata/", ui);
    ASSERT_TRUE(tables.openReportTable(table, tableEngine));
    ASSERT_TRUE(tableEngine.query("not DELETED()"));
    ASSERT_TRUE(tableEngine.setOrder(1));
    table.first();
  }
  // builtInsOwn: the built-in reports print through the program's own job
  // (run straight through on a logging canvas) instead of being noted.
  std::unique_ptr<TReportSetup> open(bool filter = true, bool builtInsOwn = false) {
    // filter sets whether the filter choice is available on the screen.
    ReportSetupContext c;
    c.reports = &table;
    c.address = &engine;
    c.services.ui = &ui;
    c.help = &help;
    c.programFolder = folder;
    c.filterAvailable = filter;
    c.printHooks.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      return std::make_unique<platform::LoggingCanvas>();
    };
    c.printHooks.runStatus = [this](platform::PrintCanvas& canvas, ReportRun& run, bool preview) {
      TUserDefinedReportPrint window(canvas, run, preview, ui, nullptr);
      window.runJob();
      if (auto* logged = dynamic_cast<platform::LoggingCanvas*>(&canvas)) pages = logged->pages;
      return window.outcome();
    };
    c.printHooks.showPreview = [this](std::shared_ptr<const platform::Recording> recording) {
      previewPages = recording->pageCount();
    };
    if (!builtInsOwn) {
      // Without builtInsOwn, a built-in print only appends print or preview, followed by the
      // chosen scope's number, to builtInCalls.
      c.builtIns.print = [this](TReportSetup& screen, bool preview) {
        builtInCalls
            << QString("%1 %2").arg(preview ? "preview" : "print").arg(int(screen.scope()));
      };
    }
    c.builtIns.job.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      return std::make_unique<platform::LoggingCanvas>();
    };
    // Built-in runs go through runWithoutWindow, so no status window is involved.
    c.builtIns.job.runStatus = [this](platform::PrintCanvas& canvas, FixedReportRun& run, bool) {
      printing::PrintStatusOutcome outcome = runWithoutWindow(canvas, run);
      if (auto* logged = dynamic_cast<platform::LoggingCanvas*>(&canvas)) pages = logged->pages;
      return outcome;
    };
    c.builtIns.job.showPreview = [this](std::shared_ptr<const platform::Recording> recording,
                                        platform::PrintCanvas*) {
      previewPages = recording->pageCount();
    };
    auto screen = std::make_unique<TReportSetup>(c);
    screen->show();
    // The screen is shown and awaited, so that clicks and visibility checks act on exposed
    // widgets.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    return screen;
  }
  // Appends and posts a report row with a fixed Letter portrait layout text and the given file
  // name in BINARY.
  void storeRow(const QString& description, const QString& binary) {
    ASSERT_TRUE(table.append());
    ASSERT_TRUE(table.setText("DESCRIPT", description));
    ASSERT_TRUE(table.setText("LAYOUT", "Letter Size, Portrait"));
    ASSERT_TRUE(table.setText("BINARY", binary));
    ASSERT_TRUE(table.post());
  }
  QStringList listed(TReportSetup& s) {
    QStringList out;
    auto* list = s.findChild<QListWidget*>("UserReportsGrid");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  bool enabled(TReportSetup& s, const char* name) {
    return s.findChild<QWidget*>(name)->isEnabled();
  }
  QByteArray bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  data::RecordCursor table;
  data::Apollo tableEngine{&table};
  platform::RecordingHelp help;
  std::vector<platform::PageOps> pages;
  int previewPages = -1;
  QStringList builtInCalls;
};

TEST_F(ReportSetupTest, TheTabsAndWhatEachEnables) {
  // With no filter available, All starts checked and the filter choice is disabled.
  auto s = open(false);
  testsupport::expectEveryControlDescribed(*s);
  auto* tabs = s->Notebook();
  EXPECT_EQ(tabs->tabText(0), "Built In Reports");
  EXPECT_EQ(tabs->tabText(1), "Report Designer");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(s->findChild<QListWidget*>("ReportList")->currentRow(), 0);
  EXPECT_EQ(s->findChild<QLineEdit*>("TitleField")->text(), "Report 1");
  EXPECT_TRUE(enabled(*s, "PrintNow"));
  EXPECT_TRUE(s->findChild<QGroupBox*>("WhatToPRintPanel")->isVisible());
  EXPECT_FALSE(s->findChild<QCheckBox*>("OneRecordPerPage")->isVisible());
  // No filter: all records.
  EXPECT_TRUE(s->findChild<QRadioButton*>("rbQAll")->isChecked());
  EXPECT_FALSE(enabled(*s, "rbQFilter"));
  // Both buttons reach the noted hook with scope 0, the All choice checked above.
  clickButton(*s, "PrintNow");
  clickButton(*s, "Previewbutton");
  EXPECT_EQ(builtInCalls, QStringList({"print 0", "preview 0"}));

  // With no designed reports listed, every control that needs a selected report is disabled and
  // only New is left. The What to Print panel is hidden on this tab.
  tabs->setCurrentIndex(1);
  for (const char* name : {"ModifyButton", "DeleteButton", "CloneButton", "UserReportsGrid",
                           "PrintNow", "Previewbutton"})
    EXPECT_FALSE(enabled(*s, name)) << name;
  EXPECT_TRUE(enabled(*s, "NewButton"));
  EXPECT_FALSE(s->findChild<QGroupBox*>("WhatToPRintPanel")->isVisible());
  clickButton(*s, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1061"});
  clickButton(*s, "ReturnButton");
  EXPECT_FALSE(s->isVisible());
}

// The built-in tab prints and previews the list chosen on it, with its
// title, for the records "What to Print" chooses.
TEST_F(ReportSetupTest, PrintAndPreviewABuiltInReport) {
  auto s = open(true, true);
  auto* list = s->findChild<QListWidget*>("ReportList");
  // Clicking the second built-in report fills the title with its default, which the typed text
  // then replaces.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  auto* title = s->findChild<QLineEdit*>("TitleField");
  EXPECT_EQ(title->text(), "Report 2");
  title->selectAll();
  QTest::keyClicks(title, "Phone tree");
  clickButton(*s, "rbQAll");
  clickButton(*s, "PrintNow");
  ASSERT_FALSE(pages.empty());
  QStringList texts;
  for (const PrintedText& t : reportPageTexts(pages)) texts << t.text;
  // The printed page carries the typed title and the list's column headings.
  EXPECT_TRUE(texts.contains("Phone tree")) << texts.join('|').toStdString();
  for (const char* heading : {"Name", "Organization", "Phone", "Fax"})
    EXPECT_TRUE(texts.contains(heading)) << heading;
  EXPECT_EQ(s->lastEndLine(), "\rReport Print Completed!");

  clickButton(*s, "Previewbutton");
  EXPECT_GT(previewPages, 0);
}

TEST_F(ReportSetupTest, NewAndModifyGoThroughTheDesigner) {
  auto s = open();
  s->Notebook()->setCurrentIndex(1);
  ModalSteps steps;
  // Each step answers the modal dialog with that title; steps.done() checks that every queued step
  // ran.
  steps.add("Report Designer", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("Description")->text(), "<new report>");
    EXPECT_EQ(d.findChild<QLabel*>("Layout")->text(), "Letter Size, Portrait");
    d.findChild<QLineEdit*>("Description")->setText("Members");
    clickButton(d, "SaveButton");
  });
  clickButton(*s, "NewButton");
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(listed(*s), QStringList{"Members"});
  // Saving the new report creates BIN00001.R in sysdata and stores that name in the row.
  EXPECT_TRUE(QFile::exists(folder + "sysdata/BIN00001.R"));
  EXPECT_EQ(table.text("BINARY"), "BIN00001.R");
  EXPECT_TRUE(enabled(*s, "ModifyButton"));
  EXPECT_TRUE(enabled(*s, "PrintNow"));

  // Change Layout to A4 landscape, saved, and shown when opened again.
  // The layout dialog opens from the designer once this step has returned,
  // so that the next step can take it.
  steps.add("Report Designer", [](QDialog& d) {
    QTimer::singleShot(0, &d, [&d] { clickButton(d, "ChangeLayoutButton"); });
  });
  steps.add("Report Layout", [](QDialog& d) {
    clickButton(d, "A4Size");
    clickButton(d, "Landscape");
    clickButton(d, "SaveButton");
  });
  steps.add("Report Designer", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLabel*>("Layout")->text(), "A4 Size, Landscape");
    clickButton(d, "SaveButton");
  });
  clickButton(*s, "ModifyButton");
  EXPECT_TRUE(steps.done());
  // The row's layout text follows the new paper.
  EXPECT_EQ(table.text("LAYOUT"), "A4 Size, Landscape");
  steps.add("Report Designer", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLabel*>("Layout")->text(), "A4 Size, Landscape");
    EXPECT_EQ(d.findChild<QLineEdit*>("Description")->text(), "Members");
    clickButton(d, "CancelButton");
  });
  clickButton(*s, "ModifyButton");
  ReportDesign read;
  QString error;
  // The designer was cancelled, so the file still holds the A4 settings saved before.
  ASSERT_TRUE(read.load(folder + "sysdata/BIN00001.R", 96, &error));
  EXPECT_EQ(matchPaper(read.vars.pageWidth, read.vars.pageHeight, 96).paper, ReportPaper::A4);
}

TEST_F(ReportSetupTest, CloneCopiesTheFileAndDeletingTheCloneRemovesOnlyItsFile) {
  useBands(96, 96, false, 0);
  saveReport("BIN00001.R");
  storeRow("Members", "BIN00001.R");
  auto s = open();
  s->Notebook()->setCurrentIndex(1);
  // The single answer confirms the clone.
  ui.answers = {true};
  clickButton(*s, "CloneButton");
  EXPECT_EQ(ui.shown.last().text, "Clone \"Members\"?");
  EXPECT_EQ(ui.shown.last().caption, "CLONE");
  EXPECT_EQ(listed(*s), QStringList({"Clone of Members", "Members"}));
  // The clone's file is a byte-for-byte copy under the next file name.
  EXPECT_EQ(bytes(folder + "sysdata/BIN00002.R"), bytes(folder + "sysdata/BIN00001.R"));
  auto* list = s->findChild<QListWidget*>("UserReportsGrid");
  list->setCurrentRow(0);
  ASSERT_EQ(table.text("BINARY"), "BIN00002.R");
  // The first delete is refused, which leaves both rows; the second delete is confirmed.
  ui.answers = {false, true};
  clickButton(*s, "DeleteButton");
  EXPECT_EQ(listed(*s).size(), 2);
  list->setCurrentRow(0);
  clickButton(*s, "DeleteButton");
  EXPECT_EQ(ui.shown.last().text, "Delete \"Clone of Members\"?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_EQ(listed(*s), QStringList{"Members"});
  EXPECT_FALSE(QFile::exists(folder + "sysdata/BIN00002.R"));
  // Only the clone's file is removed; the original's file remains.
  EXPECT_TRUE(QFile::exists(folder + "sysdata/BIN00001.R"));
}

TEST_F(ReportSetupTest, ARowNamingNoLayoutFileGetsOneOfItsOwn) {
  // A file beside sysdata that the row must not reach.
  useBands(96, 96, false, 0);
  const QString outside = folder + "BIN00001.R";
  QString error;
  ASSERT_TRUE(report.save(outside, 96, &error));
  const QByteArray before = bytes(outside);
  // The row's BINARY names a file one folder above sysdata.
  storeRow("Members", "../BIN00001.R");
  ReportSetupContext c;
  c.reports = &table;
  c.address = &engine;
  c.services.ui = &ui;
  c.programFolder = folder;
  int objects = -1;
  // The design hook replaces the designer and counts the header and detail objects of the design
  // it is given.
  c.design = [&objects](ReportDesign& design, StoredReport&, bool isNew, QWidget*) {
    EXPECT_FALSE(isNew);
    objects = int(design.header().objects().size() + design.detail().objects().size());
    return true;
  };
  TReportSetup s(c);
  s.ModifyButtonClick();
  // The design opens with no objects, the row gets BIN00001.R, and a file is created inside
  // sysdata. The file outside sysdata stays byte for byte the same.
  EXPECT_EQ(objects, 0);
  EXPECT_EQ(table.text("BINARY"), "BIN00001.R");
  EXPECT_TRUE(QFile::exists(folder + "sysdata/BIN00001.R"));
  EXPECT_EQ(bytes(outside), before);
}

TEST_F(ReportSetupTest, PrintAndPreviewADesignedReport) {
  useBands(0, 96, false, 0);
  saveReport("BIN00001.R");
  storeRow("Members", "BIN00001.R");
  auto s = open();
  s->Notebook()->setCurrentIndex(1);
  // The One Record Per Page box is visible on the designer tab.
  EXPECT_TRUE(s->findChild<QCheckBox*>("OneRecordPerPage")->isVisible());
  clickButton(*s, "rbQAll");
  clickButton(*s, "PrintNow");
  EXPECT_EQ(s->lastEnd(), ReportJobEnd::Completed);
  EXPECT_EQ(s->lastEndLine(), "\rReport Print Completed!");
  // Three one-inch records fit on one page; with One Record Per Page they take three pages.
  EXPECT_EQ(pages.size(), 1u);
  clickButton(*s, "OneRecordPerPage");
  clickButton(*s, "PrintNow");
  EXPECT_EQ(pages.size(), 3u);
  clickButton(*s, "rbOnlyThis");
  clickButton(*s, "StartCurrentCheck");
  // Only this record, starting at the current one, gives a one-page preview.
  clickButton(*s, "Previewbutton");
  EXPECT_EQ(s->lastEndLine(), "\rReport Preview Ready!");
  EXPECT_EQ(previewPages, 1);
  // A designed report never reaches the built-in hook.
  EXPECT_EQ(builtInCalls, QStringList());
  clickButton(*s, "PrinterSetup");
}

}  // namespace
}  // namespace reports
