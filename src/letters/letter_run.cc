// LetterRun, TLetterPrint and LetterPrintJob: see letter_run.h.
#include "letters/letter_run.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QTextDocument>
#include <algorithm>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "letters/letter_merge.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"

namespace letters {

LetterPageMetrics DeterminePrinterBounds(const platform::PageLayout& page, int dpiX, int dpiY,
                                         int offsetX, int offsetY) {
  // 64-bit products: a 1200 dpi printer times a page of 20000 twips already
  // passes what an int holds.
  auto scale = [](int dpi, int twips) { return int(qint64(dpi) * twips / 1440); };
  // Sizes are in device pixels, with the margin origin moved by the printer's offset. At 600 dpi,
  // 12240-twip paper is 5100 pixels and a 1440-twip margin is 600; an offset of 25 gives x = 575
  // and textWidth = 5100 − (600 + 575) = 3925.
  LetterPageMetrics m;
  m.width = scale(dpiX, page.paperWidth);
  m.height = scale(dpiY, page.paperHeight);
  m.x = scale(dpiX, page.marginLeft) - offsetX;
  m.y = scale(dpiY, page.marginTop) - offsetY;
  m.textWidth = m.width - (scale(dpiX, page.marginRight) + m.x);
  m.textHeight = m.height - (scale(dpiY, page.marginBottom) + m.y);
  return m;
}

const printing::PrintStatusTexts& letterStatusTexts() {
  // Built once on the first call and shared by reference afterwards.
  static const printing::PrintStatusTexts texts = {
      QStringLiteral("Print Status Screen"),
      QStringLiteral("Preview Status"),
      QString(),  // the line stays empty until the first record is done
      QString(),
      QStringLiteral("Cancel print job?"),
      QStringLiteral("Letter Print Canceled!"),
      QStringLiteral("Letter Print Canceled!"),
      QStringLiteral("Letter Print Canceled!"),
      QStringLiteral("Letter Print Completed!"),
      QStringLiteral("Letter Print Failed!"),
      QStringLiteral("Letter Print Failed!"),
  };
  return texts;
}

LetterRun::LetterRun(const QTextDocument& letterTemplate, const platform::PageLayout& page,
                     data::Apollo& engine, int copies, bool onlyCurrentRecord)
    : template_(letterTemplate),
      page_(page),
      engine_(engine),
      copies_(std::clamp(copies, 1, kMaxLetterCopies)),
      onlyCurrent_(onlyCurrentRecord) {}

void LetterRun::PrintLetters(platform::PrintCanvas& canvas) {
  // The counters start at zero on each run, so the totals cover this run only.
  pages_ = 0;
  letters_ = 0;
  // 300 dpi is assumed when the device reports none.
  const int dpiX = canvas.deviceDpiX() > 0 ? canvas.deviceDpiX() : 300;
  const int dpiY = canvas.deviceDpiY() > 0 ? canvas.deviceDpiY() : 300;
  const LetterPageMetrics m = DeterminePrinterBounds(
      page_, dpiX, dpiY, int(canvas.deviceOffsetLeft()), int(canvas.deviceOffsetTop()));
  // The text rectangle is in inches, pixels divided by dpi: 575 / 600 ≈ 0.958.
  textRect_ = QRectF(double(m.x) / dpiX, double(m.y) / dpiY, double(m.textWidth) / dpiX,
                     double(m.textHeight) / dpiY);
  data::RecordCursor& cursor = *engine_.cursor();
  // Printing begins at whatever record the cursor is on.
  while (!cursor.eof() && !canvas.stopped()) {
    PrintThisRecord(canvas, copies_);
    ++letters_;
    // With onlyCurrent the loop ends after one record, without moving the cursor.
    if (onlyCurrent_ || canvas.stopped()) break;
    cursor.next();
    // A new page is started only when another record follows, so the job never ends on a blank
    // sheet.
    if (!cursor.eof()) canvas.newPage();
    canvas.setStatusFormat(QStringLiteral("Printing page %0"));
    // pages_ is the running total over all records and copies so far.
    canvas.statusText() = QStringList{QString::number(pages_), QString()};
    canvas.updateStatus();
    // Lets the status window handle input between records, so a cancel can stop the loop.
    if (letEventsRun) letEventsRun();
  }
}

void LetterRun::PrintThisRecord(platform::PrintCanvas& canvas, int copies) {
  // A fresh copy of the template for every record: markers are filled in
  // place, so the letter of the record before must not be merged again.
  std::unique_ptr<QTextDocument> letter(template_.clone());
  // When set, the merge hook takes the place of the standard record merge.
  if (merge) {
    merge(*letter);
  } else {
    ReplaceTokens(*letter, *engine_.cursor());
  }
  for (int copy = 1; copy <= copies && !canvas.stopped(); ++copy) {
    // Each copy after the first begins on a new sheet. Within a copy, pages are chained while
    // drawTextPage returns a positive next start.
    if (copy > 1) canvas.newPage();
    int start = 0;
    int next = 0;
    do {
      next = canvas.drawTextPage(*letter, page_, start, textRect_);
      // Every drawn page is counted, so a 2-page letter in 3 copies adds 6.
      ++pages_;
      if (next > 0) {
        canvas.newPage();
        start = next;
      }
    } while (next > 0 && !canvas.stopped());
  }
}

TLetterPrint::TLetterPrint(platform::PrintCanvas& canvas, LetterRun& run, platform::Ui& ui,
                           platform::Help* help, QWidget* parent)
    : TPrintStatus(canvas, false, letterStatusTexts(), ui, help, parent), run_(run) {
  setObjectName(QStringLiteral("TLetterPrint"));
  statusLabel()->setObjectName(QStringLiteral("Label1"));
  QFont bold = statusLabel()->font();
  bold.setBold(true);
  statusLabel()->setFont(bold);
  // Handles pending events between records, so the window stays responsive while printing runs.
  run_.letEventsRun = [] { QCoreApplication::processEvents(); };
  canvas.onBeforePrint = nullptr;
  // The canvas runs PrintLetters when printing starts. run_ is held by reference, so the run must
  // outlive the window.
  canvas.onPrint = [this](platform::PrintCanvas& c) { run_.PrintLetters(c); };
}

LetterPrintJob::LetterPrintJob(data::Apollo& address, platform::Ui& ui,
                               const printing::PrintServices& services, LetterPrintHooks hooks)
    : address_(address), ui_(ui), services_(services), hooks_(std::move(hooks)) {
  // A missing printerCanvas hook defaults to a printer canvas built from the services.
  if (!hooks_.printerCanvas) {
    hooks_.printerCanvas = [this] { return printing::makePrinterCanvas(services_); };
  }
  if (!hooks_.runStatus) {
    // A missing runStatus hook defaults to a modal TLetterPrint window, returning that window's
    // outcome once it closes.
    hooks_.runStatus = [this](platform::PrintCanvas& canvas, LetterRun& run) {
      TLetterPrint window(canvas, run, ui_, services_.help, services_.mainWindow);
      window.exec();
      return window.outcome();
    };
  }
}

LetterJobEnd LetterPrintJob::print(const QTextDocument& letter, const platform::PageLayout& page,
                                   const LetterPrintRequest& request) {
  endLine_.clear();
  pages_ = 0;
  std::unique_ptr<platform::PrintCanvas> canvas = hooks_.printerCanvas();
  canvas->setTitle(QStringLiteral("Quillpost"));
  // Paper of exactly 12240 by 15840 twips passes size 1. Any other paper passes 0 with its size in
  // inches: 11906 twips becomes 8.27.
  if (page.paperWidth == 12240 && page.paperHeight == 15840) {
    canvas->setPaperSize(1);
  } else {
    canvas->setPaperSize(0, page.paperWidth / 1440.0, page.paperHeight / 1440.0);
  }
  // Cancelling the print dialog ends the job before any record is chosen.
  if (request.askPrintDialog && !canvas->showPrintDialog()) return LetterJobEnd::NotStarted;
  // "# copies of each letter" is the only count: the dialog's own copies
  // would print every letter that many times over again.
  canvas->setCopies(1);

  printing::RecordChoice choice(address_, ui_);
  if (!choice.begin(request.scope, request.fromCurrent)) return LetterJobEnd::NotStarted;
  // An empty choice ends the job as NoRecords before any printing.
  if (choice.refuseWhenEmpty()) return LetterJobEnd::NoRecords;
  LetterRun run(letter, page, address_, request.copies,
                request.scope == printing::RecordScope::CurrentRecord);
  const printing::PrintStatusOutcome outcome = hooks_.runStatus(*canvas, run);
  // Cleared because the callback captured the status window, which is gone by now.
  canvas->onPrint = nullptr;
  // The page count is read from the run before the record choice is restored.
  pages_ = run.pagesPrinted();
  choice.restore();
  const printing::PrintStatusTexts& texts = letterStatusTexts();
  // Failure is tested before abort, so a job that reports both ends as Failed.
  if (outcome.job.failed()) {
    endLine_ = texts.printFailed;
    return LetterJobEnd::Failed;
  }
  if (outcome.job.aborted()) {
    endLine_ = texts.printCanceled;
    return LetterJobEnd::Aborted;
  }
  endLine_ = texts.printCompleted;
  return LetterJobEnd::Completed;
}

}  // namespace letters
