// The printers the program can print to: the system's print queues and,
// unless switched off, a built-in printer that writes PDF files. A printer is
// named by its queue name; the built-in one is kPdfPrinterName.
#pragma once

#include <QString>
#include <QStringList>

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

  bool hasPrinters() const { return !printerNames().isEmpty(); }
  static bool isPdfPrinter(const QString& name) { return name == kPdfPrinterName; }
};

}  // namespace platform
