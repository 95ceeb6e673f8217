#include "mainwindow/wiring.h"

#include <QApplication>

#include "data/placement.h"
#include "data/program_folder.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tgetting_started.h"
#include "mainwindow/tnew_database_name.h"
#include "mainwindow/tqp_reindex.h"
#include "mainwindow/tsystem_reindex.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// Runs a dialog centred over the main window.
int runModal(QDialog& dialog, TAddressMain& window) {
  data::centerForm(&dialog, &window);
  return dialog.exec();
}

}  // namespace

void wireDialogs(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  platform::Ui& ui = *s.ui;
  platform::Help& help = *s.help;

  window.makeAvailable("mnuRebuildIndexes", [&window, &ui, &help] {
    QApplication::restoreOverrideCursor();
    if (!window.tableQPW().isOpen()) {
      ui.infoBox("You need to have a database file open first");
      return;
    }
    window.tableQPW().disableControls();
    TQPReindex dialog(window.tableQPW(), window.apollo1(), ui, help, &window);
    runModal(dialog, window);
    window.tableQPW().enableControls();
    window.setCurrentOrder(window.currentOrderTag());
    window.filter().applyFilter(window.apollo1(), ui, window.globalTagId());
    window.tableQPW().first();
    window.setButtons();
  });

  window.makeAvailable("mnuSystemReindex", [&window, &ui, &help] {
    TSystemReindex dialog(window.services().programFolder + "sysdata/", ui, help, &window);
    runModal(dialog, window);
  });

  window.makeAvailable("mnuGettingStarted", [&window, &help] {
    data::Settings settings = window.settings();
    TGettingStarted dialog(settings, help, &window);
    runModal(dialog, window);
  });

  window.newDatabaseDialog = [&window, &help](QString* name, data::NewFileWidths* widths) {
    data::Settings settings = window.settings();
    TNewDataBaseName dialog(settings, help, &window);
    dialog.setName(*name);
    if (runModal(dialog, window) != QDialog::Accepted) return false;
    *name = dialog.name();
    *widths = dialog.widths();
    return true;
  };
}

}  // namespace mainwindow
