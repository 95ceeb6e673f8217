// The letter preview: zoom steps and their stops, page buttons at both ends,
// and record buttons that merge the record moved to (and leave the main
// window's cursor there).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTextDocument>
#include <QToolButton>

#include "letters/letter_fixture.h"
#include "letters/letter_preview.h"

namespace letters {
namespace {

// A step in multiplies by 5/4 and a step out by 3/4, truncated: 100 → 125 → 156 (156.25) and 100 →
// 75 → 56 → 42. The cases show a step in is still taken from 149 but not from 156, and a step out
// from 51 but not from 42 or 38. The 10-step loop bounds a zoom that never stops.
TEST(LetterPreviewPaging, ZoomStepsStopAtTheirLimits) {
  struct Case {
    int from;
    bool in;
    QList<int> steps;
  } cases[] = {
      {100, true, {125, 156}},
      {100, false, {75, 56, 42}},
      {149, true, {186}},
      {51, false, {38}},
  };
  for (const Case& c : cases) {
    LetterPreviewPaging paging;
    paging.setZoom(c.from);
    QList<int> seen;
    for (int i = 0; i < 10; ++i) {
      const bool moved = c.in ? paging.zoomIn() : paging.zoomOut();
      if (!moved) break;
      seen << paging.zoom();
    }
    EXPECT_EQ(seen, c.steps) << c.from;
  }
}

// nextPage succeeds only once setNextStart has given the start of the following page. previousPage
// returns to the earlier starts in reverse order, ending at page 1, which starts at 0.
TEST(LetterPreviewPaging, PagesGoBackTheWayTheyCame) {
  LetterPreviewPaging paging;
  EXPECT_FALSE(paging.previousPage());
  EXPECT_FALSE(paging.nextPage());  // no page after the first yet
  paging.setNextStart(40);
  ASSERT_TRUE(paging.nextPage());
  paging.setNextStart(90);
  ASSERT_TRUE(paging.nextPage());
  EXPECT_EQ(paging.pageNumber(), 3);
  EXPECT_EQ(paging.currentStart(), 90);
  ASSERT_TRUE(paging.previousPage());
  EXPECT_EQ(paging.currentStart(), 40);
  ASSERT_TRUE(paging.previousPage());
  EXPECT_EQ(paging.currentStart(), 0);
  EXPECT_EQ(paging.pageNumber(), 1);
  EXPECT_FALSE(paging.previousPage());
}

// Processing events after the click lets any queued updates from the button land before the test
// checks the form.
class LetterPreviewTest : public LetterFileTest {
 protected:
  void click(TRTFPreviewForm& form, const char* name) {
    form.findChild<QToolButton*>(name)->click();
    QApplication::processEvents();
  }
};

// The first record, Ann with LNAME R01, is merged into both pages of the two-page letter. The page
// buttons stop at both ends: Prev on page 1 stays on 1 and Next on page 2 stays on 2, and the
// window title carries the page number.
TEST_F(LetterPreviewTest, PageAndRecordButtons) {
  makeFile({"Ann", "Bob", "Cy"});
  QTextDocument letter;
  makeLetter(letter, {"Dear [First]", "page two of [Last]"});
  TRTFPreviewForm form(letter, platform::PageLayout(), &cursor, ui, nullptr, nullptr);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.mergedLetter().toPlainText(), "Dear Ann\npage two of R01");
  EXPECT_TRUE(form.sheet()->isVisible());
  EXPECT_GT(form.textArea()->width(), 0);

  click(form, "sbPrevPage");
  EXPECT_EQ(form.paging().pageNumber(), 1);
  click(form, "sbNextPage");
  EXPECT_EQ(form.paging().pageNumber(), 2);
  EXPECT_EQ(form.windowTitle(), "Preview Letters Page 2");
  click(form, "sbNextPage");
  EXPECT_EQ(form.paging().pageNumber(), 2);
  click(form, "sbPrevPage");
  EXPECT_EQ(form.paging().pageNumber(), 1);
  EXPECT_EQ(form.windowTitle(), "Preview Letters Page 1");

