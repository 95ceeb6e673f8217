// The label walk on the test canvas: cleared cells on every sheet, copies
// across a row and onto the next sheet, presort order with separator
// labels (found whatever the case of the ZIP), the stop of a preview in its
// status window; and the print run around it: the paper asked of the
// printer and its check, the layout file check, a stock that cannot print,
// a choice that holds no record, and a job that fails; the serial numbers
// of Intelligent Mail barcodes, used up only by printed pieces.
#include "labels/label_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "data/settings.h"
#include "labels/label_fixture.h"
#include "labels/label_print_job.h"
#include "labels/label_printer.h"
#include "labels/presort.h"
#include "layout/imb_barcode.h"
#include "layout/mailer_serials.h"
#include "platform/recording_canvas.h"

namespace labels {
namespace {

// The cell of a sheet a label's corner lies in.
int cellAt(const LabelDefinition& def, const Placed& p) {
  // Matches a label's recorded corner against every cell origin of the definition within a
  // thousandth of an inch. A text placed away from a cell corner, or outside the sheet's cells,
  // gives -1. It only finds cells for objects at the label's own corner, as the fixture's Last
  // Name field is at (0, 0).
  for (int i = 0; i < cellCount(def); ++i) {
    const QPointF o = cellOrigin(def, i);
    if (std::abs(o.x() - p.x) < 0.001 && std::abs(o.y() - p.y) < 0.001) return i;
  }
  return -1;
}

// "page:cell:text" for every label printed, in order.
QStringList sheetCells(const LabelDefinition& def, const std::vector<Placed>& placed) {
  // Makes one string per placed text, in the order the canvas received them. A whole run then
  // compares to a case's expected list in one check, and a mismatch shows page, cell and record
  // together.
  QStringList out;
  for (const Placed& p : placed) {
    out << QString("%1:%2:%3").arg(p.page).arg(cellAt(def, p)).arg(p.text);
  }
  return out;
}

// Walks LabelRun directly on a LoggingCanvas, with no print job or status window around it.
class LabelRunTest : public LabelFileTest {
 protected:
  void SetUp() override {
    LabelFileTest::SetUp();
    // Every walk in this fixture runs with the design marked as printing; the job tests further
    // down expect the flag cleared again after their runs.
    design->Printing = true;
  }
  // The run lives only for this call, and the onPrint lambda holds a reference to it, so the
  // lambda is only used inside runPrintJob.
  std::vector<Placed> walk(LabelRunSettings settings) {
    LabelRun run(*design, engine, settings);
    canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLabels(c); };
    EXPECT_TRUE(canvas.runPrintJob().completed());
    return placedTexts(canvas.pages);
  }
  platform::LoggingCanvas canvas;
};

TEST_F(LabelRunTest, LabelsFillTheSelectedCellsSheetAfterSheet) {
  struct Case {
    const char* name;
    int across, down;
    QList<int> cleared;
    int copies;
    int records;
    QStringList expected;  // page:cell:record
  };
  // In "cleared middle" a 2 by 2 sheet keeps cells 0 and 3: R01 takes 0, R02 skips the cleared 1
  // and 2 to take 3, and R03 starts sheet 2 at cell 0.
  const Case cases[] = {
      // The first record lands in cell 5, and cells 0 to 4 stay empty on
      // the next sheet too; no empty sheet follows the last label.
      {"cleared", 3, 2, {0, 1, 2, 3, 4}, 1, 3, {"1:5:R01", "2:5:R02", "3:5:R03"}},
      // Three copies on a three-across sheet: a row per record.
      {"copies across",
       3,
       2,
       {},
       3,
       2,
       {"1:0:R01", "1:1:R01", "1:2:R01", "1:3:R02", "1:4:R02", "1:5:R02"}},
      // The second copy that falls off the sheet continues on the next.
      {"copy onto next sheet", 3, 1, {}, 2, 2, {"1:0:R01", "1:1:R01", "1:2:R02", "2:0:R02"}},
      {"cleared middle", 2, 2, {1, 2}, 1, 3, {"1:0:R01", "1:3:R02", "2:0:R03"}},
  };
  for (const Case& k : cases) {
    // Each case makes a fresh ADDn.DBF with k.records records, so no records carry over from the
    // previous case, and the cursor starts on the first record.
    makeFile(k.records);
    LabelRunSettings s;
    s.geometry = newLabelDefinition();
    s.geometry.across = k.across;
    s.geometry.down = k.down;
    // Cells count along a row first, so cells 0 to 2 are the first row of a three-across sheet;
    // cells that are not named stay selected.
    for (int c : k.cleared) s.cells[c] = false;
    s.copies = k.copies;
    EXPECT_EQ(sheetCells(s.geometry, walk(s)), k.expected) << k.name;
  }
}

// The default definition holds 30 cells a sheet. So 35 records give a full first page and five
// labels on the second, each at its cell's origin to within 1e-9 in.
TEST_F(LabelRunTest, AverySheetCellsLieWhereTheGeometryPutsThem) {
  makeFile(35);
  LabelRunSettings s;
  s.geometry = newLabelDefinition();
  s.geometry.midExtraX = 0.1;  // the right half of the columns moves right
  const std::vector<Placed> placed = walk(s);
  ASSERT_EQ(placed.size(), 35u);
  for (int i = 0; i < 35; ++i) {
    const QPointF o = cellOrigin(s.geometry, i % 30);
    EXPECT_EQ(placed[i].page, i / 30 + 1);
    EXPECT_NEAR(placed[i].x, o.x(), 1e-9) << i;
    EXPECT_NEAR(placed[i].y, o.y(), 1e-9) << i;
  }
  // Label 2 is the third column of row 0: the 0.188 left margin plus two pitches of 2.765 plus
  // midExtraX 0.1 gives 5.818 in, so the shift reaches that column.
  EXPECT_NEAR(placed[2].x, 0.188 + 2 * 2.765 + 0.1, 1e-6);
}

// A 10 by 30 sheet has 300 cells. With cell 250 cleared, records 0 to 249 take cells 0 to 249 and
// record 250 skips to 251. The 299 selected cells hold records 0 to 298, which leaves record 299
// alone on page 2.
TEST_F(LabelRunTest, SheetsOfMoreThanTwoHundredCellsPrintEveryCell) {
  makeFile(300);
  LabelRunSettings s;
  s.geometry = newLabelDefinition();
  s.geometry.across = 10;
  s.geometry.down = 30;
  // allCells() selects every cell before one is cleared; s.cells is indexed up to 299 on this
  // sheet.
  s.cells = allCells();
  s.cells[250] = false;
  const std::vector<Placed> placed = walk(s);
  ASSERT_EQ(placed.size(), 300u);
  EXPECT_EQ(cellAt(s.geometry, placed[249]), 249);
  EXPECT_EQ(cellAt(s.geometry, placed[250]), 251);
  EXPECT_EQ(placed[299].page, 2);
}

// Each listed ZIP prints its separator, then every record with that ZIP in record order: 10001
// gives R02 and R07, and 10003 gives R01 and R08. R03's 99999 is in no line, so R03 never prints.
TEST_F(LabelRunTest, PresortPrintsAPackageSeparatorBeforeEachPackageAndOnlyListedZips) {
  // Five 5-digit packages; 99999 is in no line of the file.
  makeFile({"10003", "10001", "99999", "10005", "10002", "10004", "10001", "10003"});
  // Each package is a line starting "** " that names it, followed by its ZIP lines, with CRLF line
  // ends.
  QFile psl(folder + "PRESORT.PSL");
  ASSERT_TRUE(psl.open(QIODevice::WriteOnly));
  for (const char* zip : {"10001", "10002", "10003", "10004", "10005"}) {
    psl.write(QByteArray("** 5-digit ") + zip + "\r\n" + zip + "\r\n");
  }
  psl.close();
  // The walk looks listed ZIPs up through the ZIP order selected here, with exact matching turned
  // off.
  ASSERT_TRUE(engine.setOrder("ZIP"));
  engine.setExact(false);
  cursor.goTo(5);  // start from current record has no say in presort order
  LabelRunSettings s;
  s.geometry = newLabelDefinition();
  s.cells[0] = false;
  s.copies = 3;  // and every record prints once
  s.presort = true;
  s.presortFile = folder + "PRESORT.PSL";
  LabelRun run(*design, engine, s);
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLabels(c); };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  const std::vector<Placed> placed = placedTexts(canvas.pages);
  QStringList texts;
  for (const Placed& p : placed) texts << p.text;
  EXPECT_EQ(texts, (QStringList{"** 5-digit 10001", "R02", "R07", "** 5-digit 10002", "R05",
                                "** 5-digit 10003", "R01", "R08", "** 5-digit 10004", "R06",
                                "** 5-digit 10005", "R04"}));
  // One separator is printed for each of the five lines starting "**", and each of those packages
  // has records here.
  EXPECT_EQ(run.separatorsPrinted(), 5);
  // The separator takes the next selected cell (1), in Arial 8 at 0.15 in
  // from the cell's left and a third of the pitch down.
  const QPointF first = cellOrigin(s.geometry, 1);
  EXPECT_NEAR(placed[0].x, first.x() + 0.15, 1e-6);
  EXPECT_NEAR(placed[0].y, first.y() + 1.01 / 3, 1e-6);
  // The first op of page 1 must be the separator's text; std::get throws on any other op type, and
  // the test then fails.
  const auto& op = std::get<platform::TextInRectOp>(canvas.pages[0].front());
  EXPECT_EQ(op.font.name, "Arial");
  EXPECT_EQ(op.font.points, 8);
}

