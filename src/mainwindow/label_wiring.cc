// wireLabels, labelDesignHook and labelPresortHook: see label_wiring.h.
#include "mainwindow/label_wiring.h"

#include "data/placement.h"
#include "data/system_tables.h"
#include "labels/bulk_mail_dialog.h"
#include "labels/label_design_screen.h"
#include "labels/label_setup_screen.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/taddress_main.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// "Print Labels": the printer check, the address file lent with the name
// and address fields a design may show, LABEL.DBF in the screen's own
// cursor; afterwards the view, the record and the printer as they were.
void printLabelsClick(TAddressMain& window) {
  // Without an open file this returns before the printer check or any message.
  if (!window.tableQPW().isOpen()) return;
  const MainWindowServices& s = window.services();
  // after() restores the printer, record and view and turns updates and tracking back on. The name
  // and address fields for designs are visible only during the run.
  HandOverSteps steps;
  steps.printerReady = true;
  steps.needRecords = true;
  steps.rememberPrinter = true;
  steps.rememberRecord = true;
  steps.rememberView = true;
  steps.suspendUpdates = true;
  steps.trackingOff = true;
  steps.extraFields = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    data::RecordCursor labelCursor;
    data::Apollo labelEngine(&labelCursor);
    data::SystemTables tables(s.programFolder + "sysdata/", *s.ui);
    if (tables.openLabelTable(labelCursor, labelEngine)) {
      // Deleted label designs are hidden, order 1 is used, and the screen starts at the first
      // design.
      labelEngine.query(QStringLiteral("not DELETED()"));
      labelEngine.setOrder(1);
      labelCursor.first();
      labels::LabelSetupContext c;
      c.labels = &labelCursor;
      c.address = &window.apollo1();
      c.services = {s.printers, s.ui, s.programFolder + "QUILLP.ini", &window};
      c.help = s.help;
      c.programFolder = s.programFolder;
      // Tells the screen whether the window has a filter expression it can offer.
      c.filterAvailable = !window.filter().expression.isEmpty();
      // Both hooks capture the window by reference and are called only while screen.exec() runs
      // inside this block.
      c.hooks.design = [&window](labels::LabelDefinition& def, const QString& path, bool isNew,
                                 QWidget* parent) {
        return labelDesignHook(window, def, path, isNew, parent);
      };
      c.hooks.presort = [&window](QWidget* parent) { return labelPresortHook(window, parent); };
      labels::TLabelSetupScreen screen(c, &window);
      data::centerForm(&screen, &window);
      screen.exec();
    }
  }
  handOver.after();
}

}  // namespace

// The design screen gets a pointer to a local Settings taken from window.settings(), so that
// object lasts only for this call. The cursor and engine it gets are the window's own.
bool labelDesignHook(TAddressMain& window, labels::LabelDefinition& def,
                     const QString& layoutFilePath, bool isNew, QWidget* parent) {
  const MainWindowServices& s = window.services();
  data::Settings settings = window.settings();
  labels::LabelDesignContext c;
  c.cursor = &window.tableQPW();
  c.engine = &window.apollo1();
  c.settings = &settings;
  c.ui = s.ui;
  c.help = s.help;
  c.sysdata = s.programFolder + "sysdata/";
  c.programFolder = s.programFolder;
  c.mainWindow = &window;
  return labels::designLabel(c, def, layoutFilePath, isNew, parent);
}

// Works on the window's address cursor, not on the label table.
bool labelPresortHook(TAddressMain& window, QWidget* parent) {
  const MainWindowServices& s = window.services();
  return labels::doPresort(window.tableQPW(), s.programFolder, *s.ui, s.help, parent);
}

// The menu entry and the button are given the same handler.
void wireLabels(TAddressMain& window) {
  for (const char* name : {"mnuPrintLabels", "LabelsButton"}) {
    window.makeAvailable(name, [&window] { printLabelsClick(window); });
  }
}

}  // namespace mainwindow
