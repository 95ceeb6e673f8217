// FixedReportRun, TReportStatus and ReportJob: see report_job.h.
#include "reports/report_job.h"

#include <QCoreApplication>

#include "platform/printers.h"
#include "platform/ui.h"
#include "reports/report_run.h"

namespace reports {

// Clears the canvas's settings, then sets a status format of the page number plus two status
// lines, both starting empty.
void FixedReportRun::BeforePrintReport(platform::PrintCanvas& canvas) {
  canvas.resetToDefaults();
  canvas.setStatusFormat(QStringLiteral("Printing Page %p\r%0\r%1"));
  canvas.statusText() = QStringList{QString(), QString()};
  canvas.updateStatus();
}

// Pending events are run first, so a Cancel or Stop click is handled before the check; either the
// canvas's own stop or the window's stopRequested ends the walk.
bool FixedReportRun::shouldStop(const platform::PrintCanvas& canvas) {
  if (letEventsRun) letEventsRun();
  return canvas.stopped() || (stopRequested && stopRequested());
}

TReportStatus::TReportStatus(platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                             const printing::PrintStatusTexts& texts, platform::Ui& ui,
                             platform::Help* help, QWidget* parent)
    : TPrintStatus(canvas, preview, texts, ui, help, parent), canvas_(canvas), run_(run) {
  setObjectName(QStringLiteral("TReportStatus"));
  statusLabel()->setObjectName(QStringLiteral("Label1"));
  // The handlers capture run by reference, so run must outlive the canvas's job; onNewPage is
  // cleared so no handler left by another job fires.
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintReport(c); };
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintReport(c); };
  canvas.onNewPage = nullptr;
  // The run's stop check goes through this window; the destructor clears it again, because the
  // lambda captures this.
  run.stopRequested = [this] { return stopRequested(); };
  run.letEventsRun = [] { QCoreApplication::processEvents(); };
}

// Unhooks everything the constructor set, so neither the canvas nor the run keeps calling handlers
// that refer to this window or this run after the window is gone.
TReportStatus::~TReportStatus() {
  canvas_.onBeforePrint = nullptr;
  canvas_.onPrint = nullptr;
  run_.stopRequested = nullptr;
  run_.letEventsRun = nullptr;
}

// Hooks the same two handlers as TReportStatus but sets neither stopRequested nor letEventsRun;
// the job runs to the end unless the canvas stops it, and the handlers are removed afterwards.
printing::PrintStatusOutcome runWithoutWindow(platform::PrintCanvas& canvas, FixedReportRun& run) {
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintReport(c); };
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintReport(c); };
  canvas.onNewPage = nullptr;
  printing::PrintStatusOutcome outcome;
  outcome.job = canvas.runPrintJob();
  canvas.onBeforePrint = nullptr;
  canvas.onPrint = nullptr;
  return outcome;
}

std::unique_ptr<platform::PrintCanvas> makeWindowPrinter(const ReportWindowContext& context) {
  if (context.hooks.printerCanvas) return context.hooks.printerCanvas();
  return printing::makePrinterCanvas(context.services);
}

// Without a printers service or with an empty printer list, only the message is shown; the current
// printer changes only when the dialog is accepted and leaves a printer name.
void printerSetup(const ReportWindowContext& context, platform::PrintCanvas& printer) {
  platform::Printers* printers = context.services.printers;
  if (!printers || printers->printerNames().isEmpty()) {
    if (context.services.ui)
      context.services.ui->infoBox(QStringLiteral("There are no printers installed"));
    return;
  }
  if (printer.showPrintDialog() && !printer.printerName().isEmpty())
    printers->selectPrinter(printer.printerName());
}

printing::PrintStatusTexts fixedReportStatusTexts() {
  // The designed reports' lines, with no line for a finished preview: its
  // status window closes by itself as the preview opens.
  printing::PrintStatusTexts t = reportStatusTexts();
  t.previewCompleted.clear();
  return t;
}

