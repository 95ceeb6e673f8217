// The printers the program can print to: the system's print queues and,
// unless switched off, a built-in printer that writes PDF files. A printer is
// named by its queue name; the built-in one is kPdfPrinterName. PrintChoice
// is what the user picked in the print dialog.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include "platform/cups_bins.h"

namespace platform {

// The built-in printer that prints into a PDF file.
inline const QString kPdfPrinterName = QStringLiteral("PDF file");

class Printers {
 public:
  virtual ~Printers() = default;

  // Every printer, the system's queues first.
  virtual QStringList printerNames() const = 0;
  // The system's default printer; empty when there is none.
  virtual QString defaultPrinter() const = 0;
  // The printer the program prints to now; empty when none is selected or
  // the selected one has gone.
  virtual QString currentPrinter() const = 0;
  // Makes a printer current; false (and nothing changes) for an unknown name.
  virtual bool selectPrinter(const QString& name) = 0;
  // Makes the default printer current again; false when there is none.
  virtual bool selectDefaultPrinter() { return selectPrinter(defaultPrinter()); }
  // A printer's paper sources by name and the one it feeds from unless told
  // otherwise; none for the PDF printer and for unknown names.
  virtual QueueBins bins(const QString& printer) const = 0;

  bool hasPrinters() const { return !printerNames().isEmpty(); }
  static bool isPdfPrinter(const QString& name) { return name == kPdfPrinterName; }
};

// What the user chose in the print dialog: the printer (kPdfPrinterName
// for output into a file, which the dialog named), copies and paper.
struct PrintChoice {
  QString printer;
  QString pdfFile;
  int copies = 1;
  QPageSize pageSize = QPageSize(QPageSize::Letter);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  // The paper source picked in the dialog; empty leaves the queue's own.
  QString bin = {};
};

}  // namespace platform
