// Tags: a record is tagged when its TAG field holds the current tag
// identifier, so untagging everything only takes a new identifier. These are
// the main window's tag commands; the browse grid toggles through ToggleTag too.
#pragma once

#include <QString>

namespace mainwindow {

class TAddressMain;

// Tags the current record, or untags it when it is tagged. Outside an edit
// the change is saved at once; inside one it waits for Save. When a
// tagged-only filter loses its last record the filter is applied again (and
// so dropped).
void toggleTag(TAddressMain& window);

// "Clear Tags": a new identifier untags every record of every address file;
// the files themselves are not touched.
void clearTags(TAddressMain& window);

// "Tag All Filter Matches": asks, then tags every record of the filter's view
// in the "Tagging" dialog.
void tagAllFilterMatches(TAddressMain& window);

// Keeps the window's identifier in [Misc] GlobalTagId.
void saveTagPref(TAddressMain& window);

// A new identifier that differs from current. Identifiers are made from the
// time to the second, so two clears within one second would otherwise make
// the same one and the second clear would untag nothing.
QString nextTagId(const QString& current);

}  // namespace mainwindow
