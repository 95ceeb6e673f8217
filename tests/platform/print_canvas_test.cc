// The canvas's own logic, seen through the logging canvas: how jobs end and
// which failures it shows, events and pages, the status line, default
// margins, lines and sections, tab cells, pens, origin and device
// rectangles.
#include <gtest/gtest.h>

#include <QLabel>
#include <array>
#include <cmath>

#include "platform/canvas_painter.h"
#include "platform/logging_canvas.h"
#include "platform/scripted_ui.h"

namespace platform {
namespace {

// One way a job can end. setUp arranges the canvas, and the other fields give the expected
// outcome, the error shown (empty for none) and the last log entry.
struct OutcomeCase {
  const char* name;
  std::function<void(LoggingCanvas&)> setUp;
  JobOutcome outcome;
  QString error;
  QString lastLog;
};

TEST(PrintCanvasJobTest, EndsCompletedAbortedOrFailedNeverCompletedAfterAnError) {
  const std::vector<OutcomeCase> cases = {
      {"plain", [](LoggingCanvas&) {}, JobOutcome::Completed, "", "end"},
      {"aborted while printing",
       [](LoggingCanvas& c) {
         // After abortJob nothing more reaches the log: neither the second text nor the new page.
         c.onPrint = [](PrintCanvas& p) {
           p.printLeftAt("one", 1);
           p.abortJob();
           p.printLeftAt("two", 1);
           p.newPage();
         };
       },
       JobOutcome::Aborted, "", "discard"},
      {"page that fails",
       [](LoggingCanvas& c) {
         // failAtPage makes page 2 fail as it starts. newPage then leaves the canvas stopped, so
         // the text after it is dropped.
         c.failAtPage = 2;
         c.onPrint = [](PrintCanvas& p) {
           p.newPage();
           EXPECT_TRUE(p.stopped());
           p.printLeftAt("after", 1);
         };
       },
       JobOutcome::Failed, "page 2 failed", "discard"},
      {"output that cannot be finished", [](LoggingCanvas& c) { c.finishError = "disk full"; },
       JobOutcome::Failed, "disk full", "end"},
      {"user cancels at the start", [](LoggingCanvas& c) { c.cancelAtStart = true; },
       JobOutcome::Aborted, "", "cancelled"},
      {"output that cannot start", [](LoggingCanvas& c) { c.failStartWith = "no such queue"; },
       JobOutcome::Failed, "no such queue", "failed"},
  };
  // Each case starts from a fresh canvas and UI with a one-line onPrint, which setUp may replace.
  for (const OutcomeCase& t : cases) {
    LoggingCanvas c;
    ScriptedUi ui;
    c.setUi(&ui);
    c.onPrint = [](PrintCanvas& p) { p.printLeftAt("one", 1); };
    t.setUp(c);
    const JobResult r = c.runPrintJob();
    // Every failure, wherever in the job, is shown once and by the canvas;
    // an abort is the user's own doing and shows nothing.
    EXPECT_EQ(ui.infoTexts(), t.error.isEmpty() ? QStringList() : QStringList{t.error}) << t.name;
    EXPECT_EQ(ui.shown.size(), t.error.isEmpty() ? 0 : 1) << t.name;
    EXPECT_EQ(r.outcome, t.outcome) << t.name;
    EXPECT_EQ(r.error, t.error) << t.name;
    EXPECT_EQ(c.lastJob().outcome, t.outcome) << t.name;
    // The last log entry shows how the output ended. It is "end" after a finished job, even one
    // whose finish failed, and "discard" after an abort or a failed page. It is "cancelled" or
    // "failed" when output never began.
    EXPECT_EQ(c.log.last(), t.lastLog) << t.name;
    EXPECT_FALSE(c.log.join('\n').contains("after")) << t.name;
    EXPECT_FALSE(c.log.join('\n').contains("two")) << t.name;
    // Whatever the outcome, the canvas is out of its job afterwards.
    EXPECT_FALSE(c.printing()) << t.name;
  }
}

TEST(PrintCanvasJobTest, EventsPagesAndStatusLine) {
  LoggingCanvas c;
  QStringList events;
  QStringList statuses;
  c.setStatusSink([&](const QString& s) { statuses << s; });
  QLabel label;
  c.setStatusLabel(&label);
  c.onBeforePrint = [&](PrintCanvas& p) {
    events << "before";
    // In the status format, %p is the current page and %0 and %1 are the statusText slots. \r
    // separates the lines.
    p.setStatusFormat("Printing Page %p\r%0\r%1 100%");
    p.statusText()[0] = "Smith";
  };
  c.onNewPage = [&](PrintCanvas& p) { events << QString("new %1").arg(p.currentPage()); };
  c.onPrint = [&](PrintCanvas& p) {
    events << QString("print %1").arg(p.currentPage());
    p.newPage();
    p.statusText()[1] = "Jones";
    p.newPage();
  };
  ASSERT_TRUE(c.runPrintJob().completed());
  // onNewPage fires for pages 2 and 3 only. Page 1 is where the job starts, after onBeforePrint
  // and before onPrint.
  EXPECT_EQ(events, (QStringList{"before", "print 1", "new 2", "new 3"}));
  // The log likewise has no entry for page 1, only for the pages newPage began.
  EXPECT_EQ(c.log, (QStringList{"begin", "page 2", "page 3", "end"}));
  EXPECT_EQ(c.pages.size(), 3u);
  // Three statuses reach the sink: an empty one first, then one per new page. A slot not yet set
  // adds an empty part, so Jones shows only from page 3.
  EXPECT_EQ(statuses, (QStringList{"", "Printing Page 2\rSmith\r 100%",
                                   "Printing Page 3\rSmith\rJones 100%"}));
  // The label gets the same text with each \r turned into a line break.
  EXPECT_EQ(label.text(), "Printing Page 3\nSmith\nJones 100%");
  // Outside a job a new page does nothing.
  c.newPage();
  EXPECT_EQ(c.currentPage(), 3);
}

TEST(PrintCanvasJobTest, AJobCannotStartInsideAnother) {
  LoggingCanvas c;
  JobResult inner;
  c.onPrint = [&](PrintCanvas& p) { inner = p.runPrintJob(); };
  EXPECT_TRUE(c.runPrintJob().completed());
  // A second runPrintJob from inside onPrint fails, and the outer job still completes.
  EXPECT_TRUE(inner.failed());
}

TEST(PrintCanvasLinesTest, FirstLineAdvanceAndLinesRemaining) {
  LoggingCanvas c;  // letter, 8.5 x 11
  c.setTextFont("Arial", 12);
  // Line height is 1.2 times the point size, in inches.
  const double height = 1.2 * 12 / 72;  // 0.2 inch
  const double descent = fontDescentInches(c.textFont());
  EXPECT_DOUBLE_EQ(c.currentLineHeight(), height);
  EXPECT_DOUBLE_EQ(c.currentLineDescent(), descent);

  c.setMarginLeft(1);
  c.setMarginTop(1);
  c.setMarginBottom(1);
  c.setMarginRight(0.5);
  // Margins reach the section only through resetSection: the right edge becomes 8.5 − 0.5 = 8 and
  // the bottom 11 − 1 = 10.
  c.resetSection();
  EXPECT_DOUBLE_EQ(c.sectionRight(), 8.0);
  EXPECT_DOUBLE_EQ(c.sectionBottom(), 10.0);
  // firstLine goes to the left margin and puts the baseline one line height, less the descent,
  // below the top margin.
  c.firstLine();
  EXPECT_DOUBLE_EQ(c.textX(), 1.0);
  EXPECT_DOUBLE_EQ(c.textY(), 1.0 + height - descent);
  // Nine inches hold 45 lines of 0.2 inch: the first one and 44 more.
  EXPECT_EQ(c.linesRemaining(), 44);
  c.printText("abc");
  EXPECT_GT(c.textX(), 1.0);
  // advanceLine moves x back to the left margin and the baseline down one line, and one fewer line
  // remains.
  c.advanceLine();
  EXPECT_DOUBLE_EQ(c.textX(), 1.0);
  EXPECT_NEAR(c.textY(), 1.0 + 2 * height - descent, 1e-12);
  EXPECT_EQ(c.linesRemaining(), 43);
  // A baseline at 10.5, past the section bottom at 10, leaves 0 lines, not a negative count.
  c.setTextPosition(0, 10.5);
  EXPECT_EQ(c.linesRemaining(), 0);

  // A job starts from the defaults: no margins, the whole sheet.
  c.runPrintJob();
  EXPECT_EQ(c.marginLeft(), 0);
  EXPECT_DOUBLE_EQ(c.sectionBottom(), 11.0);
}

TEST(PrintCanvasLinesTest, JobsAndResetToDefaultsRestoreTheCanvasDefaultMargins) {
  LoggingCanvas c;  // letter, 8.5 x 11
  // The asserted values show the order as left, top, right and bottom. Right 0.5 puts the section
  // edge at 8.0, and bottom 0.5 puts the section bottom at 10.5.
  c.setDefaultMargins(0, 0, 0.5, 0.5);
  std::vector<std::array<double, 6>> seen;  // margins, section right and bottom
  auto note = [&](PrintCanvas& p) {
    seen.push_back({p.marginLeft(), p.marginTop(), p.marginRight(), p.marginBottom(),
                    p.sectionRight(), p.sectionBottom()});
  };
  // onBeforePrint already sees the defaults, before any of the job's own settings.
  c.onBeforePrint = note;
  c.onPrint = [&](PrintCanvas& p) {
    p.setMarginLeft(1);
    p.setMarginTop(2);
    p.setMarginRight(1);
    p.setMarginBottom(1);
    p.resetSection();
    note(p);
    p.resetToDefaults();
    note(p);
  };
  ASSERT_TRUE(c.runPrintJob().completed());
  const std::array<double, 6> defaults = {0, 0, 0.5, 0.5, 8.0, 10.5};
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], defaults);
  // Margins of 1, 2, 1 and 1 give a section right of 8.5 − 1 = 7.5 and a section bottom of 11 − 1
  // = 10.
  EXPECT_EQ(seen[1], (std::array<double, 6>{1, 2, 1, 1, 7.5, 10}));
  EXPECT_EQ(seen[2], defaults);
  // The next job starts from them again.
  c.onPrint = nullptr;
  seen.clear();
  ASSERT_TRUE(c.runPrintJob().completed());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], defaults);
  EXPECT_DOUBLE_EQ(c.defaultMarginRight(), 0.5);
}

