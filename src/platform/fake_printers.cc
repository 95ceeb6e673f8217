/*
 * A printer list held in public fields; selectPrinter records every name it is given before
 * deciding.
 */
#include "platform/fake_printers.h"

namespace platform {

FakePrinters::FakePrinters()
    : FakePrinters({QStringLiteral("Fake Printer")}, QStringLiteral("Fake Printer")) {}

FakePrinters::FakePrinters(QStringList names_, QString defaultName_)
    : names(std::move(names_)), defaultName(std::move(defaultName_)), current(defaultName) {}

bool FakePrinters::selectPrinter(const QString& name) {
  selected.append(name);
  // An empty or unlisted name is refused and leaves the current printer as it was, though it stays
  // in the log.
  if (name.isEmpty() || !names.contains(name)) return false;
  current = name;
  return true;
}

}  // namespace platform
