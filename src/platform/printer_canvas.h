// The canvas that prints: on a CUPS queue through QPrinter, or into a PDF
// file (the built-in "PDF file" printer). Whole-sheet coordinates: QPrinter
// runs in full-page mode and the PDF has no margins, so inch positions are
// from the sheet's corner on both. A per-printer calibration (offset and
// scale) is applied here and nowhere else. askPdfFileName is the one way a
// PDF file's name is asked.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QTransform>
#include <functional>
#include <memory>

#include "platform/print_canvas.h"
#include "platform/printers.h"

class QPdfWriter;

namespace platform {

class OpPainter;
class Ui;

// Corrects a printer that places everything a little off or a little
// large: positions become offset + scale x position.
// Asks through the save dialog where a PDF file goes ("letter" becomes
// "letter.pdf"). A file of that name is replaced only when the user says so;
// otherwise the dialog comes again. Empty when the user cancels.
QString askPdfFileName(Ui& ui, const QString& caption);

struct Calibration {
  double offsetX = 0;  // inches
  double offsetY = 0;
  double scaleX = 1;
  double scaleY = 1;

  bool isIdentity() const { return offsetX == 0 && offsetY == 0 && scaleX == 1 && scaleY == 1; }
};

class PrinterCanvas : public PrintCanvas {
 public:
  // Prints on the printers' current printer (the default when none is
  // current). ui asks for PDF file names, shows the print dialog and
  // failures (may be null: then the PDF printer needs setPdfFileName and
  // the print dialog is not shown).
  explicit PrinterCanvas(Printers& printers, Ui* ui = nullptr);
  ~PrinterCanvas() override;

  // The PDF printer writes here without asking; empty to ask each job.
  void setPdfFileName(const QString& path) { pdfFileName_ = path; }
  const QString& pdfFileName() const { return pdfFileName_; }
  // The file the last PDF job wrote (empty when it wrote none).
  const QString& writtenPdf() const { return writtenPdf_; }
  // Where each job finds its printer's calibration (by printer name); none
  // by default. Read at the start of every job, so a calibration changed
  // elsewhere applies to the next job.
  void setCalibrationSource(std::function<Calibration(const QString&)> source) {
    calibrationSource_ = std::move(source);
  }
  // The calibration of the running or last job.
  const Calibration& calibration() const { return calibration_; }

  bool isPdfPrinter() const;

  QStringList printerNames() const override;
  int printerIndex() const override;
  bool selectPrinter(const QString& name) override;
  QStringList binNames() const override;
  QString binName() const override { return bin_; }
  bool selectBin(const QString& name) override;
  QStringList paperNames() const override;
  bool selectPaper(const QString& name) override;
  bool setPaperSize(int code, double width = 0, double height = 0) override;
  void setOrientation(QPageLayout::Orientation o) override;
  void setSheet(const Sheet& sheet) override;
  void refreshPrinter() override;
  // The print dialog; what the user chose there becomes this canvas's
  // printer (and with it its paper sources and papers), paper, copies and,
  // for a file, the file the next job writes.
  bool showPrintDialog() override;
  // Takes a print dialog's choice over; false (and a message) when its
  // printer is not one of the printers.
  bool takePrintChoice(const PrintChoice& choice);
  bool showPrinterSetupDialog() override;

  // The QPrinter that holds the queue's settings (dialogs work on it).
  QPrinter& qprinter() { return printer_; }

 protected:
  Start startJob(QString* error) override;
  bool startPage(QString* error) override;
  bool finishJob(bool discard, QString* error) override;
  void put(const PageOp& op) override;

 private:
  Start startPdf(QString* error);
  Start startQueue(QString* error);
  // Sets QPrinter up for the printers' current printer when that changed.
  void followCurrentPrinter();
  // Points QPrinter at current_ with the sheet's page.
  void setUpQPrinter();
  void applyPageToPrinter();
  void applyCalibration();
  Start fail(const QString& message, QString* error);
  // Closes the PDF file of an abandoned job; a plain file's pages are dropped.
  void dropPdfFile();

  Printers& printers_;
  QString current_;  // the printer QPrinter is set up for
  QString bin_;
  QString pdfFileName_;
  QString dialogPdfFile_;  // named in the print dialog, for the next job
  QString writtenPdf_;
  std::function<Calibration(const QString&)> calibrationSource_;
  Calibration calibration_;
  QPrinter printer_{QPrinter::HighResolution};
  // A QSaveFile for a plain file; a QFile for a pipe or device written in place.
  std::unique_ptr<QFileDevice> pdfFile_;
  std::unique_ptr<QPdfWriter> pdfWriter_;
  QPainter painter_;
  std::unique_ptr<OpPainter> opPainter_;  // while the painter is active
};

}  // namespace platform