TEST(PrintCanvasTextTest, FontResetsAttributesAndAlignmentMeasures) {
  LoggingCanvas c;
  c.setTextFont("Arial", 10);
  c.setTextBold(true);
  c.setTextItalic(true);
  c.setTextColor(Qt::red);
  c.setTextAngle(90);
  // Choosing a font drops the bold, italic, colour and angle set before it, so only the name and
  // size remain.
  c.setTextFont("Times New Roman", 14);
  EXPECT_EQ(c.textFont(), (FontSettings{"Times New Roman", 14}));

  c.setTextPosition(0, 2);
  // Widths are in inches at the current font.
  const double w = c.measureTextWidth("Hello");
  EXPECT_GT(w, 0.3);
  // Centred text starts half its width left of x, and right-aligned text a whole width left of x.
  c.printCenteredAt("Hello", 4);
  c.printRightAt("Hello", 4);
  // The angle is set again because setTextFont reset it.
  c.setTextAngle(90);
  c.printRightAt("Hello", 4);
  ASSERT_EQ(c.pages.size(), 1u);
  const auto& ops = c.pages[0];
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_NEAR(std::get<TextOp>(ops[0]).start.x(), 4 - w / 2, 1e-9);
  EXPECT_NEAR(std::get<TextOp>(ops[1]).start.x(), 4 - w, 1e-9);
  // Turned a quarter to the left, the text ends at x and starts below it.
  EXPECT_NEAR(std::get<TextOp>(ops[2]).start.x(), 4, 1e-9);
  EXPECT_NEAR(std::get<TextOp>(ops[2]).start.y(), 2 + w, 1e-9);
  // The log shows the anchor x as given, not the computed start.
  EXPECT_EQ(c.log[1], "text right 4.000 2.000 \"Hello\" Times New Roman 14");
}