// "834L9" matches R04's "834l9" but not R02's "83419", whose fourth character is the digit 1, so
// R02 is in no line and never prints. "292l5" finds both R01 and R03, and the packages print in
// the file's order.
TEST_F(LabelRunTest, PresortFindsTheRecordsOfAKeyWhateverTheCaseOfTheirZip) {
  // The ZIP order holds its keys upper-cased: "292l5" and "292L5" are one
  // key, found by a line in either case.
  makeFile({"292l5", "83419", "292L5", "834l9"});
  QFile psl(folder + "PRESORT.PSL");
  ASSERT_TRUE(psl.open(QIODevice::WriteOnly));
  psl.write("** ADC BOISE ID 836\r\n834L9\r\n** ADC COLUMBIA SC 290\r\n292l5\r\n");
  psl.close();
  ASSERT_TRUE(engine.setOrder("ZIP"));
  engine.setExact(false);
  LabelRunSettings s;
  s.geometry = newLabelDefinition();
  s.presort = true;
  s.presortFile = folder + "PRESORT.PSL";
  QStringList texts;
  for (const Placed& p : walk(s)) texts << p.text;
  EXPECT_EQ(texts,
            (QStringList{"** ADC BOISE ID 836", "R04", "** ADC COLUMBIA SC 290", "R01", "R03"}));
}

