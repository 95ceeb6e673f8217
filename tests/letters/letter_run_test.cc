// The print run of merged letters: the page metrics, pages per copy and per
// record, the records chosen and put back afterwards, Cancel answered No
// and Yes, a printer that fails in the middle, and the paging of a long
// letter going over its text a fixed number of times.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTextDocument>

#include "letters/letter_fixture.h"
#include "letters/letter_merge.h"
#include "letters/letter_run.h"
#include "platform/logging_canvas.h"
#include "platform/text_pages.h"

namespace letters {
namespace {

// Page sizes and margins in twips become whole device pixels, with the remainder dropped. In the
// third case at 600 dpi, 12240 becomes 5100 and the margins 1800/1080/720/1000 become
// 750/450/300/416 (416.67 truncated). That gives textWidth 5100 − 750 − 450 = 3900 and textHeight
// 6600 − 300 − 416 = 5884. The offsets 25/10 move x and y back and widen the text area by the same
// amounts (1975 and 2710).
TEST(DeterminePrinterBounds, IntegerPixelsOfTheTextArea) {
  struct Case {
    platform::PageLayout page;
    int dpiX, dpiY, ox, oy;
    LetterPageMetrics expected;
  } cases[] = {
      {{}, 300, 300, 0, 0, {2550, 3300, 300, 300, 1950, 2700}},
      {{12240, 20160, 1440, 1440, 1440, 1440}, 300, 300, 0, 0, {2550, 4200, 300, 300, 1950, 3600}},
      {{12240, 15840, 1800, 1080, 720, 1000}, 600, 600, 0, 0, {5100, 6600, 750, 300, 3900, 5884}},
      {{}, 300, 300, 25, 10, {2550, 3300, 275, 290, 1975, 2710}},
      {{20000, 20000, 0, 0, 0, 0}, 1200, 1200, 0, 0, {16666, 16666, 0, 0, 16666, 16666}},
  };
  for (const Case& c : cases) {
    const LetterPageMetrics m = DeterminePrinterBounds(c.page, c.dpiX, c.dpiY, c.ox, c.oy);
    EXPECT_EQ(m.width, c.expected.width);
    EXPECT_EQ(m.height, c.expected.height);
    EXPECT_EQ(m.x, c.expected.x);
    EXPECT_EQ(m.y, c.expected.y);
    EXPECT_EQ(m.textWidth, c.expected.textWidth);
    EXPECT_EQ(m.textHeight, c.expected.textHeight);
  }
}

class LetterRunTest : public LetterFileTest {
 protected:
  // A print job whose canvas is a LoggingCanvas and whose run goes
  // straight through (or through the status window with window = true);
  // merged letters are collected in order.
  LetterJobEnd print(LetterPrintRequest request, bool window = false) {
    // The print dialog is skipped so the job runs without a user.
    request.askPrintDialog = false;
    LetterPrintHooks hooks;
    // Each job gets a new LoggingCanvas. The raw pointer in logged is kept so the pages and log
    // can be read while the job owns the canvas.
    hooks.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      auto canvas = std::make_unique<platform::LoggingCanvas>();
      canvas->failAtPage = failAtPage;
      canvas->setUi(&ui);
      logged = canvas.get();
      return canvas;
    };
    // The run's merge is replaced with one that merges the cursor's current record, records the
    // merged text in order and then calls onMerge. onMerge lets a test act in the middle of a run.
    hooks.runStatus = [this, window](platform::PrintCanvas& canvas, LetterRun& run) {
      run.merge = [this, &run](QTextDocument& doc) {
        ReplaceTokens(doc, cursor);
        merged << doc.toPlainText();
        if (onMerge) onMerge();
      };
      if (window) {
        TLetterPrint status(canvas, run, ui, nullptr);
        statusWindow = &status;
        status.show();
        status.runJob();
        endLine = status.statusLabel()->text();
        statusWindow = nullptr;
        // The pages and log are copied here, while the canvas still exists, because logged does
        // not outlive the job.
        pages = logged->pages;
        log = logged->log;
        return status.outcome();
      }
      // Without the status window, the canvas's print callback drives PrintLetters and runPrintJob
      // runs it to the end.
      canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLetters(c); };
      printing::PrintStatusOutcome outcome;
      outcome.job = canvas.runPrintJob();
      pages = logged->pages;
      log = logged->log;
      statusFormat = canvas.statusFormat();
      return outcome;
    };
    printing::PrintServices services;
    services.ui = &ui;
    LetterPrintJob job(engine, ui, services, hooks);
    // job.endLine is read after print returns, so the test sees the line the job itself ends on.
    const LetterJobEnd end = job.print(letter, platform::PageLayout(), request);
    jobEndLine = job.endLine();
    return end;
  }

