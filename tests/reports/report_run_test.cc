// Designed reports printed through the print job and its status window onto
// the test canvas: the records on each page as the band heights give, the
// header and footer on every page, the memo broken across pages, One Record
// Per Page, the records chosen, the band frames, the paper, and how a run
// that fails, is cancelled or stopped ends.
#include "reports/report_run.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "reports/designed_report_fixture.h"

namespace reports {
namespace {

// A preview whose recording fails when a page begins.
class FailingRecorder : public platform::RecordingCanvas {
 public:
  // Tests running a designed report through ReportPrintJob onto logging canvases or recorded
  // previews, and checks where each text lands, how many pages are printed, and how the job ends.
  // Each test first builds records and band heights through the fixture's makeFile and useBands.
  // run() then saves the report unless a layout path is given, installs hooks that create the
  // canvases and the status window, and returns what was printed together with the end state and
  // end lines. Positions are in inches from the top left of the page; at 96 pixels an inch, a
  // 96-pixel band is one inch tall.
  int failAtPage = 0;

 protected:
  // Fails with Out of memory. when the page being started is failAtPage; otherwise it starts the
  // page as a normal recording would.
  bool startPage(QString* error) override {
    if (currentPage() == failAtPage) {
      *error = "Out of memory.";
      return false;
    }
    return RecordingCanvas::startPage(error);
  }
};

class ReportRunTest : public ReportFileFixture {
 protected:
  int recorderFailsAtPage = 0;

  struct Result {
    ReportJobEnd end;
    std::vector<PrintedText> texts;
    std::vector<platform::PageOps> pages;
    QString endLine;
    QString statusLine;
    int previewPages = -1;  // -1: no preview shown
  };

