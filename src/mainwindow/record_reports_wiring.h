// wireRecordReports: the main window's "Count Zip Codes" (the ZIP code
// count of the records it shows, with its report) and "Print Current
// Record" (the record on screen on a sheet of its own).
#pragma once

namespace mainwindow {

class TAddressMain;

void wireRecordReports(TAddressMain& window);

}  // namespace mainwindow
