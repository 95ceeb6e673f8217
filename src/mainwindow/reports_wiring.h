// wireReports: the main window's "Print Reports" command and Reports
// button, which hand the open address file to the report screen.
#pragma once

namespace mainwindow {

class TAddressMain;

void wireReports(TAddressMain& window);

}  // namespace mainwindow
