// What the report runs share (the built-in lists, the ZIP code count, the
// current-record printout): FixedReportRun, the drawing of one report on any
// canvas; TReportStatus, the status window that runs it with Cancel or
// Stop; and ReportJob, one print or preview of a run: the canvas (the
// printer's, or a recording of it for the preview), the status window, the
// line the run ended with, and the preview window afterwards.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/recording_canvas.h"
#include "printing/print_canvas_factory.h"
#include "printing/print_status_window.h"

namespace data {
class RecordCursor;
}
namespace platform {
class Help;
}

namespace reports {

class FixedReportRun {
 public:
  virtual ~FixedReportRun() = default;
  // The canvas's before-print and print handlers.
  virtual void BeforePrintReport(platform::PrintCanvas& canvas);
  virtual void PrintReport(platform::PrintCanvas& canvas) = 0;

  // Whether the user asked to stop (a preview's Stop); read after every
  // record or line.
  std::function<bool()> stopRequested;
  // Lets pending window events run (Cancel, Stop).
  std::function<void()> letEventsRun;

 protected:
  // Lets events run, then whether the walk must end: a stop asked for, or
  // a job that was aborted or failed.
  bool shouldStop(const platform::PrintCanvas& canvas);
};

// Hooks run's handlers to canvas and unhooks them when it goes.
class TReportStatus : public printing::TPrintStatus {
  Q_OBJECT

 public:
  TReportStatus(platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                const printing::PrintStatusTexts& texts, platform::Ui& ui, platform::Help* help,
                QWidget* parent = nullptr);
  ~TReportStatus() override;

 private:
  platform::PrintCanvas& canvas_;
  FixedReportRun& run_;
};

// The job without a window (quillpost-batch): the run's handlers on the
// canvas, the job run straight through.
printing::PrintStatusOutcome runWithoutWindow(platform::PrintCanvas& canvas, FixedReportRun& run);

// What a report job is lent; unset members are the program's own.
struct ReportJobHooks {
  std::function<std::unique_ptr<platform::PrintCanvas>()> printerCanvas;
  std::function<std::unique_ptr<platform::RecordingCanvas>(const platform::PrintCanvas& printer)>
      previewCanvas;
  // Runs the job on the canvas (the run's status window, or straight
  // through).
  std::function<printing::PrintStatusOutcome(platform::PrintCanvas& canvas, FixedReportRun& run,
                                             bool preview)>
      runStatus;
  // Shows the recorded pages; printer is where the preview's Print button
  // sends them.
  std::function<void(std::shared_ptr<const platform::Recording> recording,
                     platform::PrintCanvas* printer)>
      showPreview;
};

enum class FixedJobEnd {
  Completed,  // printed, or previewed (and the preview shown)
  Stopped,    // a preview stopped by the user: the pages made are shown
  Aborted,
  Failed,
};

struct ReportJobSettings {
  QString jobTitle = QStringLiteral("Quillpost");
  QString previewCaption = QStringLiteral("Preview Report");
  // The canvas's default margins (left, top, right, bottom).
  double margins[4] = {0, 0, 0, 0};
  printing::PrintStatusTexts texts;
  // The run's own status window (the program's); unset: TReportStatus.
  std::function<std::unique_ptr<TReportStatus>(platform::PrintCanvas& canvas, FixedReportRun& run,
                                               bool preview, platform::Ui& ui, platform::Help* help,
                                               QWidget* parent)>
      makeWindow;
};

class ReportJob {
 public:
  ReportJob(platform::Ui& ui, const printing::PrintServices& services, ReportJobHooks hooks,
            ReportJobSettings settings);

  // Prints or previews run. printer: the canvas to print on, or whose
  // sheet a preview takes (the report screen's, after its print dialog);
  // null: a new one on the current printer.
  FixedJobEnd run(FixedReportRun& run, bool preview, platform::PrintCanvas* printer = nullptr);

  // The status line the last run ended with ("\rReport Print Completed!",
  // ...; empty for a completed preview).
  const QString& endLine() const { return endLine_; }

 private:
  platform::Ui& ui_;
  printing::PrintServices services_;
  ReportJobHooks hooks_;
  ReportJobSettings settings_;
  QString endLine_;
};

// What the report windows are lent: the address file, the printers and
// the Ui, help, and the hooks of their jobs (unset: the program's own).
struct ReportWindowContext {
  data::RecordCursor* cursor = nullptr;
  printing::PrintServices services;
  platform::Help* help = nullptr;
  ReportJobHooks hooks;
};

// The printer canvas a report window keeps for its jobs (ReportPrinter1):
// the hooks' or the program's own.
std::unique_ptr<platform::PrintCanvas> makeWindowPrinter(const ReportWindowContext& context);

// Printer Setup of a report window: the print dialog on the window's
// canvas, whose printer becomes the current one. With no printer at all,
// "There are no printers installed".
void printerSetup(const ReportWindowContext& context, platform::PrintCanvas& printer);

// The end lines of the report runs that speak of a report (the built-in
// lists and the current-record printout).
printing::PrintStatusTexts fixedReportStatusTexts();

}  // namespace reports
