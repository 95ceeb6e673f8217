// LabelPrintJob: see label_print_job.h.
#include "labels/label_print_job.h"

#include <QFileInfo>
#include <cmath>

#include "data/apollo.h"
#include "data/layout_names.h"
#include "labels/label_printer.h"
#include "labels/presort.h"
#include "layout/design.h"
#include "platform/page_sizes.h"
#include "platform/ui.h"

namespace labels {

namespace {

// Rounds to hundredths of an inch.
double round2(double v) {
  return std::round(v * 100.0) / 100.0;
}

int hundredths(double v) {
  // Inches become a whole number of hundredths, so the sheet check compares integers: 8.504
  // becomes 850.
  return static_cast<int>(std::lround(v * 100.0));
}

// The design prints as a printout, not as a design on screen, for as long
// as the run lasts, however it ends.
class PrintingFlag {
 public:
  explicit PrintingFlag(layout::Design& d) : d_(d) { d_.Printing = true; }
  ~PrintingFlag() { d_.Printing = false; }

 private:
  layout::Design& d_;
};

}  // namespace

LabelPrintJob::LabelPrintJob(layout::Design& design, data::Apollo& engine, platform::Ui& ui,
                             const printing::PrintServices& services, QString programFolder,
                             LabelPrintHooks hooks)
    : design_(design),
      engine_(engine),
      ui_(ui),
      services_(services),
      programFolder_(std::move(programFolder)),
      hooks_(std::move(hooks)) {
  // The defaults capture this, so they are valid only while this job exists.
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
    hooks_.runStatus = [this](platform::PrintCanvas& canvas, LabelRun& run, bool preview) {
      // The status window runs modally, and its outcome is what DoPrint checks.
      TLabelPrinter window(canvas, run, preview, ui_, services_.help, services_.mainWindow);
      window.exec();
      return window.outcome();
    };
  }
  if (!hooks_.showPreview) {
    hooks_.showPreview = [this](std::shared_ptr<const platform::Recording> recording) {
      auto form = printing::makePreviewForm(services_, std::move(recording), nullptr);
      form->setWindowTitle(QStringLiteral("Preview Labels"));
      form->setInitialZoom(2);
      form->exec();
    };
  }
}

QSizeF LabelPrintJob::sheetInPortrait(const LabelDefinition& def) {
  // Landscape paper swaps the stored sizes: sheetWidth 11 and sheetDepth 8.5 give 8.5 × 11.
  if (isLandscapePaper(def.paperSize)) return {round2(def.sheetDepth), round2(def.sheetWidth)};
  return {round2(def.sheetWidth), round2(def.sheetDepth)};
}

bool LabelPrintJob::sheetConfirmed(const LabelDefinition& def, double width, double height) {
  // Width is compared with width and height with height, each within five hundredths. A printer
  // sheet of 8.5 by 11.04 against 8.5 × 11.0 gives differences of 0 and 4 and is confirmed; 11.06
  // gives 6 and is not.
  return std::abs(hundredths(round2(width)) - hundredths(def.sheetWidth)) <= 5 &&
         std::abs(hundredths(round2(height)) - hundredths(def.sheetDepth)) <= 5;
}

QString LabelPrintJob::paperQuestion(const QSizeF& s) {
  return QStringLiteral("Unable to confirm that the paper size was set to\r\n\r\n") +
         QString::number(s.width(), 'f', 2) + QStringLiteral("\" by ") +
         QString::number(s.height(), 'f', 2) +
         QStringLiteral(
             "\"\r\n\r\n(you may have the wrong printer selected)\r\n\r\nWould you like to try "
             "printing anyways?");
}