ReportJob::ReportJob(platform::Ui& ui, const printing::PrintServices& services,
                     ReportJobHooks hooks, ReportJobSettings settings)
    : ui_(ui), services_(services), hooks_(std::move(hooks)), settings_(std::move(settings)) {
  // Each default captures this, so it uses this job's services_ and settings_ when it is called.
  if (!hooks_.printerCanvas) {
    hooks_.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      return printing::makePrinterCanvas(services_);
    };
  }
  if (!hooks_.previewCanvas) {
    hooks_.previewCanvas = [this](const platform::PrintCanvas& printer) {
      return printing::makePreviewCanvas(services_, printer);
    };
  }
  if (!hooks_.runStatus) {
    hooks_.runStatus = [this](platform::PrintCanvas& canvas, FixedReportRun& run, bool preview) {
      // A makeWindow set in the settings takes the place of a plain TReportStatus; the window runs
      // modally, and its outcome is read after it closes.
      std::unique_ptr<TReportStatus> window =
          settings_.makeWindow
              ? settings_.makeWindow(canvas, run, preview, ui_, services_.help,
                                     services_.mainWindow)
              : std::make_unique<TReportStatus>(canvas, run, preview, settings_.texts, ui_,
                                                services_.help, services_.mainWindow);
      window->exec();
      return window->outcome();
    };
  }
  if (!hooks_.showPreview) {
    hooks_.showPreview = [this](std::shared_ptr<const platform::Recording> recording,
                                platform::PrintCanvas* printer) {
      auto form = printing::makePreviewForm(services_, std::move(recording), printer);
      form->setWindowTitle(settings_.previewCaption);
      form->exec();
    };
  }
}

FixedJobEnd ReportJob::run(FixedReportRun& run, bool preview, platform::PrintCanvas* printer) {
  endLine_.clear();
  std::unique_ptr<platform::PrintCanvas> ownPrinter;
  // A printer made here lives only until run returns.
  if (!printer) {
    ownPrinter = hooks_.printerCanvas();
    printer = ownPrinter.get();
  }
  const double* m = settings_.margins;
  // A canvas lent by a screen goes back with its own title and margins:
  // the screen's other reports print on it too.
  const QString title = printer->title();
  // The lent canvas's title and margins are saved here; GiveBack restores them when run returns,
  // including on the Failed and Aborted returns.
  const double lent[4] = {printer->defaultMarginLeft(), printer->defaultMarginTop(),
                          printer->defaultMarginRight(), printer->defaultMarginBottom()};
  struct GiveBack {
    platform::PrintCanvas* canvas;
    QString title;
    const double* margins;
    ~GiveBack() {
      canvas->setTitle(title);
      canvas->setDefaultMargins(margins[0], margins[1], margins[2], margins[3]);
    }
  } giveBack{printer, title, lent};
  printer->setTitle(settings_.jobTitle);
  printer->setDefaultMargins(m[0], m[1], m[2], m[3]);
  std::unique_ptr<platform::RecordingCanvas> recorder;
  platform::PrintCanvas* canvas = printer;
  // A preview draws on a recording canvas built from the printer and given the same title and
  // margins, so its pages match the printer's sheet.
  if (preview) {
    recorder = hooks_.previewCanvas(*printer);
    recorder->setTitle(settings_.jobTitle);
    recorder->setDefaultMargins(m[0], m[1], m[2], m[3]);
    canvas = recorder.get();
  }
  const printing::PrintStatusOutcome outcome = hooks_.runStatus(*canvas, run, preview);
  const printing::PrintStatusTexts& texts = settings_.texts;
  // Failure is checked before abort, so a job that reports both ends as Failed.
  if (outcome.job.failed()) {
    endLine_ = preview ? texts.previewFailed : texts.printFailed;
    return FixedJobEnd::Failed;
  }
  if (outcome.job.aborted()) {
    endLine_ = preview ? texts.previewCanceled : texts.printCanceled;
    return FixedJobEnd::Aborted;
  }
  // A stopped run takes the stopped line, a completed print takes printCompleted, and a completed
  // preview takes an empty line.
  endLine_ = outcome.stopped ? texts.previewStopped : (preview ? QString() : texts.printCompleted);
  // Both a stopped and a completed preview show the recorded pages; printer is passed on as the
  // target of the preview's Print.
  if (preview) hooks_.showPreview(recorder->recording(), printer);
  return outcome.stopped ? FixedJobEnd::Stopped : FixedJobEnd::Completed;
}

}  // namespace reports