TEST(PrintCanvasTabsTest, CellsPlaceTextDrawBoxesAndShadeAndCanBeSaved) {
  LoggingCanvas c;
  c.setTextFont("Arial", 12);
  // A pen width of −1 is 0.01 inch, which the log shows as pen 0.010.
  c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -1);
  // The expected positions show the fourth argument as an inset in hundredths of an inch: 10 puts
  // left text at 1.10, and 5 ends right text at 3.95.
  c.addTab(1.0, TabJustify::Left, 1.0, 10, BoxLeft | BoxBottom, 0);
  // kAfterPrevious starts the stop where the previous one ends, 1 + 1 = 2. Shade 25 gives the
  // #bfbfbf fill seen in the log.
  c.addTab(PrintCanvas::kAfterPrevious, TabJustify::Right, 2.0, 5, BoxNone, 25);
  EXPECT_DOUBLE_EQ(c.tabs()[1].start, 2.0);
  // The current stops are kept in slot 1 for restoreTabs.
  c.saveTabs(1);
  c.setTextPosition(0.5, 3);
  // "lead" prints at the current x. Each tab then moves to the next stop, and the first stop draws
  // its left and bottom lines before its text.
  c.printText("lead\tA\tB\tC");
  const double descent = c.currentLineDescent();
  // Box lines span the text line: the top is the baseline less the ascent part (0.2 minus the
  // descent), and the bottom is the baseline plus the descent.
  const double top = 3 - (0.2 - descent);
  const double bottom = 3 + descent;
  const double wB = c.measureTextWidth("B");
  const QStringList expected = {
      "text left 0.500 3.000 \"lead\" Arial 12",
      QString("line 1.000 %1 1.000 %2 pen 0.010 #000000")
          .arg(top, 0, 'f', 3)
          .arg(bottom, 0, 'f', 3),
      QString("line 1.000 %1 2.000 %1 pen 0.010 #000000").arg(bottom, 0, 'f', 3),
      "text left 1.100 3.000 \"A\" Arial 12",
      QString("rectangle 2.000 %1 4.000 %2 pen clear brush #bfbfbf")
          .arg(top, 0, 'f', 3)
          .arg(bottom, 0, 'f', 3),
      "text right 3.950 3.000 \"B\" Arial 12",
      // No third stop: the rest goes on where the last cell ended.
      "text left 4.000 3.000 \"C\" Arial 12",
  };
  EXPECT_EQ(c.log, expected);
  // Right-justified text starts its width left of 3.95, while the log keeps the anchor.
  EXPECT_NEAR(std::get<TextOp>(c.pages[0][5]).start.x(), 3.95 - wB, 1e-9);

  // One cell's settings can be changed for that cell only.
  c.advanceLine();
  // After advanceLine, nextTab moves to the first stop of the new line.
  ASSERT_TRUE(c.nextTab());
  c.currentTab().justify = TabJustify::Center;
  c.currentTab().boxLines = BoxNone;
  c.printTab("X");
  // Centred in the stop from 1 to 2, the anchor is 1.5, on the baseline 0.2 lower at 3.2. Without
  // box lines, only the text is logged.
  EXPECT_EQ(c.log.last(), QString("text center 1.500 %1 \"X\" Arial 12").arg(3.2, 0, 'f', 3));
  // The edit made through currentTab lasted for that cell only; the stop list still says Left.
  EXPECT_EQ(c.tabs()[0].justify, TabJustify::Left);

  c.clearTabs();
  EXPECT_TRUE(c.tabs().empty());
  // Slot 1 was saved and comes back with both stops. Slot 2 was never saved, so restoring it
  // returns false.
  EXPECT_TRUE(c.restoreTabs(1));
  EXPECT_EQ(c.tabs().size(), 2u);
  EXPECT_FALSE(c.restoreTabs(2));
}

