// Switches on the main window's Browse and Preferences entries.
#pragma once

#include <functional>

namespace mainwindow {

class TAddressMain;

// "BrowseButton" and "mnuBrowse" open "Address Browse" with the column order
// of sysdata/FIELDS.LST and write the order back afterwards; while a record
// is being added or edited they only beep. "mnuPreferences" runs
// "Preferences" and then reads the preferences again. beep defaults to the
// window's platform::Ui.
void wireBrowsePreferences(TAddressMain& window);

}  // namespace mainwindow
