/*
 * Wraps the dialogs that work on the window's open address file, and lends the file alone to
 * imports. HandOver::before runs the checks, remembers the printer, record number and view
 * expression, then turns off updates and tracking and changes the view and fields as the chosen
 * steps say. HandOver::after undoes those steps: the extra fields go first, and the controls and
 * tracking come back only after view, filter, order and record are set. started_ ties the two so
 * that after acts only once, and only after a before that returned true. lendAddressFileAlone
 * closes the window's cursor, runs the callback on a cursor of its own for the same path, then
 * reopens the file in the window.
 */
#include "mainwindow/hand_over.h"

#include <QDir>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/printer_ready.h"
#include "mainwindow/taddress_main.h"
#include "platform/printers.h"

namespace mainwindow {

HandOver::HandOver(TAddressMain& window, const HandOverSteps& steps)
    : window_(window), steps_(steps) {}

// Every refusal happens before anything is changed, so a before() that returns false leaves
// nothing for after() to undo. Without a printer service the printer check is skipped.
bool HandOver::before() {
  const MainWindowServices& s = window_.services();
  if (steps_.printerReady && s.printers && !data::printerReady(*s.printers, *s.ui)) return false;
  data::RecordCursor& c = window_.tableQPW();
  data::Apollo& e = window_.apollo1();
  if (steps_.needRecords && (!c.isOpen() || e.queryRecCount() == 0)) return false;
  if (steps_.rememberPrinter && s.printers) printer_ = s.printers->currentPrinter();
  // The record number and view are stored whether or not the matching remember steps are set;
  // after() uses them only for those steps.
  recno_ = c.recNo();
  view_ = e.dbFilter();
  if (steps_.suspendUpdates) c.disableControls();
  if (steps_.trackingOff) window_.setTrackTableEvents(false);
  if (steps_.setView) e.query(steps_.viewDuring);
  if (steps_.extraFields) window_.setExtraFields(true);
  // Only from here on does after() have anything to undo.
  started_ = true;
  return true;
}

void HandOver::after() {
  // Makes a second call, or a call after a refused before(), do nothing.
  if (!started_) return;
  started_ = false;
  const MainWindowServices& s = window_.services();
  data::RecordCursor& c = window_.tableQPW();
  data::Apollo& e = window_.apollo1();
  if (steps_.extraFields) window_.setExtraFields(false);
  // The isOpen checks let after() run even when the cursor is no longer open; in that case every
  // step that needs the file is skipped. The scope is cleared with empty bounds.
  if (steps_.rememberView && c.isOpen()) {
    e.query(view_);
    e.setScope(QString(), QString());
  }
  if (steps_.applyFilterAfter && c.isOpen())
    window_.filter().applyFilter(e, *s.ui, window_.globalTagId());
  if (steps_.currentOrderAfter) window_.setCurrentOrder(window_.currentOrderTag());
  // Runs after view, filter and order are back; if firstRecordAfter is also set, first() then
  // moves away from the remembered record.
  if (steps_.rememberRecord && c.isOpen()) c.goTo(recno_);
  if (steps_.firstRecordAfter && c.isOpen()) c.first();
  // Comes after every cursor move above, so those moves happen with the controls still off.
  if (steps_.suspendUpdates) c.enableControls();
  if (steps_.trackingOff) window_.setTrackTableEvents(true);
  // The default printer is chosen first and the remembered one second, so an empty remembered name
  // leaves the default selected.
  if (steps_.rememberPrinter && s.printers) {
    s.printers->selectDefaultPrinter();
    if (!printer_.isEmpty()) s.printers->selectPrinter(printer_);
  }
  if (steps_.setButtonsAfter) window_.setButtons();
}

void lendAddressFileAlone(TAddressMain& window, const std::function<void(data::Apollo&)>& run) {
  const MainWindowServices& s = window.services();
  data::RecordCursor& main = window.tableQPW();
  if (!main.isOpen()) {
    s.ui->infoBox("You need to have a database file open first");
    return;
  }
  // Taken before anything runs and set back before the reopen, so the window opens the file from
  // the folder it started in.
  const QString folder = QDir::currentPath();
  const QString path = main.path();
  // Copied before close so the labels and visibility the user sees can be given to the new cursor.
  const QList<data::PersistentField> shown = main.fields();
  window.setTrackTableEvents(false);
  main.close();
  {
    data::RecordCursor destination(&window.apolloEnv1());
    data::configureAddressCursor(destination, &window.globalTagId());
    for (const data::PersistentField& f : shown) {
      // Calculated fields are skipped, and only fields the destination defines under the same name
      // take the label and visibility.
      if (f.calculated) continue;
      if (data::PersistentField* mine = destination.field(f.name)) {
        mine->label = f.label;
        mine->visible = f.visible;
      }
    }
    // When the open fails, run is not called, but the window still reopens the file below.
    if (!destination.openPath(path, true)) {
      s.ui->infoBox("Unknown error. Unable to do ASCII import at this time");
    } else {
      data::Apollo engine(&destination);
      run(engine);
      // Closed inside the block, and the cursor and engine are destroyed at its end, before the
      // window opens the path again.
      destination.close();
    }
  }
  QDir::setCurrent(folder);
  window.openQpwDbf(path);
  window.setTrackTableEvents(true);
  // The reopen can leave the cursor closed, so order, filter and first record are set only when it
  // is open; the buttons are refreshed either way.
  if (main.isOpen()) {
    window.setCurrentOrder(window.currentOrderTag());
    window.filter().applyFilter(window.apollo1(), *s.ui, window.globalTagId());
    main.first();
  }
  window.setButtons();
}

}  // namespace mainwindow
