// wireEnvelopes: see envelope_wiring.h.
#include "mainwindow/envelope_wiring.h"

#include "data/placement.h"
#include "data/system_tables.h"
#include "envelopes/envelope_screen.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/taddress_main.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// "Print Envelopes": the printer check, the address file lent with the name
// and address fields a design may show, ENVELOPE.DBF in the screen's own
// cursor; afterwards the record and the printer as they were. The screen's
// record buttons move the main window's file; the run puts its own view
// back.
void printEnvelopesClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const MainWindowServices& s = window.services();
  HandOverSteps steps;
  steps.printerReady = true;
  steps.needRecords = true;
  steps.rememberPrinter = true;
  steps.rememberRecord = true;
  steps.suspendUpdates = true;
  steps.trackingOff = true;
  steps.extraFields = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    data::RecordCursor envelopeCursor;
    data::Apollo envelopeEngine(&envelopeCursor);
    data::SystemTables tables(s.programFolder + "sysdata/", *s.ui);
    if (tables.openEnvelopeTable(envelopeCursor, envelopeEngine)) {
      envelopeEngine.query(QStringLiteral("not DELETED()"));
      envelopeEngine.setOrder(1);
      envelopeCursor.first();
      envelopes::EnvelopeScreenContext c;
      c.envelopes = &envelopeCursor;
      c.address = &window.apollo1();
      c.services = {s.printers, s.ui, s.programFolder + "QUILLP.ini", &window};
      c.help = s.help;
      c.programFolder = s.programFolder;
      c.filterAvailable = !window.filter().expression.isEmpty();
      envelopes::TQPEnvelopes screen(c, &window);
      data::centerForm(&screen, &window);
      screen.exec();
    }
  }
  handOver.after();
}

}  // namespace

void wireEnvelopes(TAddressMain& window) {
  for (const char* name : {"mnuPrintEnvelopes", "Envelopesbutton"}) {
    window.makeAvailable(name, [&window] { printEnvelopesClick(window); });
  }
}

}  // namespace mainwindow
