// PrinterCalibrationDialog ("Printer Calibration"): picks a printer, prints
// the canvas's test page on it, takes the four calibration values
// (PrinterCalibrationEntry), shows the test page as the corrected canvas
// sends it, and stores the values in the settings file on Ok. Any print
// screen may open it; it knows only the printers and the settings file.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "platform/printer_canvas.h"
#include "printing/print_canvas_factory.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace platform {
class Help;
struct Recording;
}  // namespace platform

namespace printing {

inline constexpr int kPrinterCalibrationHelpContext = 1076;

class PrinterCalibrationDialog : public QDialog {
  Q_OBJECT

 public:
  // services names the printers (the list starts on the current one), the
  // Ui for messages and PDF file names, and the settings file.
  PrinterCalibrationDialog(const PrintServices& services, platform::Help* help,
                           QWidget* parent = nullptr);
  ~PrinterCalibrationDialog() override;

  // The commands, as the buttons give them.
  void printTestPage();
  void reset();
  void accept() override;

  // The preview picture: the test page at kPreviewDpi as the corrected
  // canvas sends it, with the one-inch square's true place in red.
  static constexpr double kPreviewDpi = 40;
  const QImage& preview() const { return preview_; }
  // The test page the picture shows, recorded for the printer shown.
  const platform::Recording* testPage() const { return testPage_.get(); }
  // The PDF file the last test page went into (empty for a queue).
  const QString& lastPdf() const { return lastPdf_; }

 private:
  void showPrinter(const QString& name);
  QStringList texts() const;
  // The values entered, or a message (and the cursor on the field) when
  // they are not usable.
  bool readValues(platform::Calibration* out);
  void updatePreview();

  PrintServices services_;
  QComboBox* printerList_ = nullptr;
  QLineEdit* edits_[4] = {};
  QLabel* picture_ = nullptr;
  std::shared_ptr<const platform::Recording> testPage_;
  QImage preview_;
  QString lastPdf_;
};

}  // namespace printing