  QTextDocument letter;
  QStringList merged;
  std::vector<platform::PageOps> pages;
  QStringList log;                            // the canvas's, kept when the job's canvas goes
  platform::LoggingCanvas* logged = nullptr;  // alive only during the job
  TLetterPrint* statusWindow = nullptr;
  std::function<void()> onMerge;
  QString statusFormat;
  QString endLine;
  QString jobEndLine;
  int failAtPage = 0;
};

// Three copies of a two-page letter give 6 pages, but the record is merged only once, so merged
// holds a single text. The cursor ends on record 2, where it started.
TEST_F(LetterRunTest, ThreeCopiesOfTheCurrentRecordsTwoPageLetter) {
  makeFile({"Ann", "Bob", "Cy"});
  cursor.goTo(2);
  makeLetter(letter, {"Dear [First]", "page two"});
  LetterPrintRequest request;
  request.scope = printing::RecordScope::CurrentRecord;
  request.copies = 3;
  EXPECT_EQ(print(request), LetterJobEnd::Completed);
  EXPECT_EQ(pages.size(), 6u);
  EXPECT_EQ(merged, QStringList{"Dear Bob\npage two"});
  // The loop ends before the progress line is ever set.
  EXPECT_TRUE(statusFormat.isEmpty());
  EXPECT_EQ(jobEndLine, "Letter Print Completed!");
  EXPECT_EQ(cursor.recNo(), 2u);
}

// Each page repeats its sentence 20 times, for 10 pages and then 40. The characters the pager goes
// over stay within 4 times the template's character count, so the work grows with the text and not
// with pages times length.
TEST_F(LetterRunTest, PagingALongLetterGoesOverItsTextAFixedNumberOfTimes) {
  makeFile({"Ann"});
  for (int pageCount : {10, 40}) {
    QStringList texts;
    for (int i = 0; i < pageCount; ++i)
      texts << QString("Page %1 for [First]. ").arg(i).repeated(20);
    makeLetter(letter, texts);
    LetterPrintRequest request;
    request.scope = printing::RecordScope::CurrentRecord;
    const qint64 before = platform::TextPages::charactersWorked();
    EXPECT_EQ(print(request), LetterJobEnd::Completed);
    EXPECT_EQ(pages.size(), size_t(pageCount));
    // Laying the merged letter out, then each page's text once.
    const qint64 worked = platform::TextPages::charactersWorked() - before;
    EXPECT_LE(worked, 4 * letter.characterCount()) << pageCount << " pages";
  }
}

// Record 2 (Bob) carries ISDEL and is left out of the letters. The query set before the run and
// the current record 3 are both back in place afterwards.
TEST_F(LetterRunTest, AllRecordsLeaveDeletedOnesOutAndPutTheViewBack) {
  makeFile({"Ann", "Bob", "Cy", "Di"}, {2});
  ASSERT_TRUE(engine.query("LNAME = 'R0'"));
  cursor.goTo(3);
  makeLetter(letter, {"Dear [First]"});
  LetterPrintRequest request;
  request.scope = printing::RecordScope::AllRecords;
  EXPECT_EQ(print(request), LetterJobEnd::Completed);
  EXPECT_EQ(merged, (QStringList{"Dear Ann", "Dear Cy", "Dear Di"}));
  EXPECT_EQ(pages.size(), 3u);
  EXPECT_EQ(engine.dbFilter(), "LNAME = 'R0'");
  EXPECT_EQ(cursor.recNo(), 3u);
}

