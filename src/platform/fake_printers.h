// A test double of the printers: a list of names, a default and a current
// printer the test sets, the paper sources each one offers, and a log of the
// selections made.
#pragma once

#include <QHash>

#include "platform/printers.h"

namespace platform {

class FakePrinters : public Printers {
 public:
  // One printer, "Fake Printer", default and current.
  FakePrinters();
  // The given printers; defaultName (may be empty: no default) is also the
  // current one.
  FakePrinters(QStringList names, QString defaultName);
  // No printers at all.
  static FakePrinters none() { return FakePrinters({}, QString()); }

  QStringList printerNames() const override { return names; }
  QString defaultPrinter() const override { return defaultName; }
  QString currentPrinter() const override { return current; }
  bool selectPrinter(const QString& name) override;
  QueueBins bins(const QString& printer) const override { return binsOf.value(printer); }

  QStringList names;
  QHash<QString, QueueBins> binsOf;  // none unless the test gives some
  QString defaultName;
  QString current;
  QStringList selected;  // every name passed to selectPrinter
};

}  // namespace platform
