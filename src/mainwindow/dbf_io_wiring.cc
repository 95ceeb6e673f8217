#include "mainwindow/dbf_io_wiring.h"

#include <QAction>
#include <QDir>

#include "data/placement.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/taddress_main.h"
#include "utilities/copy_out_dialog.h"
#include "utilities/dbf_import_dialogs.h"

namespace mainwindow {

namespace {

int runModal(QDialog& dialog, TAddressMain& window) {
  data::centerForm(&dialog, &window);
  return dialog.exec();
}

// The window and its file dialogs may wander through folders; the working
// folder is the user's and comes back as it was.
class KeepWorkingFolder {
 public:
  KeepWorkingFolder() : folder_(QDir::currentPath()) {}
  ~KeepWorkingFolder() { QDir::setCurrent(folder_); }

 private:
  QString folder_;
};

// "Import from DBF File": on the address file alone.
void dbfImportClick(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  lendAddressFileAlone(window, [&](data::Apollo& engine) {
    utilities::TDBFImport dialog(engine, *s.ui, s.help, &window);
    runModal(dialog, window);
  });
}

// "Import from Quillpost 1.x DBF" and "... 2.x DBF": the records go in
// through the window's own cursor, its view cleared meanwhile.
void importOlderClick(TAddressMain& window, utilities::OlderVersion version) {
  const MainWindowServices& s = window.services();
  if (!window.tableQPW().isOpen()) {
    s.ui->infoBox("You need to have a database file open first");
    return;
  }
  KeepWorkingFolder folder;
  HandOverSteps steps;
  steps.suspendUpdates = true;
  steps.trackingOff = true;
  steps.setView = true;
  steps.currentOrderAfter = true;
  steps.applyFilterAfter = true;
  steps.setButtonsAfter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    utilities::TImportOlder dialog(version, window.apollo1(), *s.ui, s.help, &window);
    runModal(dialog, window);
  }
  handOver.after();
}

// "Export": the records of the window's view in its order; afterwards the
// window shows the record it showed.
void exportClick(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  if (!window.tableQPW().isOpen()) return;
  if (window.apollo1().queryRecCount() == 0) {
    s.ui->infoBox("No active records for current filter. Nothing to copy");
    return;
  }
  KeepWorkingFolder folder;
  HandOverSteps steps;
  steps.trackingOff = true;
  steps.suspendUpdates = true;
  steps.rememberRecord = true;
  steps.currentOrderAfter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    utilities::TCopyOut dialog(window.apollo1(), s.programFolder, *s.ui, s.help, &window);
    runModal(dialog, window);
  }
  handOver.after();
}

}  // namespace

void wireDbfImportExport(TAddressMain& window) {
  window.makeAvailable("mnuImportDBF", [&window] { dbfImportClick(window); });
  window.makeAvailable("Importfrom",
                       [&window] { importOlderClick(window, utilities::OlderVersion::k1x); });
  window.makeAvailable("mnuImportFromQuillpost2xFile",
                       [&window] { importOlderClick(window, utilities::OlderVersion::k2x); });
  window.makeAvailable("CopyRecordsOutMnu", [&window] { exportClick(window); });
  // The older versions' imports answer with or without an open file (they
  // say that one is needed).
  for (const char* name : {"Importfrom", "mnuImportFromQuillpost2xFile"})
    if (QAction* a = window.action(name)) a->setEnabled(true);
}

}  // namespace mainwindow
