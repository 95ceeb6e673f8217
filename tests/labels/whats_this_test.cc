// The label windows: every control tells a first-time user what it does,
// and Help and F1 open each window's page.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <functional>
#include <memory>

#include "data/settings.h"
#include "data/system_tables.h"
#include "labels/bulk_mail_dialog.h"
#include "labels/choose_label_layout_dialog.h"
#include "labels/label_cells_dialog.h"
#include "labels/label_design_screen.h"
#include "labels/label_edit_dialog.h"
#include "labels/label_fixture.h"
#include "labels/label_printer.h"
#include "labels/label_run.h"
#include "labels/label_setup_screen.h"
#include "labels/select_label_dialog.h"
#include "layout/layout_values.h"
#include "platform/fake_printers.h"
#include "platform/logging_canvas.h"
#include "platform/recording_help.h"
#include "support/whats_this.h"

namespace labels {
namespace {

// Builds everything the label windows need and then checks each one. LabelFileTest supplies a
// three-record address file. The label template table and its index are copied from the shared
// install folder into a sysdata folder. SystemTables opens cursors on the label and template
// tables, and settings come from an ini file in the test folder. The test builds each window in
// turn, passes it to expectEveryControlDescribed, then asks it for help. The recording help must
// log that window's context once for each way the window offers help. Screen resolution is fixed
// at 96 pixels per inch first, so layout values convert the same on every machine.
class LabelWhatsThis : public LabelFileTest {
 protected:
  void SetUp() override {
    LabelFileTest::SetUp();
    layout::setScreenPixelsPerInch(96);
    makeFile(3);
    sysdata = folder + "sysdata/";
    // An ASSERT inside this loop ends SetUp at the first failed copy, and the streamed name says
    // which file it was.
    for (const char* f : {"LBLTPL.DBF", "LBLTPL.CDX"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(QP_SHARE_DIR "/sysdata/") + f, sysdata + f)) << f;
    // Both tables are opened from the copied sysdata folder, so the test never touches the shared
    // install files.
    data::SystemTables tables(sysdata, ui);
    ASSERT_TRUE(tables.openLabelTable(labelCursor, labelEngine));
    ASSERT_TRUE(tables.openTemplateTable(templates, templateEngine));
    // The settings object is created last, after both tables are open, and the fixture owns it
    // through the unique_ptr.
    settings = std::make_unique<data::Settings>(folder + "QUILLP.ini");
  }
  QString sysdata;
  platform::RecordingHelp help;
  platform::FakePrinters printers;
  data::RecordCursor labelCursor;
  // Members are constructed in declaration order, so each engine is built from the cursor declared
  // just above it; swapping the two declarations would hand the engine an unbuilt cursor.
  data::Apollo labelEngine{&labelCursor};
  data::RecordCursor templates;
  data::Apollo templateEngine{&templates};
  std::unique_ptr<data::Settings> settings;
};

TEST_F(LabelWhatsThis, EveryWindowDescribesEveryControlAndOpensItsHelp) {
  LabelSetupContext setup;
  setup.labels = &labelCursor;
  setup.address = &engine;
  setup.services.printers = &printers;
  setup.services.ui = &ui;
  setup.help = &help;
  setup.programFolder = folder;
  const LabelDesignContext designing{&cursor, &engine, settings.get(), &ui,
                                     &help,   sysdata, folder,         nullptr};
  platform::LoggingCanvas canvas;
  // The print status window needs a run, built here from the fixture's design and address engine
  // with default run settings.
  LabelRun run(*design, engine, LabelRunSettings{});
  struct Window {
    const char* name;
    int context;
    int ways;  // 2: the Help button and F1; 1: F1 alone (a progress window)
    // Each window is created only when its turn comes, so at most one is alive at a time and it is
    // destroyed at the end of its loop pass.
    std::function<std::unique_ptr<QDialog>()> make;
  };
  const Window windows[] = {
      {"Print Labels", kLabelSetupHelpContext, 2,
       [&] { return std::make_unique<TLabelSetupScreen>(setup); }},
      {"Label Design Screen", kLabelDesignHelpContext, 2,
       [&] {
         // The design screen is given a fresh label definition before it is returned and checked.
         auto s = std::make_unique<TLabelDesignScreen>(designing);
         s->setDesign(newLabelDefinition(), false);
         return s;
       }},
      {"Select Label Template", kSelectLabelHelpContext, 2,
       [&] {
         return std::make_unique<TSelectLabel>(templates, templateEngine, newLabelDefinition(),
                                               &help);
       }},
      {"Label Layout", kChooseLabelLayoutHelpContext, 2,
       [&] { return std::make_unique<TChooseLabelLayout>(&help); }},
      {"User Defined Label Layout", kLabelEditHelpContext, 2,
       [&] { return std::make_unique<TLabelEdit>(newLabelDefinition(), ui, &help); }},
      {"Select specific labels", kLabelCellsHelpContext, 2,
       [&] {
         return std::make_unique<TSelectSpecificLabels>(newLabelDefinition(), allCells(), 1, false,
                                                        &printers, ui, &help);
       }},
      {"Bulk mail presort", kBulkMailHelpContext, 1,
       [&] { return std::make_unique<TSortBulkMail>(cursor, folder, ui, &help); }},
      {"Label print status", printing::kPrintStatusHelpContext, 1,
       [&] { return std::make_unique<TLabelPrinter>(canvas, run, false, ui, &help); }},
  };
  for (const Window& w : windows) {
    // Any failure inside this pass names the window it came from.
    SCOPED_TRACE(w.name);
    std::unique_ptr<QDialog> d = w.make();
    testsupport::expectEveryControlDescribed(*d);
    // Earlier windows also logged help calls, so the log is cleared to compare only this window's
    // requests.
    help.calls.clear();
    testsupport::askForHelp(*d);
    // QStringList(n, s) holds n copies of s. With ways 2 and context k, both the Help button and
    // F1 must log "context k".
    EXPECT_EQ(help.calls, QStringList(w.ways, QString("context %1").arg(w.context)));
  }
}

}  // namespace
}  // namespace labels
