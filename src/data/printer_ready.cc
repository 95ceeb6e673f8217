/*
 * Decides whether printing can go ahead, and shows one of two info-box messages when it cannot.
 */
#include "data/printer_ready.h"

#include "platform/printers.h"
#include "platform/ui.h"

namespace data {

QString noPrintersMessage() {
  return QStringLiteral(
      "There are no installed printers.\r\nUnable to perform printer related operations");
}

QString noDefaultPrinterMessage() {
  return QStringLiteral(
      "There is no default printer selected.\r\nUnable to perform printer related operations");
}

bool printerReady(platform::Printers& printers, platform::Ui& ui) {
  if (!printers.hasPrinters()) {
    ui.infoBox(noPrintersMessage());
    return false;
  }
  // An empty current printer gets one attempt at selecting the default; printing is refused only
  // if that also leaves no printer current.
  if (printers.currentPrinter().isEmpty()) {
    printers.selectDefaultPrinter();
    if (printers.currentPrinter().isEmpty()) {
      ui.infoBox(noDefaultPrinterMessage());
      return false;
    }
  }
  return true;
}

}  // namespace data
