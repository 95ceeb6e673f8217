// Where every print run gets its printer canvas and its preview window:
// PrintServices (what the program lends a run), makePrinterCanvas,
// makePreviewCanvas and makePreviewForm. The canvas prints on the printer that is current, with
// that printer's calibration from the settings file; the preview window
// comes back where the user left it.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "platform/preview_form.h"
#include "platform/printer_canvas.h"
#include "platform/recording_canvas.h"

class QWidget;

namespace platform {
class Help;
class Printers;
class Ui;
}  // namespace platform

namespace printing {

struct PrintServices {
  platform::Printers* printers = nullptr;
  platform::Ui* ui = nullptr;
  QString settingsPath;          // the settings file (QUILLP.ini)
  QPointer<QWidget> mainWindow;  // what a preview is centred and shown over
  // What F1 opens in the run's status and preview windows (none: nothing).
  platform::Help* help = nullptr;
};

// The program's printer canvas on the printers' current printer (the
// default when none is current). Each job reads that printer's calibration
// from the settings file, so a calibration changed meanwhile applies to the
// next job; questions and failures go through the Ui.
std::unique_ptr<platform::PrinterCanvas> makePrinterCanvas(const PrintServices& services);

// The canvas a preview records on: the printer canvas's sheet (so the
// preview shows the paper the job would print on) and default margins, its
// failures shown through the Ui.
std::unique_ptr<platform::RecordingCanvas> makePreviewCanvas(const PrintServices& services,
                                                             const platform::PrintCanvas& printer);

// The preview window over a recording: placed as the user left it (saved
// again when it closes), with "Save as PDF", and with "Print" onto printTo
// when one is given (a canvas from makePrinterCanvas that outlives the
// window).
std::unique_ptr<platform::TPreviewForm> makePreviewForm(
    const PrintServices& services, std::shared_ptr<const platform::Recording> recording,
    platform::PrintCanvas* printTo);

}  // namespace printing