TEST(PrintCanvasDrawingTest, PenWidthsFollowTheNegativeRuleAndNeverGoBelowAPixel) {
  // A negative width is hundredths of an inch, a positive one is device pixels, and anything under
  // one pixel becomes one pixel. For example, −1 at 72 dpi is 0.01 inch, less than 1/72, so the
  // width is 1/72.
  struct Case {
    int dpi;
    int width;
    double inches;
  };
  const Case cases[] = {
      {1200, -1, 0.01},      {1200, -5, 0.05},   {1200, 3, 3.0 / 1200},
      {1200, 0, 1.0 / 1200}, {72, -1, 1.0 / 72}, {300, -2, 0.02},
  };
  for (const Case& t : cases) {
    LoggingCanvas c;
    Sheet s;
    s.dpiX = s.dpiY = t.dpi;
    c.setSheet(s);
    c.setLinePen(Qt::blue, PenStyle::Dash, PenMode::Copy, t.width);
    EXPECT_DOUBLE_EQ(c.pen().width, t.inches) << t.dpi << " dpi, width " << t.width;
    EXPECT_EQ(c.pen().color, QColor(Qt::blue));
  }
}

TEST(PrintCanvasDrawingTest, OriginDeviceRectanglesAndShapes) {
  LoggingCanvas c;
  Sheet s;
  // Horizontal resolution differs from vertical here, so each axis converts separately.
  s.dpiX = 600;
  s.dpiY = 300;
  c.setSheet(s);
  // Origin 0.5 shifts every x by half an inch, in the log and in device rectangles.
  c.setHorizontalOrigin(0.5);
  c.setTextFont("Arial", 10);
  c.setTextPosition(0, 1);
  c.printLeftAt("A", 1);
  const QRect device = c.toDeviceRect(1, 1, 2, 3);
  // x from 1.5 to 2.5 inches is 900 to 1500 pixels at 600 dpi. y from 1 to 3 is 300 to 900 at 300
  // dpi. So the rectangle is 600 by 600 from (900, 300).
  EXPECT_EQ(device, QRect(900, 300, 600, 600));
  c.setFillBrush(Qt::yellow, BrushStyle::Solid);
  // The rectangle given in device pixels is logged back in inches. The text point gains the
  // origin, becoming 1.600.
  c.drawTextInRect(device, 1.1, 1.2, "clipped");
  c.setFillBrush(Qt::white, BrushStyle::Clear);
  c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -2);
  // The corners are given in any order and logged as left, top, right, bottom.
  c.drawRectangle(2, 2, 1, 1);
  c.drawEllipse(1, 1, 2, 1.5);
  c.drawRoundRect(1, 1, 2, 2, 0.2, 0.1);
  // moveToPoint sets a start, and each lineToPoint draws from the last point, so the two lines
  // join at (1.5, 4).
  c.moveToPoint(0, 4);
  c.lineToPoint(1, 4);
  c.lineToPoint(1, 5);
  // The bitmap is logged with its own pixel size, 4x2.
  c.drawBitmap(1, 6, 2, 7, QImage(4, 2, QImage::Format_RGB32));
  // The graphic is logged by its size: "<svg/>" is 6 bytes.
  c.drawGraphic(device, "<svg/>");
  EXPECT_EQ(c.log, (QStringList{
                       "text left 1.500 1.000 \"A\" Arial 10",
                       "textinrect 1.500 1.000 2.500 3.000 at 1.600 1.200 \"clipped\" Arial 10 "
                       "brush #ffff00",
                       "rectangle 1.500 1.000 2.500 2.000 pen 0.020 #000000 brush clear",
                       "ellipse 1.500 1.000 2.500 1.500 pen 0.020 #000000 brush clear",
                       "roundrect 1.500 1.000 2.500 2.000 pen 0.020 #000000 brush clear corner "
                       "0.200 0.100",
                       "line 0.500 4.000 1.500 4.000 pen 0.020 #000000",
                       "line 1.500 4.000 1.500 5.000 pen 0.020 #000000",
                       "bitmap 1.500 6.000 2.500 7.000 4x2",
                       "graphic 1.500 1.000 2.500 3.000 6 bytes",
                   }));
}

