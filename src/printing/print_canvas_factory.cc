/*
 * Builds the printer canvas, the preview canvas and the preview window of a print run from the
 * PrintServices it is lent. The preview canvas copies the sheet, margins, title and copies of a
 * printer canvas, so that canvas is made and set up first; the preview window can then print onto
 * it.
 */
#include "printing/print_canvas_factory.h"

#include "data/placement.h"
#include "data/printer_settings.h"
#include "data/settings.h"

namespace printing {

std::unique_ptr<platform::PrinterCanvas> makePrinterCanvas(const PrintServices& services) {
  auto canvas = std::make_unique<platform::PrinterCanvas>(*services.printers, services.ui);
  // The calibration comes from the settings file named in the services.
  canvas->setCalibrationSource(data::calibrationSource(services.settingsPath));
  return canvas;
}

std::unique_ptr<platform::RecordingCanvas> makePreviewCanvas(const PrintServices& services,
                                                             const platform::PrintCanvas& printer) {
  auto canvas = std::make_unique<platform::RecordingCanvas>();
  canvas->setUi(services.ui);
  canvas->setSheet(printer.sheet());
  canvas->setDefaultMargins(printer.defaultMarginLeft(), printer.defaultMarginTop(),
                            printer.defaultMarginRight(), printer.defaultMarginBottom());
  canvas->setTitle(printer.title());
  canvas->setCopies(printer.copies());
  return canvas;
}

std::unique_ptr<platform::TPreviewForm> makePreviewForm(
    const PrintServices& services, std::shared_ptr<const platform::Recording> recording,
    platform::PrintCanvas* printTo) {
  auto form = std::make_unique<platform::TPreviewForm>(std::move(recording), services.help,
                                                       services.mainWindow);
  form->setUi(services.ui);
  if (printTo) form->setPrintCanvas(printTo);
  const QString path = services.settingsPath;
  const QPointer<QWidget> mainWindow = services.mainWindow;
  // The lambdas capture the path and a QPointer by value, not the services, so they outlive the
  // services. If the main window is destroyed the pointer turns null, and the settings file is
  // opened anew on each call.
  form->restorePlacement = [path, mainWindow](QWidget* w) {
    data::Settings settings(path);
    data::restoreFormPlacement(w, settings, mainWindow);
  };
  form->savePlacement = [path](QWidget* w) {
    data::Settings settings(path);
    data::saveFormPlacement(w, settings);
  };
  return form;
}

}  // namespace printing
