// Connects the main window's entries to the dialogs that serve them.
#pragma once

namespace mainwindow {

class TAddressMain;

void wireDialogs(TAddressMain& window);

}  // namespace mainwindow
