// Connects the main window's entries for finding records: Search, the
// filter form, Clear Filter, Save Filter and Restore Filter.
#pragma once

namespace mainwindow {

class TAddressMain;

void wireFinding(TAddressMain& window);

// Clear Filter: no criteria, every record not deleted in view, the first
// record current.
void clearFilter(TAddressMain& window);

}  // namespace mainwindow
