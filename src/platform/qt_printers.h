// The system's printers: the CUPS queues as Qt sees them, plus the built-in
// PDF printer. The default is the system default queue, else the first
// queue, else the PDF printer.
#pragma once

#include "platform/printers.h"

namespace platform {

class QtPrinters : public Printers {
 public:
  // withPdfPrinter false leaves the PDF printer out (the settings' [Misc]
  // PdfPrinter=0), so that a machine without queues has no printer at all.
  explicit QtPrinters(bool withPdfPrinter = true);

  QStringList printerNames() const override;
  QString defaultPrinter() const override;
  QString currentPrinter() const override;
  bool selectPrinter(const QString& name) override;
  // Asked of CUPS.
  QueueBins bins(const QString& printer) const override;

 private:
  bool withPdf_;
  QString current_;
};

}  // namespace platform