// The query leaves only Cy and Di, while the cursor stands on Bob. Starting from the current
// record then shows one notice and begins with the first matching record.
TEST_F(LetterRunTest, StartFromACurrentRecordOutsideTheFilter) {
  makeFile({"Ann", "Bob", "Cy", "Di"});
  ASSERT_TRUE(engine.query("FNAME = 'C' .OR. FNAME = 'D'"));
  // The main window may stand on a record the filter has since left out.
  engine.go(2);
  makeLetter(letter, {"[First]"});
  LetterPrintRequest request;
  request.scope = printing::RecordScope::MatchingFilter;
  request.fromCurrent = true;
  EXPECT_EQ(print(request), LetterJobEnd::Completed);
  EXPECT_EQ(ui.infoTexts(),
            QStringList{"Current record is out of range. Starting with first record"});
  EXPECT_EQ(merged, (QStringList{"Cy", "Di"}));
}

// onMerge presses the status window's button once two letters are merged. The first time, the
// answer No lets the run go on to all 3 letters. The second time, Yes ends it after 2 letters,
// reports it as canceled and leaves "discard" as the last thing the canvas logged.
TEST_F(LetterRunTest, NoToCancelGoesOnAndYesThrowsTheJobAway) {
  makeFile({"Ann", "Bob", "Cy"});
  makeLetter(letter, {"Dear [First]"});
  LetterPrintRequest request;
  request.scope = printing::RecordScope::AllRecords;
  onMerge = [this] {
    if (merged.size() == 2) statusWindow->button()->click();
  };
  ui.answers = {false};
  EXPECT_EQ(print(request, true), LetterJobEnd::Completed);
  EXPECT_EQ(ui.shown.first().text, "Cancel print job?");
  EXPECT_EQ(merged.size(), 3);
  EXPECT_EQ(endLine, "Letter Print Completed!");

  merged.clear();
  ui.shown.clear();
  ui.answers = {true};
  EXPECT_EQ(print(request, true), LetterJobEnd::Aborted);
  EXPECT_EQ(merged.size(), 2);
  EXPECT_EQ(endLine, "Letter Print Canceled!");
  EXPECT_EQ(jobEndLine, "Letter Print Canceled!");
  EXPECT_EQ(log.last(), "discard");
}

// The logging canvas fails at page 2, and both the status window and the job end on the failure
// line.
TEST_F(LetterRunTest, FailedPrinterIsNotReportedAsCompleted) {
  makeFile({"Ann", "Bob", "Cy"});
  makeLetter(letter, {"Dear [First]"});
  failAtPage = 2;
  LetterPrintRequest request;
  request.scope = printing::RecordScope::AllRecords;
  EXPECT_EQ(print(request, true), LetterJobEnd::Failed);
  EXPECT_EQ(endLine, "Letter Print Failed!");
  EXPECT_EQ(jobEndLine, "Letter Print Failed!");
}

// A letter with no markers is printed unchanged for each of the 2 records, 2 copies each, giving 4
// pages. The template itself stays as it was.
TEST_F(LetterRunTest, LetterWithoutMarkersPrintsUnchangedForEveryRecord) {
  makeFile({"Ann", "Bob"});
  makeLetter(letter, {"To whom it may concern"});
  LetterPrintRequest request;
  request.scope = printing::RecordScope::AllRecords;
  request.copies = 2;
  EXPECT_EQ(print(request), LetterJobEnd::Completed);
  EXPECT_EQ(merged, (QStringList{"To whom it may concern", "To whom it may concern"}));
  EXPECT_EQ(pages.size(), 4u);
  EXPECT_EQ(letter.toPlainText(), "To whom it may concern");
}

}  // namespace
}  // namespace letters
