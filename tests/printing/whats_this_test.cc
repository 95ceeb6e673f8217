// The windows every print run shares: every control tells a first-time user
// what it does, and help opens each window's page.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/fake_printers.h"
#include "platform/logging_canvas.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "printing/print_canvas_factory.h"
#include "printing/print_status_window.h"
#include "printing/printer_calibration_dialog.h"
#include "support/whats_this.h"

namespace printing {
namespace {

TEST(PrintingWhatsThis, EveryWindowDescribesEveryControlAndOpensItsHelp) {
  QTemporaryDir dir;
  platform::FakePrinters queues;
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
  platform::LoggingCanvas canvas;
  const PrintServices services{&queues, &ui, dir.filePath("QUILLP.ini"), nullptr};
  struct Window {
    const char* name;
    int context;
    int ways;  // 2: the Help button and F1; 1: F1 alone
    // Builds a fresh window for each pass, so no help state carries over from one window to the
    // next.
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const Window windows[] = {
      {"Printer Calibration", kPrinterCalibrationHelpContext, 2,
       [&] { return std::make_unique<PrinterCalibrationDialog>(services, &help); }},
      {"print status", kPrintStatusHelpContext, 1,
       [&] {
         // Both status windows are the same class: the second argument, false here and true in the
         // next entry, picks print or preview status. They share one help context.
         return std::make_unique<TPrintStatus>(canvas, false, PrintStatusTexts{}, ui, &help);
       }},
      {"preview status", kPrintStatusHelpContext, 1,
       [&] { return std::make_unique<TPrintStatus>(canvas, true, PrintStatusTexts{}, ui, &help); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QWidget> window = w.make();
    testsupport::expectEveryControlDescribed(*window, testsupport::Described::NamedWidgets);
    // Cleared first so the count covers only this window's requests.
    help.calls.clear();
    testsupport::askForHelp(*window);
    // QStringList(n, s) holds n copies of s. For example, the calibration dialog must log "context
    // N" twice, once for its button and once for F1.
    EXPECT_EQ(help.calls, QStringList(w.ways, QString("context %1").arg(w.context)));
  }
}

}  // namespace
}  // namespace printing
