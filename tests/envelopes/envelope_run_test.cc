// The envelope walk and its print job: every record on a sheet of its own
// at the place the feed gives, the printable area outlined in a preview,
// only the current record, the status window's Cancel and Stop, a missing
// layout, the pre-print dialog's Cancel, and runs whose output fails.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "data/settings.h"
#include "envelopes/envelope_fixture.h"
#include "envelopes/envelope_form.h"
#include "envelopes/envelope_print_job.h"
#include "labels/label_fixture.h"
#include "platform/recording_canvas.h"

namespace envelopes {
namespace {

using labels::Placed;
using labels::placedTexts;

// A preview whose recording cannot go on from the second page.
class FailingRecorder : public platform::RecordingCanvas {
 protected:
  // Each call fails with this message, so a preview on this recorder ends in failure; the preview
  // case of the failed-run test depends on this.
  bool startPage(QString* error) override {
    *error = "The preview ran out of memory.";
    return false;
  }
};

// Each test starts with a four-record file. 912 x 396 is 9.5 by 4.125 inches at 96 pixels per
// inch, the #10 size.
class EnvelopeRunTest : public labels::LabelFileTest {
 protected:
  void SetUp() override {
    LabelFileTest::SetUp();
    makeFile(4);
    design->setSize({912, 396});
  }
  // The texts of one walk on canvas.
  std::vector<Placed> walk(platform::LoggingCanvas& canvas, EnvelopeRunSettings s) {
    // The lambdas capture run by reference, so run must outlive runPrintJob. The cursor is rewound
    // so the walk starts at the first record.
    EnvelopeRun run(*design, engine, s);
    canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintEnvelope(c); };
    canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintEnvelope(c); };
    cursor.first();
    EXPECT_TRUE(canvas.runPrintJob().completed());
    return placedTexts(canvas.pages);
  }
};

// An envelope-sized sheet puts the design at the corner. Subtracting those positions from the
// letter-landscape ones isolates the offset the default feed adds. Record i appears as R0i on page
// i.
TEST_F(EnvelopeRunTest, EveryRecordGoesOnASheetOfItsOwnWhereTheFeedPutsTheEnvelope) {
  SheetPrinter own(9.5, 4.125);
  const std::vector<Placed> atCorner = walk(own, {});
  SheetPrinter letter(11, 8.5);
  const std::vector<Placed> placed = walk(letter, {});
  ASSERT_EQ(placed.size(), 4u);
  ASSERT_EQ(atCorner.size(), 4u);
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].page, int(i) + 1);
    EXPECT_EQ(placed[i].text, QString("R0%1").arg(i + 1));
    // Face down, landscape, centred: 1.5 in from the left, 2.1875 down.
    EXPECT_NEAR(placed[i].x - atCorner[i].x, 1.5, 1e-9);
    EXPECT_NEAR(placed[i].y - atCorner[i].y, 2.1875, 1e-9);
  }
  // Nothing is outlined on paper.
  for (const platform::PageOp& op : letter.pages[0])
    EXPECT_FALSE(std::holds_alternative<platform::ShapeOp>(op));
}

// Letter 8.5 x 11, less 0.25 at the left and top and 0.5 at the right and bottom, gives the frame
// from (0.25, 0.25) to (8.0, 10.5). The frame must be the first operation on each page.
TEST_F(EnvelopeRunTest, APreviewOutlinesThePrintableAreaOfEachSheetInRed) {
  SheetPrinter letter(8.5, 11);
  EnvelopeRunSettings s;
  s.preview = true;
  walk(letter, s);
  ASSERT_EQ(letter.pages.size(), 4u);
  for (const platform::PageOps& page : letter.pages) {
    const auto* frame = std::get_if<platform::ShapeOp>(&page.front());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect, QRectF(QPointF(0.25, 0.25), QPointF(8.0, 10.5)));
    EXPECT_EQ(frame->pen.color, QColor(Qt::red));
    EXPECT_EQ(frame->pen.style, platform::PenStyle::Dot);
    EXPECT_NEAR(frame->pen.width, 0.01, 1e-9);
    EXPECT_EQ(frame->brush.style, platform::BrushStyle::Clear);
  }
}

// The cursor is moved to the second record before the job, and only that record prints. No
// BeforePrintEnvelope hook is set here.
TEST_F(EnvelopeRunTest, OnlyTheCurrentRecordPrintsOneEnvelope) {
  SheetPrinter sheet(9.5, 4.125);
  EnvelopeRunSettings s;
  s.onlyCurrent = true;
  EnvelopeRun run(*design, engine, s);
  sheet.onPrint = [&run](platform::PrintCanvas& c) { run.PrintEnvelope(c); };
  cursor.first();
  cursor.next();
  ASSERT_TRUE(sheet.runPrintJob().completed());
  const std::vector<Placed> placed = placedTexts(sheet.pages);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, "R02");
  EXPECT_EQ(run.envelopesPrinted(), 1);
}

