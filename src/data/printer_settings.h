// Printer settings kept in the settings file: whether the built-in PDF
// printer is offered ([Misc] PdfPrinter, 1 unless set to 0), and each
// printer's calibration ([Printer Calibration], keyed by printer name:
// "offsetX offsetY scaleX scaleY", offsets in inches).
#pragma once

#include <QString>
#include <memory>

#include "platform/printer_canvas.h"
#include "platform/printers.h"

namespace data {

class Settings;

bool pdfPrinterEnabled(const Settings& settings);
// The system's printers, with the PDF printer unless switched off.
std::unique_ptr<platform::Printers> programPrinters(const Settings& settings);

// No correction when the printer has none or its entry is not four numbers
// with both scales positive.
platform::Calibration printerCalibration(const Settings& settings, const QString& printer);
bool writePrinterCalibration(Settings& settings, const QString& printer,
                             const platform::Calibration& calibration);
// For PrinterCanvas::setCalibrationSource: reads the file at each job.
std::function<platform::Calibration(const QString&)> calibrationSource(const QString& settingsPath);

}  // namespace data
