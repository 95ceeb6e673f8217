/*
 * Connects the main window's Browse entries and its Preferences entry to their handlers. Browse
 * loads the saved column order into the cursor and runs the browse form only in browse state. It
 * then writes the order back and refreshes the buttons. Preferences runs its dialog, reloads the
 * preferences and reads the tag identifier again.
 */
#include "mainwindow/browse_wiring.h"

#include "data/apollo.h"
#include "data/placement.h"
#include "mainwindow/address_browse.h"
#include "mainwindow/preferences_dialog.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tags.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

void browseButtonClick(TAddressMain& window) {
  platform::Ui* ui = window.services().ui;
  data::RecordCursor& cursor = window.tableQPW();
  if (!cursor.isOpen()) return;
  const QString list = fieldsListPath(window.services().programFolder);
  // The list is read before the state check, so the cursor takes the listed order even when the
  // click only beeps.
  readFieldsList(list, cursor);
  if (cursor.state() != xbase::EditState::kBrowse) {
    ui->beep();
    return;
  }
  {
    TAddressBrowseForm browse(cursor, window.settings(), *window.services().help, &window);
    browse.toggleTag = [&window] { toggleTag(window); };
    browse.beep = [ui] { ui->beep(); };
    data::centerForm(&browse, &window);
    browse.exec();
  }
  writeFieldsList(list, cursor);
  window.setButtons();
}

void preferencesClick(TAddressMain& window) {
  {
    TPreferences dialog(window.settings(), *window.services().ui, *window.services().help, &window);
    data::centerForm(&dialog, &window);
    dialog.exec();
  }
  window.loadPreferences();
  // The tag identifier is read with the preferences, as at start-up.
  data::Settings s = window.settings();
  window.setGlobalTagId(window.runTagId().load(s));
}

}  // namespace

void wireBrowsePreferences(TAddressMain& window) {
  for (const char* name : {"BrowseButton", "mnuBrowse"})
    window.makeAvailable(name, [&window] { browseButtonClick(window); });
  window.makeAvailable("mnuPreferences", [&window] { preferencesClick(window); });
}

}  // namespace mainwindow