// 200 records at ten a page would make 20 pages. Stop is pressed as page 4 starts, so the
// recording keeps four pages and the outcome is stopped yet completed.
TEST_F(LabelRunTest, AStoppedPreviewKeepsItsPagesAndSaysWhereItStopped) {
  makeFile(200);
  LabelRunSettings s;
  s.geometry = newLabelDefinition();
  s.geometry.across = 2;
  s.geometry.down = 5;  // ten labels a page
  LabelRun run(*design, engine, s);
  platform::RecordingCanvas recorder;
  TLabelPrinter window(recorder, run, true, ui, nullptr);
  EXPECT_EQ(window.windowTitle(), "Preview Status");
  EXPECT_EQ(window.button()->text(), "Stop");
  recorder.onNewPage = [&window](platform::PrintCanvas& c) {
    // The click is queued on a zero timer, so it reaches the button from the event loop while
    // runJob goes on, not from inside the page callback.
    if (c.currentPage() == 4) QTimer::singleShot(0, window.button(), &QPushButton::click);
  };
  window.show();
  window.runJob();
  EXPECT_EQ(recorder.recording()->pageCount(), 4);
  EXPECT_TRUE(window.outcome().stopped);
  EXPECT_TRUE(window.outcome().job.completed());
  EXPECT_EQ(window.statusLabel()->text(), "\nPreview Stopped at page 4!");
  EXPECT_EQ(window.button()->text(), "Ok");
  EXPECT_TRUE(window.isVisible());  // waits for Ok
  window.button()->click();
  EXPECT_FALSE(window.isVisible());
}

// 100 records on 30-cell sheets make four pages, and Cancel is pressed as pages 2 and 3 start. The
// first "Cancel Label Printing?" is answered No and printing goes on; the second gets Yes, so the
// job aborts and the canvas discards its output.
TEST_F(LabelRunTest, CancelAsksAndAbortsThePrintJob) {
  makeFile(100);
  LabelRunSettings s;
  s.geometry = newLabelDefinition();
  LabelRun run(*design, engine, s);
  platform::LoggingCanvas printer;
  TLabelPrinter window(printer, run, false, ui, nullptr);
  EXPECT_EQ(window.windowTitle(), "Print Status ");
  // ui.answers are handed out in order, one for each question asked.
  ui.answers = {false, true};  // "No" goes on, "Yes" aborts
  int clicks = 0;
  printer.onNewPage = [&](platform::PrintCanvas& c) {
    if (c.currentPage() == 2 || c.currentPage() == 3) {
      ++clicks;
      QTimer::singleShot(0, window.button(), &QPushButton::click);
    }
  };
  window.show();
  window.runJob();
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(ui.shown.size(), 2);
  EXPECT_EQ(ui.shown[0].text, "Cancel Label Printing?");
  EXPECT_TRUE(window.outcome().job.aborted());
  EXPECT_EQ(window.statusLabel()->text(), "\nLabel Print Canceled!");
  EXPECT_TRUE(printer.log.contains("discard"));
}

