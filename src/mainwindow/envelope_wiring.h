// wireEnvelopes: the main window's "Print Envelopes" command and Envelopes
// button, which hand the open address file to the Print Envelope screen.
#pragma once

namespace mainwindow {

class TAddressMain;

void wireEnvelopes(TAddressMain& window);

}  // namespace mainwindow
