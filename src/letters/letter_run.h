// The printing of merged letters. LetterRun walks the chosen records onto
// any print canvas: for each record a fresh copy of the letter is merged
// and its pages drawn, as many copies as asked. TLetterPrint ("Print Status
// Screen") shows the run with its progress line and Cancel; LetterPrintJob
// is the Print button's whole job (the print dialog, the records chosen as
// the view of the address file for the run and put back afterwards).
#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "platform/page_layout.h"
#include "printing/print_canvas_factory.h"
#include "printing/print_status_window.h"
#include "printing/record_choice.h"

class QTextDocument;

namespace data {
class Apollo;
}

namespace letters {

inline constexpr int kMaxLetterCopies = 999;

// The text area of a page in printer pixels from the page's corner:
// integer arithmetic on the page's twips and the printer's resolution, the
// physical offsets subtracted (they are 0 on this program's canvases, which
// count from the sheet's corner).
struct LetterPageMetrics {
  int width = 0, height = 0;  // the page
  int x = 0, y = 0;           // the text's top-left corner
  int textWidth = 0, textHeight = 0;
};
LetterPageMetrics DeterminePrinterBounds(const platform::PageLayout& page, int dpiX, int dpiY,
                                         int offsetX = 0, int offsetY = 0);

// The status window's texts for letters.
const printing::PrintStatusTexts& letterStatusTexts();

class LetterRun {
 public:
  // letterTemplate: the stored letter, never changed; engine: the address
  // file's, standing on the first record to print.
  LetterRun(const QTextDocument& letterTemplate, const platform::PageLayout& page,
            data::Apollo& engine, int copies, bool onlyCurrentRecord);

  // The canvas's print handler.
  void PrintLetters(platform::PrintCanvas& canvas);

  // Lets pending window events run after every record (Cancel); nothing
  // when not set.
  std::function<void()> letEventsRun;
  // Merges the current record into a copy of the letter; ReplaceTokens over
  // the engine's cursor unless set.
  std::function<void(QTextDocument&)> merge;

  int pagesPrinted() const { return pages_; }
  int lettersPrinted() const { return letters_; }
  // The text rectangle in inches of the last run.
  const QRectF& textRect() const { return textRect_; }

 private:
  void PrintThisRecord(platform::PrintCanvas& canvas, int copies);

  const QTextDocument& template_;
  platform::PageLayout page_;
  data::Apollo& engine_;
  int copies_;
  bool onlyCurrent_;
  QRectF textRect_;
  int pages_ = 0;
  int letters_ = 0;
};

// TLetterPrint: the status window over a LetterRun.
class TLetterPrint : public printing::TPrintStatus {
  Q_OBJECT

 public:
  TLetterPrint(platform::PrintCanvas& canvas, LetterRun& run, platform::Ui& ui,
               platform::Help* help, QWidget* parent = nullptr);

 private:
  LetterRun& run_;
};

struct LetterPrintRequest {
  printing::RecordScope scope = printing::RecordScope::CurrentRecord;
  bool fromCurrent = false;
  int copies = 1;
  bool askPrintDialog = true;  // the batch run has chosen its printer already
};

// What a letter print job is lent; unset members are the program's own.
struct LetterPrintHooks {
  std::function<std::unique_ptr<platform::PrintCanvas>()> printerCanvas;
  // Runs the job on the canvas (the status window, or straight through).
  std::function<printing::PrintStatusOutcome(platform::PrintCanvas&, LetterRun&)> runStatus;
};

// NoRecords: the records chosen came to none ("No records to print"); no
// page was started.
enum class LetterJobEnd { NotStarted, NoRecords, Completed, Aborted, Failed };

class LetterPrintJob {
 public:
  LetterPrintJob(data::Apollo& address, platform::Ui& ui, const printing::PrintServices& services,
                 LetterPrintHooks hooks = {});

  // Prints the letter for the records of the request. NotStarted when the
  // print dialog was cancelled or the view could not be set.
  LetterJobEnd print(const QTextDocument& letter, const platform::PageLayout& page,
                     const LetterPrintRequest& request);
  // The status line the run ended with ("Letter Print Completed!", ...).
  const QString& endLine() const { return endLine_; }
  int pagesPrinted() const { return pages_; }

 private:
  data::Apollo& address_;
  platform::Ui& ui_;
  printing::PrintServices services_;
  LetterPrintHooks hooks_;
  QString endLine_;
  int pages_ = 0;
};

}  // namespace letters