// --- The run around the walk -------------------------------------------------

class LabelPrintJobTest : public LabelFileTest {
 protected:
  // A printer whose letter paper measures paperWidth across.
  class Printer : public platform::LoggingCanvas {
   public:
    // This is the width the fake driver reports for letter paper (code 1), which it turns into a
    // code-0 custom size; any other code keeps what was asked.
    double letterWidth = 8.5;
    bool setPaperSize(int code, double w, double h) override {
      if (code == 1) return PrintCanvas::setPaperSize(0, letterWidth, 11);
      return PrintCanvas::setPaperSize(code, w, h);
    }
  };

  // A recorder whose output cannot be started.
  class Recorder : public platform::RecordingCanvas {
   public:
    // When set, startJob reports Failed with a message, so a preview run ends before any page is
    // recorded.
    bool fail = false;

   protected:
    Start startJob(QString* error) override {
      if (!fail) return RecordingCanvas::startJob(error);
      *error = "No room left for the preview";
      return Start::Failed;
    }
  };

  // Each hook copies what a test checks into fixture fields, because the job owns and frees its
  // canvases. printer keeps the raw pointer of the last printer canvas so tests can see whether
  // one was made; after the job it is only compared, never dereferenced.
  LabelPrintHooks hooks() {
    LabelPrintHooks h;
    h.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      auto p = std::make_unique<Printer>();
      // Copies this fixture's letterWidth and failAtPage into the new printer, so each run sees
      // the values set just before it.
      p->letterWidth = letterWidth;
      p->failAtPage = failAtPage;
      printer = p.get();
      return p;
    };
    // The recorder takes the printer canvas's sheet, so previewed pages match the paper asked of
    // the printer. It never gets failAtPage, only failPreview.
    h.previewCanvas = [this](const platform::PrintCanvas& from) {
      auto r = std::make_unique<Recorder>();
      r->setSheet(from.sheet());
      r->fail = failPreview;
      return std::unique_ptr<platform::RecordingCanvas>(std::move(r));
    };
    // The status window runs its job without waiting for Ok.
    h.runStatus = [this](platform::PrintCanvas& c, LabelRun& run, bool preview) {
      TLabelPrinter window(c, run, preview, ui, nullptr);
      // Cancel is queued as page cancelAtPage starts, and the reply to the question that follows
      // comes from ui.answers.
      if (cancelAtPage > 0) {
        c.onNewPage = [this, &window](platform::PrintCanvas& canvas) {
          if (canvas.currentPage() == cancelAtPage)
            QTimer::singleShot(0, window.button(), &QPushButton::click);
        };
      }
      window.runJob();
      statusLine = window.statusLabel()->text();
      sheet = c.sheet();
      // Pages and log are taken only from the printer canvas, not from a preview recorder, and are
      // copied before the job frees that canvas.
      if (printer == &c) {
        pages = printer->pages;
        printerLog = printer->log;
      }
      return window.outcome();
    };
    // Counts the previews shown and keeps the last one's page count.
    h.showPreview = [this](std::shared_ptr<const platform::Recording> r) {
      ++previews;
      previewPages = r->pageCount();
    };
    // Counts every presort asked for. Without realPresort the answer is presortCompletes;
    // otherwise PresortRun sorts the cursor's file in the folder, and only kCompleted counts as
    // done.
    h.presort = [this] {
      ++presorts;
      if (!realPresort) return presortCompletes;
      PresortRun presort(cursor, folder, ui);
      return presort.doTheSort({}) == PresortRun::Outcome::kCompleted;
    };
    return h;
  }
  // Each call builds a new job whose services hold only the settings path. presortValid is a
  // fixture field handed to DoPrint, so one run's presort can serve the next.
  LabelJobEnd run(const LabelDefinition& def, bool preview,
                  printing::RecordScope scope = printing::RecordScope::AllRecords) {
    printing::PrintServices services;
    services.settingsPath = settingsPath();
    LabelPrintJob job(*design, engine, ui, services, folder, hooks());
    LabelPrintRequest r;
    r.definition = def;
    r.preview = preview;
    r.scope = scope;
    r.presort = presort;
    const LabelJobEnd end = job.DoPrint(r, &presortValid);
    // endLine is read from the job after DoPrint; it begins with "\r" where the status window's
    // line begins with "\n".
    endLine = job.endLine();
    return end;
  }
  // Returns the default definition pointing at BIN00001.L, the name saveLayout writes when given
  // none.
  LabelDefinition stored() {
    LabelDefinition def = newLabelDefinition();
    def.binary = "BIN00001.L";
    return def;
  }

  QString settingsPath() const { return folder + "QUILLP.ini"; }

  double letterWidth = 8.5;
  int failAtPage = 0;
  int cancelAtPage = 0;  // Cancel is pressed (and Yes answered) on this page
  bool failPreview = false;
  Printer* printer = nullptr;
  QString statusLine;
  QString endLine;
  platform::Sheet sheet;
  std::vector<platform::PageOps> pages;
  QStringList printerLog;  // the printer's, kept after the run freed it
  int previews = 0;
  int previewPages = 0;
  bool presort = false;
  bool presortValid = false;
  bool presortCompletes = true;
  bool realPresort = false;  // the presort itself rather than its answer
  int presorts = 0;
};

