// The preview window driven through its real widgets: caption, pages and
// their buttons, zoom by buttons and clicks, scrolling keys, closing with
// placement, long recordings opening at once, printing and saving as PDF.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "platform/logging_canvas.h"
#include "platform/preview_form.h"
#include "platform/scripted_ui.h"

namespace platform {
namespace {

// pages letter pages, each with a black inch square at (1, 1) and its
// number.
std::shared_ptr<const Recording> record(int pages) {
  // Runs a real print job on a recording canvas and returns what it recorded. If the job does not
  // complete, the EXPECT marks the test as failed but the recording is still returned.
  RecordingCanvas recorder;
  recorder.onPrint = [pages](PrintCanvas& c) {
    for (int page = 1; page <= pages; ++page) {
      // The job already stands on page 1 when onPrint runs, so newPage only comes before pages 2
      // and up. That way the recording holds exactly pages pages.
      if (page > 1) c.newPage();
      // A Clear pen draws no outline on the rectangle, so only the fill marks the square. The
      // pixel checks below probe its edges to within a few hundredths of an inch.
      c.setLinePen(Qt::black, PenStyle::Clear, PenMode::Copy, 1);
      c.setFillBrush(Qt::black, BrushStyle::Solid);
      // The arguments are two corners in inches, so this fills the inch square from (1, 1) to (2,
      // 2).
      c.drawRectangle(1, 1, 2, 2);
      c.setTextFont("Arial", 12);
      // The page number sits on the 3-inch line at x 1 inch, well below the square, so it never
      // touches the pixels the tests sample.
      c.setTextPosition(0, 3);
      c.printLeftAt(QString("Page%1").arg(page), 1);
    }
  };
  // A job that fails still returns whatever was recorded.
  EXPECT_TRUE(recorder.runPrintJob().completed());
  return recorder.recording();
}

// Looks up a toolbar button by object name. A missing button fails the test with its name, but
// callers still use the returned pointer without checking it.
QToolButton* button(TPreviewForm& form, const char* name) {
  auto* b = form.findChild<QToolButton*>(name);
  EXPECT_NE(b, nullptr) << name;
  return b;
}

void click(TPreviewForm& form, const char* name) {
  QTest::mouseClick(button(form, name), Qt::LeftButton);
}

// Turns inch coordinates into pixels at ppi by truncation. A pixel counts as black when its grey
// level is under 64 of 255. For example, 1.01 inch at 96 ppi is 96.96, which gives pixel 96, the
// square's first column.
bool isBlack(const QImage& img, double xIn, double yIn, double ppi) {
  return qGray(img.pixel(int(xIn * ppi), int(yIn * ppi))) < 64;
}

// setInitialZoom is called before show, and show puts up page 1 with a caption giving the page
// count and zoom. This test calls neither setPrintCanvas nor setUi, and both output buttons stay
// hidden.
TEST(PreviewFormTest, OpensOnTheFirstPageAtTheCallersZoomWithItsCaption) {
  TPreviewForm form(record(3), nullptr);
  EXPECT_EQ(form.windowTitle(), "Label Preview");
  form.setInitialZoom(100);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Preview Page 1 of 3 ( 100% )");
  for (const char* name : {"sbFirstPage", "sbPrevPage", "sbNextPage", "sbLastPage"}) {
    EXPECT_TRUE(button(form, name)->isVisible()) << name;
  }
  EXPECT_FALSE(button(form, "PrintButton")->isVisible());
  EXPECT_FALSE(button(form, "SavePdfButton")->isVisible());
  // At 100 % an inch is 96 screen pixels: the square covers 96..191.
  const QImage& page = form.shownPage();
  // 816 by 1056 is 8.5 by 11 inches at 96 pixels per inch, a letter page at 100 %.
  EXPECT_EQ(page.size(), QSize(816, 1056));
  EXPECT_TRUE(isBlack(page, 1.01, 1.5, 96));
  EXPECT_TRUE(isBlack(page, 1.99, 1.99, 96));
  EXPECT_FALSE(isBlack(page, 0.98, 1.5, 96));
  EXPECT_FALSE(isBlack(page, 2.02, 1.5, 96));
  // The page area carries a custom bitmap cursor rather than one of the standard shapes.
  EXPECT_EQ(form.pageArea()->cursor().shape(), Qt::BitmapCursor);
}

TEST(PreviewFormTest, PageButtonsWalkThePagesAndStopAtTheEnds) {
  TPreviewForm form(record(3), nullptr);
  form.setInitialZoom(50);
  form.show();
  // Each step names a button and the page it must lead to. Next on the last page and Prev on the
  // first leave the page as it was.
  const std::vector<std::pair<const char*, int>> steps = {
      {"sbNextPage", 2},  {"sbNextPage", 3}, {"sbNextPage", 3}, {"sbPrevPage", 2},
      {"sbFirstPage", 1}, {"sbPrevPage", 1}, {"sbLastPage", 3},
  };
  for (auto [name, page] : steps) {
    click(form, name);
    EXPECT_EQ(form.currentPage(), page) << name;
    // The caption follows every move, while the zoom part stays at 50.
    EXPECT_EQ(form.windowTitle(), QString("Preview Page %1 of 3 ( 50% )").arg(page)) << name;
  }
}

// Without setInitialZoom the form opens at 75 %. A single page needs no page buttons, so all four
// are hidden.
TEST(PreviewFormTest, OnePageHidesThePageButtonsAndStartsAt75) {
  TPreviewForm form(record(1), nullptr);
  form.show();
  for (const char* name : {"sbFirstPage", "sbPrevPage", "sbNextPage", "sbLastPage"}) {
    EXPECT_FALSE(button(form, name)->isVisible()) << name;
  }
  EXPECT_EQ(form.windowTitle(), "Preview Page 1 of 1 ( 75% )");
}

TEST(PreviewFormTest, ZoomButtonsAndClicksOnThePage) {
  TPreviewForm form(record(2), nullptr);
  form.setInitialZoom(100);
  form.show();
  // The fit zooms come from the viewport. Page width is 95 % of the viewport width over the
  // 816-pixel page at 100 %. Whole page is the smaller of that and the same ratio on the height.
  // For example, an 800-pixel-wide viewport gives 800 × 0.95 / 816 × 100, about 93.1 %.
  const QSize view = form.scrollArea()->viewport()->size();
  const double width = view.width() * 0.95 / (8.5 * 96) * 100;
  const double whole = std::min(width, view.height() * 0.95 / (11 * 96) * 100);

  struct Step {
    std::function<void()> act;
    double percent;
  };
  // The zoom buttons step by 10 points. A left click on the page zooms in like the button, and a
  // right click zooms out. The two fit buttons must match the computed percents, and the 100
  // button resets to 100.
  const std::vector<Step> steps = {
      {[&] { click(form, "sbZoomIn"); }, 110},
      {[&] { click(form, "sbZoomOut"); }, 100},
      {[&] { click(form, "sbZoomOut"); }, 90},
      {[&] { QTest::mouseClick(form.pageArea(), Qt::LeftButton); }, 100},
      {[&] { QTest::mouseClick(form.pageArea(), Qt::RightButton); }, 90},
      {[&] { click(form, "sbZoomPage"); }, whole},
      {[&] { click(form, "sbZoomPageWidth"); }, width},
      {[&] { click(form, "sbZoom100"); }, 100},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].act();
    EXPECT_NEAR(form.zoomPercent(), steps[i].percent, 1e-9) << "step " << i;
    EXPECT_EQ(form.windowTitle(),
              QString("Preview Page 1 of 2 ( %1% )").arg(qRound(steps[i].percent)));
    // The shown width is 816 pixels times the percent over 100, rounded. At 110 % that is 897.6,
    // so 898.
    EXPECT_EQ(form.shownPage().width(), qRound(8.5 * 96 * steps[i].percent / 100)) << i;
  }
  // Twenty steps of 10 down from 100 would go far below zero. The zoom must stop at the form's
  // minimum instead.
  for (int i = 0; i < 20; ++i) click(form, "sbZoomOut");
  EXPECT_EQ(form.zoomPercent(), PreviewZoom::kMinimum);
}

TEST(PreviewFormTest, UpAndDownScrollByOneStepWithinTheRange) {
  TPreviewForm form(record(1), nullptr);
  // At 200 % a letter page is 11 × 96 × 2 = 2112 pixels tall, far taller than the viewport, so the
  // vertical bar has room to move.
  form.setInitialZoom(200);
  form.show();
  QScrollBar* bar = form.scrollArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  const int step = bar->singleStep();
  // Arrow keys are sent to the form itself, not the scroll area, and move the bar by its single
  // step.
  QTest::keyClick(&form, Qt::Key_Down);
  QTest::keyClick(&form, Qt::Key_Down);
  EXPECT_EQ(bar->value(), 2 * step);
  QTest::keyClick(&form, Qt::Key_Up);
  QTest::keyClick(&form, Qt::Key_Up);
  // The third Up starts at the top and is clamped at 0.
  QTest::keyClick(&form, Qt::Key_Up);
  EXPECT_EQ(bar->value(), 0);
  // Starting one pixel short of the end, Down's full step is clamped to the maximum. The arrow
  // keys do not close the form.
  bar->setValue(bar->maximum() - 1);
  QTest::keyClick(&form, Qt::Key_Down);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(form.isVisible());
}

TEST(PreviewFormTest, OkEscAndEnterCloseAndPlacementIsRestoredThenSaved) {
  // Key 0 stands for clicking the OK button, named ReturnButton. The other two are keys sent to
  // the form, and each way must close it.
  for (int key : {0, int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    TPreviewForm form(record(1), nullptr);
    int restored = 0;
    int saved = 0;
    // restorePlacement runs on show and sets the geometry, which the size check then sees.
    // savePlacement only counts its calls.
    form.restorePlacement = [&](QWidget* w) {
      ++restored;
      w->setGeometry(40, 50, 900, 700);
    };
    form.savePlacement = [&](QWidget*) { ++saved; };
    form.show();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(form.size(), QSize(900, 700));
    if (key == 0) {
      QTest::mouseClick(form.findChild<QPushButton*>("ReturnButton"), Qt::LeftButton);
    } else {
      QTest::keyClick(&form, Qt::Key(key));
    }
    EXPECT_FALSE(form.isVisible()) << key;
    EXPECT_EQ(saved, 1) << key;
    // Showing the same form again leaves the restore count at one, so placement is restored on the
    // first show only.
    form.show();
    EXPECT_EQ(restored, 1);
  }
}

TEST(PreviewFormTest, AThousandPagesOpenAtOnceDrawingOnlyThePageShown) {
  QElapsedTimer timer;
  // The timer also covers recording the thousand pages, so the three-second limit bounds the whole
  // path from recording to showing the last page.
  timer.start();
  auto recording = record(1000);
  TPreviewForm form(recording, nullptr);
  form.setInitialZoom(PreviewZoom::kPageWidth);
  form.show();
  click(form, "sbLastPage");
  // left(26) cuts the caption just after "1000 of 1000 ", because the zoom part depends on the
  // viewport width. At most two pages may have been drawn: the first page shown and the last.
  EXPECT_EQ(form.windowTitle().left(26), "Preview Page 1000 of 1000 ");
  EXPECT_LE(form.pagesDrawn(), 2);
  EXPECT_LT(timer.elapsed(), 3000);
}

TEST(PreviewFormTest, PrintAndSaveAsPdfReplayTheRecording) {
  QTemporaryDir dir;
  ScriptedUi ui;
  // Printing replays the recording into the logging canvas, which logs one "Page" text per page.
  // ScriptedUi supplies the answers that dialogs would ask the user for.
  LoggingCanvas printer;
  TPreviewForm form(record(3), nullptr);
  form.setPrintCanvas(&printer);
  form.setUi(&ui);
  form.show();
  ASSERT_TRUE(button(form, "PrintButton")->isVisible());
  click(form, "PrintButton");
  EXPECT_EQ(printer.lastJob().outcome, JobOutcome::Completed);
  ASSERT_EQ(printer.pages.size(), 3u);
  EXPECT_EQ(printer.log.filter("Page").size(), 3);

  // The name is given without an extension, and the file is expected at that name plus .pdf.
  ui.fileNames << dir.filePath("preview");
  click(form, "SavePdfButton");
  const QString pdf = dir.filePath("preview.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess text;
  // pdftotext with "-" writes the extracted text to standard output. The test needs that program
  // on the path.
  text.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished());
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(words.contains("Page1") && words.contains("Page3")) << words.toStdString();

  // Cancelled: nothing written, nothing said.
  EXPECT_TRUE(form.saveAsPdf().aborted());
  EXPECT_TRUE(ui.infoTexts().isEmpty());
  EXPECT_TRUE(form.isVisible());
}

TEST(PreviewFormTest, SaveAsPdfReplacesAnExistingFileOnlyWhenTheUserSaysSo) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("kept.pdf");
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older");
  }
  auto contents = [&] {
    QFile f(pdf);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  ScriptedUi ui;
  TPreviewForm form(record(1), nullptr);
  form.setUi(&ui);
  form.show();

  // "kept" becomes kept.pdf, which already exists. The replace question is answered No, and with
  // no second name the reopened file dialog is cancelled. That makes three dialogs in all: file,
  // question, file.
  ui.fileNames << dir.filePath("kept");
  ui.answers << false;  // then the file dialog again, cancelled
  click(form, "SavePdfButton");
  ASSERT_EQ(ui.shown.size(), 3);
  EXPECT_EQ(ui.shown[1].kind, "noyes");
  EXPECT_EQ(ui.shown[1].text,
            "The file \"" + pdf + "\" already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(ui.shown[1].caption, "Save as PDF");
  EXPECT_EQ(contents(), "older");

  ui.clear();
  // This time the name already ends in .pdf and the answer is Yes. The old bytes are replaced by a
  // real PDF, which starts with %PDF.
  ui.fileNames << pdf;
  ui.answers << true;
  EXPECT_TRUE(form.saveAsPdf().completed());
  EXPECT_TRUE(contents().startsWith("%PDF"));
}

}  // namespace
}  // namespace platform
