// The printing of designed reports. ReportRun walks the chosen records onto
// any print canvas: the header and footer bands on every page, the detail
// band once per record, the record's memo in the memo band broken across
// pages, a new page when the next band does not fit (or for every record).
// ReportPrintJob is the whole of a Print or Preview (DoPrintUserDefined):
// the report read, the records chosen for the run and put back afterwards,
// the paper of the report asked of the printer, the run through its status
// window (TUserDefinedReportPrint) and the preview "Preview Report".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/recording_canvas.h"
#include "printing/print_canvas_factory.h"
#include "printing/print_status_window.h"
#include "printing/record_choice.h"
#include "reports/report_layout_file.h"

namespace data {
class Apollo;
}
namespace platform {
class PrintCanvas;
}

namespace reports {

// The memo's lines as the memo band shows them: the paragraphs of text
// word-wrapped in the memo font at the width between the page's margins
// (in screen pixels); a memo that is blank has none.
QStringList memoBandLines(const QString& text, const ReportVars& vars);

// The band frame and shading of a style over a rectangle in inches.
void drawBandFrame(platform::PrintCanvas& canvas, const BandStyle& style, double x1, double y1,
                   double x2, double y2);

class ReportRun {
 public:
  // design: the report, its bands connected to the address file; engine:
  // the address file's, standing on the first record to print.
  ReportRun(ReportDesign& design, data::Apollo& engine, int ppi, bool oneRecordPerPage);

  // The canvas's handlers: before the job, the job, and each new page.
  void BeforePrintReport(platform::PrintCanvas& canvas);
  void PrintTheReport(platform::PrintCanvas& canvas);
  void PrintHeaderFooter(platform::PrintCanvas& canvas);

  // Lets pending window events run after every record (Cancel, Stop).
  std::function<void()> letEventsRun;
  // Read after every record: true ends the walk, the pages made kept.
  std::function<bool()> stopRequested;

  int recordsPrinted() const { return records_; }

  // The run's measures in inches.
  double headerHeight() const { return h_; }
  double detailHeight() const { return d_; }
  double footerHeight() const { return f_; }

 private:
  void PrinttheMemo(platform::PrintCanvas& canvas);
  void setMemoFont(platform::PrintCanvas& canvas);
  bool stopping(platform::PrintCanvas& canvas) const;

  ReportDesign& design_;
  data::Apollo& engine_;
  int ppi_;
  bool onePerPage_;
  bool started_ = false;
  double h_ = 0, d_ = 0, f_ = 0;  // band heights
  double l_ = 0, r_ = 0, t_ = 0, b_ = 0;
  double y_ = 0;  // where the next band goes
  int records_ = 0;
};

// The status window's texts for designed reports.
const printing::PrintStatusTexts& reportStatusTexts();

// TUserDefinedReportPrint: the status window over a ReportRun.
class TUserDefinedReportPrint : public printing::TPrintStatus {
  Q_OBJECT

 public:
  TUserDefinedReportPrint(platform::PrintCanvas& canvas, ReportRun& run, bool preview,
                          platform::Ui& ui, platform::Help* help, QWidget* parent = nullptr);
  ~TUserDefinedReportPrint() override;

 private:
  ReportRun& run_;
};

struct ReportPrintRequest {
  QString layoutPath;   // the report layout file; a missing one prints empty bands
  QString description;  // names the report when its file cannot be read
  bool preview = false;
  printing::RecordScope scope = printing::RecordScope::MatchingFilter;
  bool fromCurrent = false;
  bool oneRecordPerPage = false;
  bool askPrintDialog = true;  // printing from the screen asks; a batch run has chosen
};

// What a run is lent; unset members are the program's own.
struct ReportPrintHooks {
  std::function<std::unique_ptr<platform::PrintCanvas>()> printerCanvas;
  std::function<std::unique_ptr<platform::RecordingCanvas>(const platform::PrintCanvas& printer)>
      previewCanvas;
  // Runs the job on the canvas (the status window, or straight through).
  std::function<printing::PrintStatusOutcome(platform::PrintCanvas&, ReportRun&, bool preview)>
      runStatus;
  std::function<void(std::shared_ptr<const platform::Recording>)> showPreview;
};

enum class ReportJobEnd {
  Completed,   // printed, or previewed and the preview shown
  Stopped,     // a preview stopped by the user: the pages made are shown
  NotStarted,  // the print dialog was cancelled, or the view was refused
  Unreadable,  // the layout file cannot be read (the user was told)
  NoRecords,   // the records chosen came to none
  Aborted,
  Failed,
};

class ReportPrintJob {
 public:
  // design: read into for the run, connected to the address file; its vars
  // are kept when the layout file is missing.
  ReportPrintJob(ReportDesign& design, data::Apollo& engine, platform::Ui& ui,
                 const printing::PrintServices& services, ReportPrintHooks hooks = {});

  ReportJobEnd DoPrintUserDefined(const ReportPrintRequest& request);

  // The status line the last run ended with.
  const QString& endLine() const { return endLine_; }
  int pagesPrinted() const { return pages_; }
  int recordsPrinted() const { return records_; }

  // The report's paper and orientation asked of the canvas: Letter or A4
  // when the page is one of them, else a paper of the page's own size.
  static void SetPaperSizeFromReportVars(const ReportVars& vars, int ppi,
                                         platform::PrintCanvas& canvas);

 private:
  ReportDesign& design_;
  data::Apollo& engine_;
  platform::Ui& ui_;
  printing::PrintServices services_;
  ReportPrintHooks hooks_;
  QString endLine_;
  int pages_ = 0;
  int records_ = 0;
};

}  // namespace reports