// Letter is 8.5 in wide: widths from 8.46 to 8.55 pass, while 8.44 and 8.56 make the job ask.
TEST_F(LabelPrintJobTest, ThePaperCheckAllowsFiveHundredthsOfAnInch) {
  struct Case {
    double width;
    bool asked;
  } cases[] = {{8.5, false}, {8.46, false}, {8.55, false}, {8.44, true}, {8.56, true}};
  const LabelDefinition def = newLabelDefinition();
  for (const Case& k : cases) {
    EXPECT_EQ(LabelPrintJob::sheetConfirmed(def, k.width, 11), !k.asked) << k.width;
  }
  makeFile(3);
  saveLayout();
  cursor.goTo(2);
  // At 8.44 the driver's width is off by 0.06, so the question comes, and the No in ui.answers
  // declines the run.
  letterWidth = 8.44;
  ui.answers = {false};
  EXPECT_EQ(run(stored(), false), LabelJobEnd::PaperDeclined);
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].text,
            "Unable to confirm that the paper size was set to\r\n\r\n8.50\" by 11.00\"\r\n\r\n(you "
            "may have the wrong printer selected)\r\n\r\nWould you like to try printing anyways?");
  // A declined run leaves the cursor on record 2, with no filter and the design no longer
  // printing.
  EXPECT_EQ(cursor.recNo(), 2u);
  EXPECT_EQ(engine.dbFilter(), "");
  EXPECT_FALSE(design->Printing);

  // 8.46 is within the allowance, so no question is asked and all three records print.
  letterWidth = 8.46;
  ui.clear();
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Completed);
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_EQ(statusLine, "\nLabel Print Completed!");
  EXPECT_EQ(placedTexts(pages).size(), 3u);
}

// A landscape code (USERL, LTRL) still asks for the portrait size 8.5 by 11 and turns it with the
// orientation; the definition's sheetWidth and sheetDepth hold the landscape measures. Each paper
// asked for must then pass the same check the job applies.
TEST_F(LabelPrintJobTest, ThePaperIsAskedByItsCodeInItsOrientation) {
  struct Case {
    const char* code;
    double sheetWidth, sheetDepth;
    QPageSize::PageSizeId id;
    QSizeF portrait;
    QPageLayout::Orientation orientation;
  } cases[] = {
      {"USERL", 11, 8.5, QPageSize::Custom, {8.5, 11}, QPageLayout::Landscape},
      {"LTRL", 11, 8.5, QPageSize::Letter, {8.5, 11}, QPageLayout::Landscape},
      {"A4", 8.27f, 11.69f, QPageSize::A4, {8.27, 11.69}, QPageLayout::Portrait},
      {"USER", 4, 6, QPageSize::Custom, {4, 6}, QPageLayout::Portrait},
  };
  for (const Case& k : cases) {
    LabelDefinition def = newLabelDefinition();
    def.paperSize = k.code;
    def.sheetWidth = k.sheetWidth;
    def.sheetDepth = k.sheetDepth;
    platform::LoggingCanvas c;
    LabelPrintJob::requestPaper(def, c);
    EXPECT_EQ(c.orientation(), k.orientation) << k.code;
    const QSizeF size = c.sheet().pageSize.size(QPageSize::Inch);
    EXPECT_NEAR(size.width(), k.portrait.width(), 0.01) << k.code;
    EXPECT_NEAR(size.height(), k.portrait.height(), 0.01) << k.code;
    // Custom sizes carry no standard id, so only named papers are checked by id.
    if (k.id != QPageSize::Custom) {
      EXPECT_EQ(c.sheet().pageSize.id(), k.id) << k.code;
    }
    EXPECT_TRUE(LabelPrintJob::sheetConfirmed(def, c.pageWidthInches(), c.pageHeightInches()))
        << k.code;
  }
}

