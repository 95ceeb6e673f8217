// The check every print entry makes before it opens its dialog.
#pragma once

#include <QString>

namespace platform {
class Printers;
class Ui;
}  // namespace platform

namespace data {

// True when a printer is there to print to. With no printer at all, or when
// no printer is current even after the default is selected again, says so in
// an info box and returns false.
bool printerReady(platform::Printers& printers, platform::Ui& ui);

// The two messages it shows.
QString noPrintersMessage();
QString noDefaultPrinterMessage();

}  // namespace data
