// wireReports: see reports_wiring.h.
#include "mainwindow/reports_wiring.h"

#include "data/placement.h"
#include "data/system_tables.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/taddress_main.h"
#include "platform/ui.h"
#include "reports/report_setup.h"

namespace mainwindow {

namespace {

// "Print Reports": the printer check, the address file lent with the name
// and address fields a data field may show, REPORT.DBF in the screen's own
// cursor; afterwards the view, the record and the printer as they were.
void printReportsClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const MainWindowServices& s = window.services();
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
    data::RecordCursor reportCursor;
    data::Apollo reportEngine(&reportCursor);
    data::SystemTables tables(s.programFolder + "sysdata/", *s.ui);
    if (tables.openReportTable(reportCursor, reportEngine)) {
      reportEngine.query(QStringLiteral("not DELETED()"));
      reportEngine.setOrder(1);
      reportCursor.first();
      data::Settings settings = window.settings();
      reports::ReportSetupContext c;
      c.reports = &reportCursor;
      c.address = &window.apollo1();
      c.services = {s.printers, s.ui, s.programFolder + "QUILLP.ini", &window};
      c.help = s.help;
      c.settings = &settings;
      c.programFolder = s.programFolder;
      c.filterAvailable = !window.filter().expression.isEmpty();
      reports::TReportSetup screen(c, &window);
      data::centerForm(&screen, &window);
      screen.exec();
    }
  }
  handOver.after();
}

}  // namespace

void wireReports(TAddressMain& window) {
  for (const char* name : {"mnuPrintReports", "ReportsButton"}) {
    window.makeAvailable(name, [&window] { printReportsClick(window); });
  }
}

}  // namespace mainwindow