// None of the three names a layout file in sysdata: the first was never saved in this test, the
// second leads out of sysdata, and the third is empty. Each ends the run with the same message, no
// printer canvas, and the cursor left on record 3.
TEST_F(LabelPrintJobTest, AMissingLayoutFileStopsTheRunBeforeAnythingChanges) {
  makeFile(3);
  cursor.goTo(3);
  LabelDefinition def = stored();
  for (const char* binary : {"BIN00001.L", "../QUILLP.ini", ""}) {
    def.binary = binary;
    ui.clear();
    EXPECT_EQ(run(def, false), LabelJobEnd::MissingLayout) << binary;
    EXPECT_EQ(ui.infoTexts(),
              QStringList{"Label definition file has been removed from the sysdata directory"});
    EXPECT_EQ(printer, nullptr);
    EXPECT_EQ(cursor.recNo(), 3u);
  }
}

// Each case changes one measure of the stored stock. The job names the measure at issue in one
// message and makes no printer canvas, leaving the cursor, filter and printing flag as before.
TEST_F(LabelPrintJobTest, AStockThatCannotPrintIsRefusedBeforeAnythingStarts) {
  makeFile(3);
  saveLayout();
  cursor.goTo(2);
  struct Case {
    const char* what;
    std::function<void(LabelDefinition&)> change;
    QString message;
  } cases[] = {
      {"LBLHEIGHT 0", [](LabelDefinition& d) { d.labelHeight = 0; },
       "Label Height must be more than 0"},
      {"LBLWIDTH 0", [](LabelDefinition& d) { d.labelWidth = 0; },
       "Label Width must be more than 0"},
      {"HORIZPITCH 0", [](LabelDefinition& d) { d.horizPitch = 0; },
       "Horizontal Pitch must be at least = Label Width"},
      {"VERTPITCH 0", [](LabelDefinition& d) { d.vertPitch = 0; },
       "Vertical Pitch must be at least = Label Height"},
      {"99 x 99 below the sheet",
       [](LabelDefinition& d) {
         // The message's 199.979 in is 99.999 + 98 × 1.01 + 1.0, with the default 1.01 pitch,
         // which is beyond 11 in. Meanwhile 99 labels 0.05 in wide, from a zero left margin, fit
         // the width.
         d.across = 99, d.down = 99, d.topMargin = 99.999f;
         d.leftMargin = 0, d.horizPitch = d.labelWidth = 0.05f;
       },
       "The last row of labels ends 199.979 inches from the top edge, beyond the Page Height of "
       "11 inches: Top Margin, Vertical Pitch, Down or Label Height is too large"},
  };
  for (const Case& c : cases) {
    LabelDefinition def = stored();
    c.change(def);
    ui.clear();
    // printer is cleared before each case, so a canvas made by an earlier run cannot satisfy the
    // check below.
    printer = nullptr;
    EXPECT_EQ(run(def, false), LabelJobEnd::StockRefused) << c.what;
    EXPECT_EQ(ui.infoTexts(), QStringList{c.message}) << c.what;
    EXPECT_EQ(printer, nullptr) << c.what;  // no job, no page
    EXPECT_EQ(cursor.recNo(), 2u);
    EXPECT_EQ(engine.dbFilter(), "");
    EXPECT_FALSE(design->Printing);
  }
}