  // Moving to another record merges it again and puts the preview back on page 1 at start 0.
  click(form, "sbNextPage");
  click(form, "bNext");
  EXPECT_EQ(form.paging().pageNumber(), 1);
  EXPECT_EQ(form.paging().currentStart(), 0);
  EXPECT_EQ(form.mergedLetter().toPlainText(), "Dear Bob\npage two of R02");
  click(form, "bLast");
  EXPECT_EQ(form.mergedLetter().toPlainText(), "Dear Cy\npage two of R03");
  click(form, "bNext");
  // Next on the last record (record 3 of 3) leaves the cursor where it is.
  EXPECT_EQ(cursor.recNo(), 3u);
  click(form, "bFirst");
  click(form, "bPrev");
  EXPECT_EQ(form.mergedLetter().toPlainText(), "Dear Ann\npage two of R01");
  click(form, "bNext");
  // Accepting the form leaves the shared cursor on record 2, the record the last Next moved to.
  form.accept();
  // The record moved to stays current.
  EXPECT_EQ(cursor.recNo(), 2u);
  // The template itself is never merged.
  EXPECT_EQ(letter.toPlainText(), "Dear [First]\npage two of [Last]");
}

// The sheet is white on the dark background, and the "?" button sits in the
// bar, clear of the sheet's area.
TEST_F(LetterPreviewTest, TheSheetIsWhiteAndTheButtonsStayInTheirBar) {
  // Pixels 2 px inside the top-left and bottom-right corners of the grabbed sheet must be white.
  // The help button's top must lie at or below the scroll area's bottom edge.
  makeFile({"Ann"});
  QTextDocument letter;
  makeLetter(letter, {"Dear [First]"});
  TRTFPreviewForm form(letter, platform::PageLayout(), &cursor, ui, nullptr, nullptr);
  form.show();
  QApplication::processEvents();
  const QImage sheet = form.sheet()->grab().toImage();
  EXPECT_EQ(sheet.pixelColor(2, 2), QColor(Qt::white));
  EXPECT_EQ(sheet.pixelColor(sheet.width() - 3, sheet.height() - 3), QColor(Qt::white));
  auto* scroll = form.findChild<QWidget*>("ScrollBox1");
  auto* mouseHelp = form.findChild<QToolButton*>("MouseHelpButton");
  ASSERT_NE(mouseHelp, nullptr);
  EXPECT_TRUE(mouseHelp->isVisible());
  EXPECT_GE(mouseHelp->geometry().top(), scroll->geometry().bottom());
}

// Zooming out narrows the sheet, and ten steps in reach the stop, which lies between 150 and 187.
// Page width sets the zoom to the form's width over the page width in pixels, times 100. The page
// width is 12240 twips, converted at logicalDpiX per 1440 twips; at 96 dpi that is 816 px.
TEST_F(LetterPreviewTest, ZoomButtonsResizeTheSheet) {
  makeFile({"Ann"});
  QTextDocument letter;
  makeLetter(letter, {"Dear [First]"});
  TRTFPreviewForm form(letter, platform::PageLayout(), &cursor, ui, nullptr, nullptr);
  form.show();
  QApplication::processEvents();
  const int width = form.sheet()->width();
  form.findChild<QToolButton*>("sbZoomOut")->click();
  EXPECT_LT(form.sheet()->width(), width);
  for (int i = 0; i < 10; ++i) form.findChild<QToolButton*>("sbZoomIn")->click();
  EXPECT_GE(form.paging().zoom(), 150);
  EXPECT_LT(form.paging().zoom(), 150 * 5 / 4 + 1);
  form.findChild<QToolButton*>("sbZoomPageWidth")->click();
  EXPECT_EQ(form.paging().zoom(),
            int(double(form.width()) / (12240 * form.logicalDpiX() / 1440) * 100));
}

}  // namespace
}  // namespace letters