// The click is queued with a zero timer, so it is handled from the event loop that runJob keeps
// turning rather than inside the page callback. Ten records are available, but the recording holds
// only the three pages begun before the stop was seen.
TEST_F(EnvelopeRunTest, StoppingAPreviewAfterTheThirdEnvelopeKeepsThreePages) {
  makeFile(10);
  platform::RecordingCanvas recorder;
  EnvelopeRunSettings s;
  s.preview = true;
  EnvelopeRun run(*design, engine, s);
  TEnvelopeForm window(recorder, run, true, ui, nullptr);
  EXPECT_EQ(window.windowTitle(), "Preview Status");
  EXPECT_EQ(window.button()->text(), "Stop");
  recorder.onNewPage = [&window](platform::PrintCanvas& c) {
    if (c.currentPage() == 3) QTimer::singleShot(0, window.button(), &QPushButton::click);
  };
  window.show();
  window.runJob();
  EXPECT_EQ(recorder.recording()->pageCount(), 3);
  EXPECT_TRUE(window.outcome().stopped);
  EXPECT_EQ(window.statusLabel()->text(), "\nPreview Stopped!");
  EXPECT_EQ(window.button()->text(), "OK");
  // The window closes by itself.
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
}

// Here the button aborts the job outright. No question goes through the ui, and the printer log
// records the discarded output.
TEST_F(EnvelopeRunTest, CancelAbortsAPrintAtOnceWithoutAsking) {
  makeFile(10);
  platform::LoggingCanvas printer;
  EnvelopeRun run(*design, engine, {});
  TEnvelopeForm window(printer, run, false, ui, nullptr);
  EXPECT_EQ(window.windowTitle(), "Print Status");
  EXPECT_EQ(window.button()->text(), "Cancel");
  printer.onNewPage = [&window](platform::PrintCanvas& c) {
    if (c.currentPage() == 2) QTimer::singleShot(0, window.button(), &QPushButton::click);
  };
  window.show();
  window.runJob();
  EXPECT_TRUE(window.outcome().job.aborted());
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_EQ(window.statusLabel()->text(), "\nEnvelope Print Canceled!");
  EXPECT_TRUE(printer.log.contains("discard"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
}

// Every job uses a #10 definition whose layout is saved as BIN00001.E. Messages go to the scripted
// ui, and settings go to QUILLP.ini in the program folder.
class EnvelopePrintJobTest : public EnvelopeRunTest {
 protected:
  void SetUp() override {
    EnvelopeRunTest::SetUp();
    def.description = "Invitations";
    def.code = 20;
    def.binary = "BIN00001.E";
    saveLayout(def.binary);
    services.ui = &ui;
    services.settingsPath = folder + "QUILLP.ini";
  }
  // The hooks record the form's status line, the page counts of shown previews and the sheet size
  // seen before the pre-print dialog. A failing recorder replaces the preview canvas only when
  // previewFails is set. The pre-print hook is installed only when an answer is set.
  EnvelopeJobEnd run(platform::PrintCanvas& printer, EnvelopePrintRequest request) {
    request.definition = def;
    EnvelopePrintHooks hooks;
    hooks.runStatus = [this](platform::PrintCanvas& canvas, EnvelopeRun& r, bool preview) {
      TEnvelopeForm window(canvas, r, preview, ui, nullptr);
      window.runJob();
      statusLine = window.statusLabel()->text();
      return window.outcome();
    };
    hooks.showPreview = [this](std::shared_ptr<const platform::Recording> recording) {
      previews << recording->pageCount();
    };
    if (previewFails) {
      hooks.previewCanvas = [](const platform::PrintCanvas&) {
        return std::make_unique<FailingRecorder>();
      };
    }
    if (prePrintAnswer.has_value()) {
      hooks.prePrint = [this](platform::PrintCanvas& c, EnvelopeFeed* feed, int code) {
        prePrintSheets << QString("%1 x %2").arg(c.pageWidthInches()).arg(c.pageHeightInches());
        return *prePrintAnswer;
      };
    }
    EnvelopePrintJob job(*design, engine, ui, services, folder, printer, hooks);
    const EnvelopeJobEnd end = job.DoPrint(request);
    endLine = job.endLine();
    printed = job.envelopesPrinted();
    return end;
  }
  EnvelopeDefinition def;
  printing::PrintServices services;
  std::optional<bool> prePrintAnswer;
  bool previewFails = false;
  QStringList prePrintSheets;
  QList<int> previews;
  QString endLine;
  QString statusLine;
  int printed = 0;
};

// Even with R02 filtered out and the cursor on the second visible record, AllRecords prints four
// envelopes. The filter and the record position come back unchanged afterwards.
TEST_F(EnvelopePrintJobTest, AllRecordsPrintAndTheFileIsLeftAsItWas) {
  ASSERT_TRUE(engine.query("LNAME <> 'R02'"));
  cursor.first();
  cursor.next();
  const uint32_t before = cursor.recNo();
  platform::LoggingCanvas printer;
  EnvelopePrintRequest request;
  request.scope = printing::RecordScope::AllRecords;
  prePrintAnswer = true;
  EXPECT_EQ(run(printer, request), EnvelopeJobEnd::Completed);
  EXPECT_EQ(printed, 4);
  EXPECT_EQ(endLine, "\rEnvelope Print Completed!");
  EXPECT_EQ(printer.title(), "Quillpost");
  // The feed's landscape #10 was asked for before the dialog showed.
  EXPECT_EQ(prePrintSheets, QStringList{"9.5 x 4.125"});
  EXPECT_EQ(engine.dbFilter(), "LNAME <> 'R02'");
  EXPECT_EQ(cursor.recNo(), before);
  // The run keeps the feed and printer for the next one.
  data::Settings settings(services.settingsPath);
  EXPECT_EQ(settings.readString("Envelope Feed", "Orientation"), "1");
  EXPECT_EQ(settings.readString("Envelope Printer", "Orientation"), "1");
}

// A default request prints only the record under the cursor.
TEST_F(EnvelopePrintJobTest, OnlyTheCurrentRecordIsOneEnvelopeWhateverTheView) {
  cursor.first();
  cursor.next();
  platform::LoggingCanvas printer;
  EXPECT_EQ(run(printer, {}), EnvelopeJobEnd::Completed);
  const std::vector<Placed> placed = placedTexts(printer.pages);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, "R02");
}

// A false answer from the pre-print dialog ends the job as Cancelled before any output or settings
// are written.
TEST_F(EnvelopePrintJobTest, CancelInThePrePrintDialogPrintsNothing) {
  platform::LoggingCanvas printer;
  prePrintAnswer = false;
  EXPECT_EQ(run(printer, {}), EnvelopeJobEnd::Cancelled);
  EXPECT_TRUE(printer.log.isEmpty());
  // Nothing was kept either.
  EXPECT_FALSE(data::Settings(services.settingsPath).hasKey("Envelope Feed", "Orientation"));
}

// An absent file, a name leaving sysdata and an empty name all give the same message, and all stop
// before the pre-print dialog or the printer.
TEST_F(EnvelopePrintJobTest, AMissingOrBadlyNamedLayoutFileStopsTheRunBeforeAnything) {
  for (const QString& binary : {QString("BIN00009.E"), QString("../QUILLP.ini"), QString()}) {
    ui.clear();
    def.binary = binary;
    platform::LoggingCanvas printer;
    prePrintAnswer = true;
    prePrintSheets.clear();
    EXPECT_EQ(run(printer, {}), EnvelopeJobEnd::MissingLayout) << binary.toStdString();
    EXPECT_EQ(ui.infoTexts(),
              QStringList{"Envelope definition file has been removed from the sysdata directory"});
    EXPECT_TRUE(prePrintSheets.isEmpty());
    EXPECT_TRUE(printer.log.isEmpty());
  }
}

// The bytes are no valid layout. The single message names the definition by its description, and
// no end line is set.
TEST_F(EnvelopePrintJobTest, AnUnreadableLayoutFileIsToldAndNothingPrints) {
  QFile garbage(folder + "sysdata/BIN00002.E");
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("TPF0\x07nonsense that is no layout stream at all");
  garbage.close();
  def.binary = "BIN00002.E";
  platform::LoggingCanvas printer;
  EXPECT_EQ(run(printer, {}), EnvelopeJobEnd::MissingLayout);
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts()[0].contains("Invitations")) << ui.infoTexts()[0].toStdString();
  EXPECT_TRUE(printer.log.isEmpty());
  EXPECT_TRUE(endLine.isEmpty());
}

