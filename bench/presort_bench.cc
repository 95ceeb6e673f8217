// The bulk-mail presort over a large address file, as the label run starts
// it for "All records": the view "NOT ISDEL", every record's ZIP key counted,
// the keys ordered into packages and sections, PRESORT.PSL written.
//
//   presort_bench [--records=N] [--dir=DIR]   (QP_BENCH_RECORDS, default 1000000)
//
// presort_run drives the presort with the hooks the window gives it (events
// run, progress texts) but no window; presort_window runs the "Bulk Mail
// Presorting" window itself on Qt's offscreen platform, its label repainted
// as it goes. Both report max_pump_gap_ms: the longest time the window's
// events (its Cancel button) had to wait while the records were read;
// presort_run also sort_write_ms, the time from the end of the reading to the
// file written.
//
// The file is the generator's records with the 26 address tags, made once
// into DIR (default /tmp/quillpost-presort-bench).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "indexed_file.h"
#include "labels/bulk_mail_dialog.h"
#include "labels/presort.h"
#include "platform/scripted_ui.h"

namespace {

uint64_t gRecords = 1000000;
std::string gDir;

QString addressFile() {
  return benchsupport::indexedAddressFile("presort-bench", gDir, gRecords);
}

QString programFolder() {
  const QString folder = QDir::tempPath() + "/quillpost-presort-bench-home/";
  QDir().mkpath(folder);
  return folder;
}

// The address file open with the view of all records not deleted.
struct OpenFile {
  data::RecordCursor cursor;
  data::Apollo apollo{&cursor};
  platform::ScriptedUi ui;
  bool ok = false;

  OpenFile() { ok = cursor.openPath(addressFile()).isOk() && apollo.query("NOT ISDEL"); }
};

void report(benchmark::State& state, const labels::PresortRun& run, qint64 maxGapMs) {
  state.counters["records"] = double(run.recordsRead());
  state.counters["counted"] = double(run.recordsCounted());
  state.counters["max_pump_gap_ms"] = double(maxGapMs);
  state.counters["file_bytes"] = double(QFile(programFolder() + "PRESORT.PSL").size());
  state.counters["records/s"] =
      benchmark::Counter(double(run.recordsRead()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PresortRun(benchmark::State& state) {
  OpenFile f;
  if (!f.ok) {
    state.SkipWithError("open failed");
    return;
  }
  labels::PresortRun run(f.cursor, programFolder(), f.ui);
  QElapsedTimer sincePump, sinceSorting;
  qint64 maxGap = 0;
  labels::PresortRun::Hooks hooks;
  hooks.status = [&](const QString& text) {
    if (text == "Sorting Zip Codes...") sinceSorting.start();
  };
  hooks.letEventsRun = [&] {
    maxGap = std::max(maxGap, sincePump.elapsed());
    QCoreApplication::processEvents();
    sincePump.restart();
    return false;
  };
  qint64 afterReading = 0;
  for (auto _ : state) {
    sincePump.start();
    if (run.doTheSort(hooks) != labels::PresortRun::Outcome::kCompleted) {
      state.SkipWithError("the presort did not complete");
      return;
    }
    afterReading = std::max(afterReading, sinceSorting.elapsed());
  }
  report(state, run, maxGap);
  state.counters["sort_write_ms"] = double(afterReading);
}

void BM_PresortWindow(benchmark::State& state) {
  OpenFile f;
  if (!f.ok) {
    state.SkipWithError("open failed");
    return;
  }
  qint64 maxGap = 0;
  for (auto _ : state) {
    labels::TSortBulkMail window(f.cursor, programFolder(), f.ui, nullptr);
    // The longest wait of a timer that fires as often as events run.
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      // Cancel is answered while the records are read; sorting and writing
      // afterwards cannot be stopped.
      if (window.run().reading()) maxGap = std::max(maxGap, sinceTick.elapsed());
      sinceTick.restart();
    });
    tick.start(0);
    if (window.exec() != QDialog::Accepted) {
      state.SkipWithError("the presort did not complete");
      return;
    }
    state.PauseTiming();
    report(state, window.run(), maxGap);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_PresortRun)->Name("presort_run")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresortWindow)->Name("presort_window")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);
  std::fprintf(stderr, "presort_bench: %s\n", addressFile().toStdString().c_str());
  return benchsupport::runBenchmarks(rest);
}