TEST_F(LabelPrintJobTest, AnEmptyChoiceOrPresortSaysSoAndStartsNoJob) {
  // No ZIP here counts for a presort.
  makeFile({"", "K1A 0B1", " 34012"});
  saveLayout();
  cursor.goTo(3);
  // With MatchingFilter scope the run finds no record under this filter and keeps the filter in
  // place afterwards.
  ASSERT_TRUE(engine.query("LNAME = \"Z\""));  // a filter that matches nothing
  EXPECT_EQ(run(stored(), false, printing::RecordScope::MatchingFilter), LabelJobEnd::NoRecords);
  EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
  EXPECT_EQ(printer, nullptr);
  EXPECT_EQ(engine.dbFilter(), "LNAME = \"Z\"");

  ASSERT_TRUE(engine.query(""));
  cursor.goTo(3);
  ui.clear();
  // The real presort runs once over ZIPs that count for none and yields no record. The run then
  // opens no preview and puts back record 3, index order 0 and the empty filter.
  presort = true;
  realPresort = true;
  EXPECT_EQ(run(stored(), true), LabelJobEnd::NoRecords);
  EXPECT_EQ(presorts, 1);
  EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
  EXPECT_EQ(printer, nullptr);
  EXPECT_EQ(previews, 0);
  EXPECT_EQ(cursor.recNo(), 3u);
  EXPECT_EQ(engine.indexOrd(), 0);
  EXPECT_EQ(engine.dbFilter(), "");
}

// 40 records fill two 30-cell pages, so failing at page 2 fails the job after page 1 has printed.
TEST_F(LabelPrintJobTest, AFailedJobSaysSoAndOpensNoPreview) {
  makeFile(40);
  saveLayout();
  failAtPage = 2;
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Failed);
  EXPECT_EQ(statusLine, "\nLabel Print Failed!");
  EXPECT_EQ(endLine, "\rLabel Print Failed!");

  // failAtPage is still 2, but previews go to the Recorder, which never receives it. Only
  // failPreview fails this run, and the failed preview is never shown.
  failPreview = true;
  EXPECT_EQ(run(stored(), true), LabelJobEnd::Failed);
  EXPECT_EQ(endLine, "\rLabel Preview Failed!");
  EXPECT_EQ(previews, 0);

  failPreview = false;
  // With the recorder working, the preview is shown once with both pages.
  EXPECT_EQ(run(stored(), true), LabelJobEnd::Completed);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(previewPages, 2);
}

// The first run's presort reports incomplete, so the run stops before printing, with the cursor on
// record 2 and index order 0.
TEST_F(LabelPrintJobTest, PresortRunsOnceAndAnIncompleteOneStopsTheRun) {
  makeFile({"10002", "10001"});
  saveLayout();
  presort = true;
  presortCompletes = false;
  cursor.goTo(2);
  EXPECT_EQ(run(stored(), false), LabelJobEnd::PresortMissing);
  EXPECT_EQ(presorts, 1);
  EXPECT_EQ(cursor.recNo(), 2u);
  EXPECT_EQ(engine.indexOrd(), 0);

  presortCompletes = true;
  QFile psl(folder + "PRESORT.PSL");
  ASSERT_TRUE(psl.open(QIODevice::WriteOnly));
  psl.write("** 5-digit 10001\r\n10001\r\n** 5-digit 10002\r\n10002\r\n");
  psl.close();
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Completed);
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Completed);
  // Run 1's failed presort is call 1 and run 2's is call 2. Run 3 finds presortValid still true
  // from run 2 and uses the PRESORT.PSL already there.
  EXPECT_EQ(presorts, 2);  // the second run uses the first's file
  EXPECT_TRUE(ui.infoTexts().contains(
      "Labels will print/preview in the following order:\r\n  1. 5-Digit presort\r\n  2. "
      "3-Digit presort\r\n  3. ADC presort"));
  QStringList texts;
  for (const Placed& p : placedTexts(pages)) texts << p.text;
  // pages holds run 3's labels: the 10001 package (R02) prints before 10002 (R01), though R01
  // comes first in the file.
  EXPECT_EQ(texts, (QStringList{"** 5-digit 10001", "R02", "** 5-digit 10002", "R01"}));
  EXPECT_EQ(engine.indexOrd(), 0);  // the order is put back
}

// --- Intelligent Mail barcodes: serial numbers -------------------------------