// The printer fails at page 2 when printing, and the failing recorder fails the preview. The end
// line uses CR and the status label uses LF for the same words. Only the print case checks that
// the ui was told.
TEST_F(EnvelopePrintJobTest, AFailedRunSaysSoAndShowsNoPreview) {
  struct Case {
    bool preview;
    QString line;
  } cases[] = {{false, "\rEnvelope Print Failed!"}, {true, "\rEnvelope Preview Failed!"}};
  for (const Case& c : cases) {
    ui.clear();
    previews.clear();
    platform::LoggingCanvas printer;
    printer.setUi(&ui);
    printer.failAtPage = 2;
    previewFails = c.preview;
    EnvelopePrintRequest request;
    request.scope = printing::RecordScope::AllRecords;
    request.preview = c.preview;
    EXPECT_EQ(run(printer, request), EnvelopeJobEnd::Failed);
    EXPECT_EQ(endLine, c.line);
    EXPECT_EQ(statusLine, QString(c.line).replace('\r', '\n'));
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_FALSE(c.preview ? false : ui.infoTexts().isEmpty());
  }
}

// A preview with all records records four pages and shows them once, while the printer itself
// receives nothing.
TEST_F(EnvelopePrintJobTest, APreviewShowsEveryEnvelopeOnThePrintersSheet) {
  platform::LoggingCanvas printer;
  EnvelopePrintRequest request;
  request.scope = printing::RecordScope::AllRecords;
  request.preview = true;
  EXPECT_EQ(run(printer, request), EnvelopeJobEnd::Completed);
  EXPECT_EQ(previews, QList<int>{4});
  EXPECT_TRUE(printer.log.isEmpty());  // nothing went to the printer
}

}  // namespace
}  // namespace envelopes
