// wireRecordReports: see record_reports_wiring.h.
#include "mainwindow/record_reports_wiring.h"

#include "data/placement.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/taddress_main.h"
#include "reports/count_zip_codes_dialog.h"
#include "reports/print_current_record.h"

namespace mainwindow {

namespace {

reports::ReportWindowContext reportContext(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  reports::ReportWindowContext c;
  c.cursor = &window.tableQPW();
  c.services = {s.printers, s.ui, s.programFolder + "QUILLP.ini", &window};
  c.help = s.help;
  return c;
}

// "Count Zip Codes": the count walks the view the window shows, in record
// order; afterwards the window's sort order is selected again.
void countZipCodesClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  HandOverSteps steps;
  steps.printerReady = true;
  steps.suspendUpdates = true;
  steps.trackingOff = true;
  steps.rememberRecord = true;
  steps.currentOrderAfter = true;
  steps.setButtonsAfter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    reports::TCountZipCodes dialog(reportContext(window), &window);
    data::centerForm(&dialog, &window);
    dialog.exec();
  }
  handOver.after();
}

// "Print Current Record": the record on screen, whatever the window shows
// around it.
void printCurrentRecordClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen() || !window.tableQPW().hasRecord()) return;
  HandOverSteps steps;
  steps.printerReady = true;
  steps.rememberPrinter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    reports::TPrintCurrentRecord dialog(reportContext(window), &window);
    data::centerForm(&dialog, &window);
    dialog.exec();
  }
  handOver.after();
}

}  // namespace

void wireRecordReports(TAddressMain& window) {
  window.makeAvailable("mnuCountZip", [&window] { countZipCodesClick(window); });
  window.makeAvailable("mnuPrintRecord", [&window] { printCurrentRecordClick(window); });
}

}  // namespace mainwindow