void LabelPrintJob::requestPaper(const LabelDefinition& def, platform::PrintCanvas& canvas) {
  const QSizeF sheet = sheetInPortrait(def);
  // Each standard paper is asked for by the canvas's size code; only the custom case passes the
  // portrait sheet size.
  switch (paperRequest(def.paperSize)) {
    case PaperRequest::kLetter:
      canvas.setPaperSize(1);
      break;
    case PaperRequest::kA4:
      canvas.setPaperSize(9);
      break;
    case PaperRequest::kA5:
      canvas.setPaperSize(11);
      break;
    case PaperRequest::kCustom:
      canvas.setPaperSize(0, sheet.width(), sheet.height());
      break;
  }
  canvas.setOrientation(isLandscapePaper(def.paperSize) ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
}

LabelJobEnd LabelPrintJob::DoPrint(const LabelPrintRequest& request, bool* presortValid) {
  // Cleared first so that an early return leaves an empty end line.
  endLine_.clear();
  const LabelDefinition& def = request.definition;
  // The stock is refused before any layout is read or any record view is set.
  const QString stock = stockProblem(def);
  if (!stock.isEmpty()) {
    ui_.infoBox(stock);
    return LabelJobEnd::StockRefused;
  }
  if (!request.designBuilt) {
    design_.clear();
    // An empty layoutPath falls back to the definition's own file in the program folder's sysdata.
    const QString path = request.layoutPath.isEmpty()
                             ? data::layoutFilePath(programFolder_ + "sysdata/", def.binary)
                             : request.layoutPath;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      ui_.infoBox(
          QStringLiteral("Label definition file has been removed from the sysdata directory"));
      return LabelJobEnd::MissingLayout;
    }
    // An unreadable layout is told to the user; printing on would give
    // blank labels.
    QString error;
    if (!design_.load(path, &error, def.description)) {
      ui_.infoBox(error);
      return LabelJobEnd::MissingLayout;
    }
  }

  printing::RecordChoice choice(engine_, ui_);
  // begin sets the view for the chosen scope; a refusal stops the job before anything is printed.
  if (!choice.begin(request.scope, request.fromCurrent)) return LabelJobEnd::ViewRefused;
  if (choice.refuseWhenEmpty()) return LabelJobEnd::NoRecords;

  if (request.presort) {
    // The presort runs only when none is valid yet, and a completed run marks it valid for later
    // calls. presortValid must not be null.
    if (!*presortValid) *presortValid = hooks_.presort && hooks_.presort();
    if (!*presortValid) return LabelJobEnd::PresortMissing;
    // Records whose ZIP does not count are left out of a presort; when
    // none counts, nothing would print.
    if (!presortHasKeys(presortFilePath(programFolder_))) {
      ui_.infoBox(printing::kNoRecordsToPrint);
      return LabelJobEnd::NoRecords;
    }
    engine_.setExact(false);
    engine_.setOrder(QStringLiteral("ZIP"));
    ui_.infoBox(QStringLiteral(
        "Labels will print/preview in the following order:\r\n  1. 5-Digit presort\r\n  2. "
        "3-Digit presort\r\n  3. ADC presort"));
  }

  // Set before the run is built and cleared on every return below, including a declined paper.
  PrintingFlag printingFlag(design_);
  LabelRunSettings settings;
  settings.geometry = def;
  settings.cells = request.cells;
  // A presort prints each record once; otherwise copies is at least one, so 0 becomes 1.
  settings.copies = request.presort ? 1 : std::max(1, request.copies);
  settings.presort = request.presort;
  settings.presortFile = presortFilePath(programFolder_);
  settings.firstCell = request.firstCell;
  LabelRun run(design_, engine_, settings);

  std::unique_ptr<platform::PrintCanvas> printer = hooks_.printerCanvas();
  printer->setTitle(QStringLiteral("Quillpost"));
  requestPaper(def, *printer);
  // When the sheet cannot be confirmed the user is asked; Yes prints on the sheet as it is.
  if (!sheetConfirmed(def, printer->pageWidthInches(), printer->pageHeightInches()) &&
      !ui_.yesNoBox(paperQuestion(sheetInPortrait(def)), QStringLiteral("Print Labels"))) {
    return LabelJobEnd::PaperDeclined;
  }

  std::unique_ptr<platform::RecordingCanvas> recorder;
  platform::PrintCanvas* canvas = printer.get();
  if (request.preview) {
    // A preview draws onto a recording canvas made from the printer canvas, which stays owned
    // here.
    recorder = hooks_.previewCanvas(*printer);
    recorder->setTitle(QStringLiteral("Quillpost"));
    canvas = recorder.get();
  }
  // Serial numbers are counted from where the last printed mailing left
  // them, and stored again only when this run printed its pieces.
  design_.beginRun(services_.settingsPath);
  const printing::PrintStatusOutcome outcome = hooks_.runStatus(*canvas, run, request.preview);
  const printing::PrintStatusTexts& texts = labelStatusTexts();
  // An object failure is checked before the job state. The run aborted the job, so it reads as
  // canceled.
  if (!design_.printFailure().isEmpty()) {
    endLine_ = request.preview ? texts.previewCanceled : texts.printCanceled;
    ui_.infoBox(design_.printFailure());
    return LabelJobEnd::Failed;
  }
  if (outcome.job.failed()) {
    endLine_ = request.preview ? texts.previewFailed : texts.printFailed;
    return LabelJobEnd::Failed;
  }
  if (outcome.job.aborted()) {
    endLine_ = request.preview ? texts.previewCanceled : texts.printCanceled;
    return LabelJobEnd::Aborted;
  }
  QString error;
  // Serial numbers are committed only after a real print that neither failed nor aborted. A commit
  // error is shown, but the job still ends Completed.
  if (!request.preview && !design_.serials().commit(&error)) ui_.infoBox(error);
  endLine_ =
      outcome.stopped ? texts.previewStopped : (request.preview ? QString() : texts.printCompleted);
  // Shown after the status window closes, including the pages of a stopped preview.
  if (request.preview) hooks_.showPreview(recorder->recording());
  return outcome.stopped ? LabelJobEnd::Stopped : LabelJobEnd::Completed;
}

}  // namespace labels