TEST(PrintCanvasSheetTest, PaperCodesAndOrientation) {
  LoggingCanvas c;
  // The test expects code 20 to set 4.125 by 9.5 inches. Landscape then swaps width and height.
  EXPECT_TRUE(c.setPaperSize(20));
  EXPECT_DOUBLE_EQ(c.pageWidthInches(), 4.125);
  EXPECT_DOUBLE_EQ(c.pageHeightInches(), 9.5);
  c.setOrientation(QPageLayout::Landscape);
  EXPECT_DOUBLE_EQ(c.pageWidthInches(), 9.5);
  EXPECT_DOUBLE_EQ(c.pageHeightInches(), 4.125);
  // Code 0 takes a custom size, and 8.5 by 11 is recognised as a named size.
  EXPECT_TRUE(c.setPaperSize(0, 8.5, 11));
  EXPECT_EQ(c.paperName(), QPageSize(QPageSize::Letter).name());
  EXPECT_TRUE(c.setPaperSize(0, 2.625, 1));
  // A custom 2.625 by 1 sheet stays landscape, so the width is the smaller side.
  EXPECT_DOUBLE_EQ(c.pageWidthInches(), 1);  // still landscape
  // Zero or negative sizes and codes 24 and 99 are refused, and they leave the sheet as it was,
  // still 2.625 high.
  EXPECT_FALSE(c.setPaperSize(0, 0, 5));
  EXPECT_FALSE(c.setPaperSize(0, -1, 5));
  EXPECT_FALSE(c.setPaperSize(24));
  EXPECT_FALSE(c.setPaperSize(99));
  EXPECT_DOUBLE_EQ(c.pageHeightInches(), 2.625);
}

}  // namespace
}  // namespace platform
