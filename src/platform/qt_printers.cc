/*
 * Lists and chooses printers from the queues Qt reports, adding the PDF printer name when it is
 * enabled. The chosen printer is held by name in current_ and checked against the live list
 * whenever it is read or set, so a queue that disappears reads back as no printer.
 */
#include "platform/qt_printers.h"

#include <QPrinterInfo>

namespace platform {

QtPrinters::QtPrinters(bool withPdfPrinter) : withPdf_(withPdfPrinter) {
  // Empty when there are no queues and no PDF printer.
  current_ = defaultPrinter();
}

// Queues are asked for on every call: a printer added or removed while the
// program runs shows at the next print.
QStringList QtPrinters::printerNames() const {
  QStringList names = QPrinterInfo::availablePrinterNames();
  if (withPdf_) names.append(kPdfPrinterName);
  return names;
}

QString QtPrinters::defaultPrinter() const {
  const QString systemDefault = QPrinterInfo::defaultPrinterName();
  const QStringList queues = QPrinterInfo::availablePrinterNames();
  if (!systemDefault.isEmpty() && queues.contains(systemDefault)) return systemDefault;
  if (!queues.isEmpty()) return queues.first();
  return withPdf_ ? kPdfPrinterName : QString();
}

QString QtPrinters::currentPrinter() const {
  if (current_.isEmpty() || !printerNames().contains(current_)) return QString();
  return current_;
}

bool QtPrinters::selectPrinter(const QString& name) {
  if (name.isEmpty() || !printerNames().contains(name)) return false;
  current_ = name;
  return true;
}

QueueBins QtPrinters::bins(const QString& printer) const {
  // Neither an empty name nor the PDF printer has bins to ask about.
  if (printer.isEmpty() || isPdfPrinter(printer)) return {};
  return queueBins(printer);
}

}  // namespace platform