  Result run(ReportPrintRequest request, std::function<void(platform::LoggingCanvas&)> setUp = {},
             std::function<void(TUserDefinedReportPrint&)> during = {}) {
    // With no layout path, the fixture's current report is saved and its path is used.
    // askPrintDialog is cleared so that no printer dialog opens.
    if (request.layoutPath.isEmpty()) request.layoutPath = saveReport();
    request.askPrintDialog = false;
    Result r;
    ReportPrintHooks hooks;
    // The hooks fill r through a reference, so r holds what the job printed once
    // DoPrintUserDefined returns.
    hooks.printerCanvas = [&]() -> std::unique_ptr<platform::PrintCanvas> {
      auto canvas = std::make_unique<platform::LoggingCanvas>();
      if (setUp) setUp(*canvas);
      return canvas;
    };
    // Each preview gets a FailingRecorder armed with the test's recorderFailsAtPage.
    hooks.previewCanvas = [&](const platform::PrintCanvas&) {
      auto canvas = std::make_unique<FailingRecorder>();
      canvas->failAtPage = recorderFailsAtPage;
      return std::unique_ptr<platform::RecordingCanvas>(std::move(canvas));
    };
    // Lets a test act on the status window before runJob, for example to queue a button click, and
    // then copies the status text. Pages and texts are copied only from a LoggingCanvas, so a
    // preview's recording leaves r.pages empty.
    hooks.runStatus = [&](platform::PrintCanvas& canvas, ReportRun& reportRun, bool preview) {
      TUserDefinedReportPrint window(canvas, reportRun, preview, ui, nullptr);
      if (during) during(window);
      window.runJob();
      r.statusLine = window.statusLabel()->text();
      if (auto* logged = dynamic_cast<platform::LoggingCanvas*>(&canvas)) {
        r.pages = logged->pages;
        r.texts = reportPageTexts(logged->pages);
      }
      return window.outcome();
    };
    // Runs only when a preview is shown; otherwise previewPages stays at -1, which the
    // failed-preview case checks.
    hooks.showPreview = [&](std::shared_ptr<const platform::Recording> recording) {
      r.previewPages = recording->pageCount();
    };
    ReportDesign printed;
    // The printed design reads the fixture's records through its cursor and engine, and it starts
    // from the fixture's settings.
    printed.connect(&cursor, &engine);
    printed.vars = report.vars;
    printing::PrintServices services{nullptr, &ui, QString(), nullptr};
    ReportPrintJob job(printed, engine, ui, services, hooks);
    r.end = job.DoPrintUserDefined(request);
    r.endLine = job.endLine();
    return r;
  }
  static ReportPrintRequest all() {
    ReportPrintRequest request;
    request.scope = printing::RecordScope::AllRecords;
    return request;
  }
};

TEST_F(ReportRunTest, AOneInchDetailBandFitsTenRecordsAPage) {
  // With 23 records and only a one-inch detail band, the page's 11 inches less two half-inch
  // margins hold 10 records, giving pages of 10, 10 and 3.
  makeFile(23);
  useBands(0, 96, false, 0);
  const Result r = run(all());
  ASSERT_EQ(r.end, ReportJobEnd::Completed);
  EXPECT_EQ(r.pages.size(), 3u);
  // The end line starts with a carriage return and the status line with a line break, around the
  // same message.
  EXPECT_EQ(r.endLine, "\rReport Print Completed!");
  EXPECT_EQ(r.statusLine, "\nReport Print Completed!");
  ASSERT_EQ(r.texts.size(), 23u);
  for (int i = 0; i < 23; ++i) {
    EXPECT_EQ(r.texts[i].text, QString("R%1").arg(i + 1, 2, 10, QChar('0')));
    EXPECT_EQ(r.texts[i].page, i / 10 + 1) << i;
    // A record prints at the top margin plus one inch for each earlier record on its page; for
    // example, R12 (i = 11) prints at 0.5 + 1 = 1.5 on page 2.
    EXPECT_NEAR(r.texts[i].y, 0.5 + i % 10, 1e-9) << i;
    EXPECT_NEAR(r.texts[i].x, 0.625, 1e-9) << i;
  }
}

TEST_F(ReportRunTest, HeaderAndFooterOnEveryPageTheFooterBeforeTheDetails) {
  makeFile(20);
  // Header 1 inch, footer half an inch: 8 one-inch records between them.
  useBands(96, 96, false, 48);
  const Result r = run(all());
  ASSERT_EQ(r.end, ReportJobEnd::Completed);
  ASSERT_EQ(r.pages.size(), 3u);
  // 8 + 8 + 4 = 20 records. Each page lists HEAD first and FOOT second, before its records.
  for (int page = 1; page <= 3; ++page) {
    const QStringList texts = textsOnPage(r.texts, page);
    ASSERT_GE(texts.size(), 3) << page;
    EXPECT_EQ(texts[0], "HEAD") << page;
    EXPECT_EQ(texts[1], "FOOT") << page;
    EXPECT_EQ(texts.size() - 2, page < 3 ? 8 : 4) << page;
  }
  for (const PrintedText& t : r.texts) {
    if (t.text == "HEAD") EXPECT_NEAR(t.y, 0.5, 1e-9);
    // The half-inch footer sits against the bottom margin, at 11 - 0.5 - 0.5 = 10.0. R09, the
    // first record on page 2, comes just below the one-inch header, at 0.5 + 1 = 1.5.
    if (t.text == "FOOT") EXPECT_NEAR(t.y, 10.0, 1e-9);
    if (t.text == "R09") {
      EXPECT_EQ(t.page, 2);
      EXPECT_NEAR(t.y, 1.5, 1e-9);
    }
  }
}

// Numbers each line with three digits and joins the lines with CR LF, so the printed lines can be
// compared with the joined input.
QString numberedLines(int from, int to) {
  QStringList lines;
  for (int i = from; i <= to; ++i) lines << QString("line%1 of the memo").arg(i, 3, 10, QChar('0'));
  return lines.join("\r\n");
}

TEST_F(ReportRunTest, AMemoLongerThanAPageGoesOnWithNothingLostOrRepeated) {
  makeFile({{numberedLines(1, 150)}, {QString()}, {"   "}, {numberedLines(151, 160)}});
  useBands(0, 0, true, 0);
  const Result r = run(all());
  ASSERT_EQ(r.end, ReportJobEnd::Completed);
  QStringList printed;
  int lastPage = 0;
  double lastY = 0;
  for (const PrintedText& t : r.texts) {
    printed << t.text;
    // Down the page, and within the margins.
    if (t.page == lastPage) EXPECT_GT(t.y, lastY) << t.text.toStdString();
    EXPECT_LE(t.y, 10.5) << t.text.toStdString();
    lastPage = t.page;
    lastY = t.y;
  }
  EXPECT_EQ(printed.join("\r\n"), numberedLines(1, 160));
  // Sixty 10-point lines to the ten inches of a page.
  EXPECT_EQ(r.pages.size(), 3u);
  // 160 lines at 60 a page make pages of 60, 60 and 40.
  EXPECT_EQ(textsOnPage(r.texts, 1).size(), 60);
  // The blank memos take no room: the last record follows straight on.
  const auto l151 = std::find_if(r.texts.begin(), r.texts.end(),
                                 [](const PrintedText& t) { return t.text.startsWith("line151"); });
  const auto l150 = l151 - 1;
  EXPECT_EQ(l151->page, l150->page);
  EXPECT_LT(l151->y - l150->y, 0.4);
}

TEST_F(ReportRunTest, OneRecordPerPageLeavesNoEmptyPageAtTheEnd) {
  makeFile(3);
  useBands(0, 96, false, 0);
  ReportPrintRequest request = all();
  request.oneRecordPerPage = true;
  const Result r = run(request);
  ASSERT_EQ(r.end, ReportJobEnd::Completed);
  ASSERT_EQ(r.pages.size(), 3u);
  for (int page = 1; page <= 3; ++page)
    EXPECT_EQ(textsOnPage(r.texts, page), QStringList{QString("R0%1").arg(page)});
}

TEST_F(ReportRunTest, AllRecordsLeavesOutIsdelAndKeepsPrefixDeleted) {
  // The third record has its deleted flag set and is left out. The first and fourth records only
  // have Deleted or deleted as their second value, and they still print.
  makeFile({{QString(), "Deleted"}, {}, {QString(), QString(), true}, {QString(), "deleted"}});
  useBands(0, 96, false, 0);
  const Result r = run(all());
  ASSERT_EQ(r.end, ReportJobEnd::Completed);
  EXPECT_EQ(textsOnPage(r.texts, 1), QStringList({"R01", "R02", "R04"}));
}

TEST_F(ReportRunTest, RecordChoices) {
  const struct {
    printing::RecordScope scope;
    bool fromCurrent;
    uint32_t current;
    QStringList expected;
    QStringList messages;
  } cases[] = {
      {printing::RecordScope::MatchingFilter, false, 3, {"R02", "R03", "R04"}, {}},
      {printing::RecordScope::MatchingFilter, true, 3, {"R03", "R04"}, {}},
      {printing::RecordScope::CurrentRecord, false, 3, {"R03"}, {}},
      {printing::RecordScope::AllRecords, true, 3, {"R03", "R04", "R05"}, {}},
      {printing::RecordScope::MatchingFilter,
       true,
       5,
       {"R02", "R03", "R04"},
       {"Current record is out of range. Starting with first record"}},
  };
  for (const auto& c : cases) {
    makeFile(5);
    useBands(0, 96, false, 0);
    // The filter leaves R02 to R04, and each case starts on record c.current.
    ASSERT_TRUE(engine.query("LNAME<>\"R01\" .AND. LNAME<>\"R05\""));
    ASSERT_TRUE(engine.go(c.current));
    ReportPrintRequest request;
    request.scope = c.scope;
    request.fromCurrent = c.fromCurrent;
    ui.clear();
    const Result r = run(request);
    // MatchingFilter keeps to the filter, fromCurrent starts at the current record, CurrentRecord
    // prints that record alone, and AllRecords with fromCurrent ignores the filter and prints R03
    // to R05. In the last case, record 5 is outside the filter, so the run shows a message and
    // starts from the first matching record.
    EXPECT_EQ(textsOnPage(r.texts, 1), c.expected) << int(c.scope) << c.fromCurrent;
    EXPECT_EQ(ui.infoTexts(), c.messages);
    // The view and the record as they were.
    EXPECT_EQ(engine.recNo(), c.current);
    EXPECT_EQ(engine.dbFilter(), "LNAME<>\"R01\" .AND. LNAME<>\"R05\"");
  }
}

TEST_F(ReportRunTest, BandFramesAndShading) {
  makeFile(1);
  useBands(0, 96, false, 0);
  // Only the detail band is framed and shaded: top and bottom lines of width 2, and a 40% red
  // shade.
  BandStyle& style = report.vars.bands[kDetailBand];
  style.top = style.bottom = true;
  style.lineWidth = 2;
  style.shadePercent = 40;
  style.shadeColor = layout::clRed;
  // The printer canvas is set to 100 dots an inch, so one printer pixel is 0.01 inch in the
  // expected coordinates.
  const Result r = run(all(), [](platform::LoggingCanvas& c) {
    platform::Sheet s = c.sheet();
    s.dpiX = s.dpiY = 100;
    c.setSheet(s);
  });
  ASSERT_EQ(r.end, ReportJobEnd::Completed);
  // The fill is #ff9999, the same 40% red as in the shading test. It spans the detail band from
  // the margins to 8.0 and 1.5 inches, and each line is 0.02 inch wide, two printer pixels for
  // lineWidth 2.
  QStringList drawn;
  for (const platform::PageOp& op : r.pages[0]) {
    if (const auto* s = std::get_if<platform::ShapeOp>(&op)) {
      drawn << QString("fill %1 %2,%3 %4,%5")
                   .arg(s->brush.color.name())
                   .arg(s->rect.left(), 0, 'f', 3)
                   .arg(s->rect.top(), 0, 'f', 3)
                   .arg(s->rect.right(), 0, 'f', 3)
                   .arg(s->rect.bottom(), 0, 'f', 3);
      // The shade is filled with a clear pen, so it adds no outline of its own.
      EXPECT_EQ(s->pen.style, platform::PenStyle::Clear);
    } else if (const auto* l = std::get_if<platform::LineOp>(&op)) {
      drawn << QString("line %1,%2 %3,%4 %5")
                   .arg(l->from.x(), 0, 'f', 3)
                   .arg(l->from.y(), 0, 'f', 3)
                   .arg(l->to.x(), 0, 'f', 3)
                   .arg(l->to.y(), 0, 'f', 3)
                   .arg(l->pen.width, 0, 'f', 3);
    }
  }
  // Between the margins, the lines moved in by two printer pixels.
  EXPECT_EQ(drawn, QStringList({"fill #ff9999 0.510,0.510 8.000,1.500",
                                "line 0.520,0.520 7.980,0.520 0.020",
                                "line 0.520,1.480 7.980,1.480 0.020"}));
}

TEST_F(ReportRunTest, TheReportAsksForItsPaper) {
  const struct {
    ReportPaper paper;
    bool landscape;
    int ppi;
    double width, height;
  } cases[] = {
      {ReportPaper::Letter, false, 96, 8.5, 11.0},
      {ReportPaper::A4, true, 96, 11.69, 8.27},
      {ReportPaper::A4, true, 144, 11.69, 8.27},
  };
  for (const auto& c : cases) {
    // Each case's page lengths are converted to thousandths at 96 and back at c.ppi, as loading a
    // file saved at 96 would give. The paper asked of the canvas must still come out in the same
    // inches.
    ReportVars v = ReportVars::newReport(96);
    setPaper(v, c.paper, c.landscape, 96);
    // Saved at 96 pixels an inch and read at another resolution.
    for (int* length : {&v.pageWidth, &v.pageHeight})
      *length = thousandthsToPixels(pixelsToThousandths(*length, 96), c.ppi);
    platform::LoggingCanvas canvas;
    ReportPrintJob::SetPaperSizeFromReportVars(v, c.ppi, canvas);
    EXPECT_NEAR(canvas.pageWidthInches(), c.width, 0.01) << c.ppi;
    EXPECT_NEAR(canvas.pageHeightInches(), c.height, 0.01) << c.ppi;
  }
}

TEST_F(ReportRunTest, AFailedRunSaysSoAndShowsNoPreview) {
  makeFile(15);
  useBands(0, 96, false, 0);
  // The printer canvas fails at page 2 of the two pages that 15 records need.
  const Result printed = run(all(), [](platform::LoggingCanvas& c) { c.failAtPage = 2; });
  EXPECT_EQ(printed.end, ReportJobEnd::Failed);
  EXPECT_EQ(printed.endLine, "\rReport Print Failed!");
  EXPECT_EQ(printed.statusLine, "\nReport Print Failed!");

  ReportPrintRequest preview = all();
  preview.preview = true;
  // The preview recorder fails on page 2, so the run fails and showPreview is never called.
  recorderFailsAtPage = 2;
  const Result failed = run(preview);
  EXPECT_EQ(failed.end, ReportJobEnd::Failed);
  EXPECT_EQ(failed.endLine, "\rReport Preview Failed!");
  EXPECT_EQ(failed.statusLine, "\nReport Preview Failed!");
  EXPECT_EQ(failed.previewPages, -1);

  // With 0, the preview completes and shows both pages.
  recorderFailsAtPage = 0;
  const Result shown = run(preview);
  EXPECT_EQ(shown.end, ReportJobEnd::Completed);
  EXPECT_EQ(shown.endLine, "\rReport Preview Ready!");
  EXPECT_EQ(shown.statusLine, "\nReport Preview Ready!");
  EXPECT_EQ(shown.previewPages, 2);
}

TEST_F(ReportRunTest, StopEndsAPreviewThatStillShowsItsPages) {
  makeFile(30);
  useBands(0, 96, false, 0);
  ReportPrintRequest request = all();
  request.preview = true;
  const Result r = run(request, {}, [](TUserDefinedReportPrint& window) {
    // The click is posted with a zero timer, so it is handled only while runJob is processing
    // events.
    QTimer::singleShot(0, window.button(), &QPushButton::click);
  });
  EXPECT_EQ(r.end, ReportJobEnd::Stopped);
  // The end line keeps %p unfilled, while the status line shows the page number.
  EXPECT_EQ(r.endLine, "\rPreview Stopped at page %p!");
  EXPECT_EQ(r.statusLine, "\nPreview Stopped at page 1!");
  EXPECT_EQ(r.previewPages, 1);
}

TEST_F(ReportRunTest, CancelAsksAndNoGoesOnPrinting) {
  for (bool yes : {false, true}) {
    makeFile(30);
    useBands(0, 96, false, 0);
    ui.clear();
    // The single queued answer replies to the question that the Cancel click raises. Yes ends the
    // run as Aborted; no lets it finish all 3 pages of the 30 records.
    ui.answers = {yes};
    const Result r = run(all(), {}, [](TUserDefinedReportPrint& window) {
      QTimer::singleShot(0, window.button(), &QPushButton::click);
    });
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, "Cancel Report Printing?");
    EXPECT_EQ(r.end, yes ? ReportJobEnd::Aborted : ReportJobEnd::Completed);
    EXPECT_EQ(r.endLine, yes ? "\rReport Print Canceled!" : "\rReport Print Completed!");
    if (!yes) EXPECT_EQ(r.pages.size(), 3u);
  }
}

TEST_F(ReportRunTest, AnUnreadableReportIsToldAndNothingPrints) {
  makeFile(3);
  const QString path = folder + "sysdata/BIN00002.R";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // These bytes do not form a design, so load fails before any page starts.
  f.write("\x01\x07garbage");
  f.close();
  ReportPrintRequest request = all();
  request.layoutPath = path;
  request.description = "Members";
  const Result r = run(request);
  EXPECT_EQ(r.end, ReportJobEnd::Unreadable);
  EXPECT_TRUE(r.pages.empty());
  // Exactly one message is shown, and it names the description and the file's bare name.
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts()[0].startsWith("The design \"Members\" (BIN00002.R) cannot be read:"));
}

TEST_F(ReportRunTest, AMissingReportFilePrintsEmptyBands) {
  makeFile(2);
  useBands(0, 96, false, 0);
  ReportPrintRequest request = all();
  request.layoutPath = folder + "sysdata/BIN00007.R";
  const Result r = run(request);
  EXPECT_EQ(r.end, ReportJobEnd::Completed);
  // The missing file gives empty bands, so the two records print nothing but still make one page.
  EXPECT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(r.texts.empty());
}

TEST_F(ReportRunTest, NoRecordsPrintsNothing) {
  makeFile(2);
  // The filter matches no record, so the job ends as NoRecords with a single message.
  ASSERT_TRUE(engine.query("LNAME=\"nobody\""));
  ReportPrintRequest request;
  const Result r = run(request);
  EXPECT_EQ(r.end, ReportJobEnd::NoRecords);
  EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
}

}  // namespace
}  // namespace reports