class ImbSerialsTest : public LabelPrintJobTest {
 protected:
  // Places one Intelligent Mail barcode per label below the Last Name field, read from the ZIP
  // field; every record that makeFile(n) writes has ZIP 10001.
  void SetUp() override {
    LabelPrintJobTest::SetUp();
    auto imb = std::make_unique<layout::TGIMBarCode>();
    imb->setZipCodeField("ZIP");
    imb->setMailerId("123456");
    imb->setServiceType("300");
    design->placeObject(std::move(imb), {0, 30, 10, 15});
  }
  // Sets the next serial stored for mailer 123456 in the settings file the job reads.
  void storeNext(const char* value) {
    data::Settings settings(settingsPath());
    ASSERT_TRUE(settings.writeString(layout::kMailerSerialsSection, "123456", value));
  }
  qint64 storedNext() const { return layout::MailerSerials::storedNext(settingsPath(), "123456"); }
  // The serial of every barcode printed, found by its bars.
  QList<qint64> printedSerials(qint64 from, qint64 to) {
    QList<qint64> out;
    for (const platform::PageOps& page : pages) {
      for (const platform::PageOp& op : page) {
        const auto* bars = std::get_if<platform::BarsOp>(&op);
        if (!bars) continue;
        // Bars reach the top of the code or its bottom, or both, or
        // neither.
        double top = bars->bars[0].top();
        for (const QRectF& r : bars->bars) top = std::min(top, r.top());
        QString states;
        for (const QRectF& r : bars->bars) {
          const bool up = std::abs(r.top() - top) < 1e-6;
          const bool down = std::abs(r.bottom() - (top + layout::ImbCode::kFullBarHeight)) < 1e-6;
          states += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
        }
        for (qint64 serial = from; serial <= to; ++serial) {
          const QString tracking = layout::ImbCode::trackingCode("00", "300", "123456", serial);
          if (states == layout::ImbCode::bars(tracking, "10001")) out << serial;
        }
      }
    }
    return out;
  }
};

// Starting at 100, the preview, the print cancelled at page 2 and the print failed at page 2 each
// leave 100 stored.
TEST_F(ImbSerialsTest, PreviewsCancelledAndFailedRunsUseUpNoSerials) {
  makeFile(40);  // two sheets of 30
  saveLayout();
  storeNext("100");

  EXPECT_EQ(run(stored(), true), LabelJobEnd::Completed);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(storedNext(), 100);

  cancelAtPage = 2;
  ui.answers = {true};  // "Cancel Label Printing?" Yes
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Aborted);
  EXPECT_TRUE(printerLog.contains("discard"));
  EXPECT_EQ(storedNext(), 100);
  cancelAtPage = 0;

  failAtPage = 2;
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Failed);
  EXPECT_EQ(storedNext(), 100);
  failAtPage = 0;

  // The mailing that prints takes serials 100 to 139, one a piece, and
  // the next one starts after them.
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Completed);
  EXPECT_EQ(storedNext(), 140);
  QList<qint64> expected;
  for (qint64 s = 100; s < 140; ++s) expected << s;
  EXPECT_EQ(printedSerials(100, 139), expected);
  // The second mailing of 40 takes 140 to 179; pages now holds its labels, and the first two bear
  // 140 and 141.
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Completed);
  EXPECT_EQ(storedNext(), 180);
  EXPECT_EQ(printedSerials(140, 141), (QList<qint64>{140, 141}));
}

// From 999999997 only 999999997, 999999998 and 999999999 remain, three serials for five pieces. So
// both the preview and the print stop before any label and leave the stored value alone.
TEST_F(ImbSerialsTest, AMailerIdThatRunsOutStopsTheRunAndPrintsNothing) {
  makeFile(5);
  saveLayout();
  const QString message =
      "Mailer ID 123456 has used up its serial numbers (the last is 999999999). The run was "
      "stopped and nothing was printed; print with another mailer ID.";
  for (bool preview : {true, false}) {
    storeNext("999999997");
    ui.shown.clear();
    EXPECT_EQ(run(stored(), preview), LabelJobEnd::Failed) << preview;
    EXPECT_EQ(ui.infoTexts().value(ui.infoTexts().size() - 1), message);
    // The end line reads Canceled, not Failed, even though the job ends as Failed.
    EXPECT_EQ(endLine, preview ? "\rLabel Preview Canceled!" : "\rLabel Print Canceled!");
    EXPECT_EQ(storedNext(), 999999997);
    EXPECT_EQ(previews, 0);
  }
  // printerLog comes from the printed pass, the last in the loop, whose output was discarded.
  EXPECT_TRUE(printerLog.contains("discard"));
  // Three pieces fit.
  makeFile(3);
  // Three pieces take the last three serials, which leaves 1000000000 stored as the next.
  EXPECT_EQ(run(stored(), false), LabelJobEnd::Completed);
  EXPECT_EQ(storedNext(), 1000000000);
}

}  // namespace
}  // namespace labels
