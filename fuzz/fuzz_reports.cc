// Fuzz target: a report layout file from anywhere (the header, detail and
// footer bands' object lists, then the report's settings), read as the
// report screen reads it, and when it reads, printed for a few records with
// a memo long enough to cross pages. Rules: a file that reads keeps its
// settings through a save and a second read at the same resolution, and the
// run prints every record.
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "data/address_file.h"
#include "data/apollo.h"
#include "fuzz_gui.h"
#include "fuzz_widgets.h"
#include "platform/logging_canvas.h"
#include "platform/scripted_ui.h"
#include "reports/report_layout_file.h"
#include "reports/report_run.h"

namespace {

constexpr int kRecords = 4;

struct World {
  QString folder;
  QString tagId = QStringLiteral("TAG1");
  platform::ScriptedUi ui;
  data::RecordCursor addresses;
  data::Apollo engine{&addresses};
};

World& world() {
  static World* w = nullptr;
  if (w) return *w;
  fuzz::startWidgetsOnce("fuzz_reports");
  w = new World;
  w->folder = QDir::tempPath() + QStringLiteral("/fuzz_reports_%1/").arg(getpid());
  QDir().mkpath(w->folder);
  data::configureAddressCursor(w->addresses, &w->tagId);
  data::AddressFiles files(w->ui);
  const QString path = w->folder + "ADD0001.DBF";
  bool valid = false;
  if (!files.createAddressFile(path, w->addresses, w->engine, {}) ||
      !files.openQpwFile(path, w->addresses, w->engine, &valid))
    abort();
  QStringList memo;
  for (int i = 0; i < 90; ++i) memo << QStringLiteral("memo line %1 with a few words").arg(i);
  for (int i = 0; i < kRecords; ++i) {
    if (!w->addresses.append() || !w->addresses.setText("LNAME", QStringLiteral("R%1").arg(i)) ||
        (i % 2 == 0 && !w->addresses.setMemo("MEMO", memo.join("\r\n"))) || !w->addresses.post())
      abort();
  }
  return *w;
}

[[noreturn]] void brokenRule(const QByteArray& input) {
  fuzz::brokenRule("reports-rule-broken.bin", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString path = w.folder + QStringLiteral("BIN00001.R");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    f.write(input);
  }
  reports::ReportDesign report;
  report.connect(&w.addresses, &w.engine);
  report.vars = reports::ReportVars::newReport(96);
  QString error;
  if (!report.load(path, 96, &error)) return 0;

  // The settings keep through a save and a second read.
  const QString again = w.folder + QStringLiteral("BIN00002.R");
  if (report.save(again, 96, &error)) {
    reports::ReportDesign reread;
    reread.vars = reports::ReportVars::newReport(96);
    if (!reread.load(again, 96, &error) || !(reread.vars == report.vars)) brokenRule(input);
  }

  // Printed: every record, whatever the bands' sizes.
  report.sizeBands(96);
  w.addresses.first();
  reports::ReportRun run(report, w.engine, 96, false);
  platform::LoggingCanvas canvas;
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintReport(c); };
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintTheReport(c); };
  canvas.runPrintJob();
  if (run.recordsPrinted() != kRecords) brokenRule(input);
  return 0;
}
