// Connects the main window's tag and memo search entries.
#pragma once

namespace mainwindow {

class TAddressMain;

// Clear Tags, Tag All Filter Matches, Search Memo, Find Next and a left press
// on the record view's Tagged box.
void wireTags(TAddressMain& window);

}  // namespace mainwindow
