// The ZIP code count over a large address file, as the "Count Zip Codes"
// window starts it on the main window's view of all records: the view
// "NOT ISDEL", every record's key counted, the keys sorted into the
// report's lines.
//
//   zipcount_bench [--records=N] [--dir=DIR]   (QP_BENCH_RECORDS, default 1000000)
//
// zipcount_run drives the count with the hooks the window gives it (events
// run, progress texts) but no window, and reports the records read, the
// lines made and max_pump_gap_ms, the longest time the window's events (its
// Cancel button) waited. The file is the generator's records with the 26
// address tags, made once into DIR (default /tmp/quillpost-zipcount-bench).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "indexed_file.h"
#include "platform/scripted_ui.h"
#include "reports/count_zip_codes.h"

namespace {

uint64_t gRecords = 1000000;
std::string gDir;

QString addressFile() {
  return benchsupport::indexedAddressFile("zipcount-bench", gDir, gRecords);
}

void BM_ZipCountRun(benchmark::State& state) {
  data::RecordCursor cursor;
  data::Apollo apollo{&cursor};
  platform::ScriptedUi ui;
  if (!cursor.openPath(addressFile()).isOk() || !apollo.query("NOT ISDEL")) {
    state.SkipWithError("open failed");
    return;
  }
  reports::ZipCodeCount count(cursor, ui);
  QElapsedTimer sincePump;
  qint64 maxGap = 0;
  reports::ZipCodeCount::Hooks hooks;
  hooks.status = [](const QString&) {};
  hooks.letEventsRun = [&] {
    maxGap = std::max(maxGap, sincePump.elapsed());
    QCoreApplication::processEvents();
    sincePump.restart();
    return false;
  };
  for (auto _ : state) {
    sincePump.start();
    if (count.DoTheSort(hooks) != reports::ZipCodeCount::Outcome::kCompleted) {
      state.SkipWithError("the count did not complete");
      return;
    }
  }
  state.counters["records"] = double(count.recordsRead());
  state.counters["lines"] = double(count.entries().size());
  state.counters["max_pump_gap_ms"] = double(maxGap);
  state.counters["rss_anon_MiB"] = double(benchsupport::residentKiB("RssAnon:")) / 1024;
}

BENCHMARK(BM_ZipCountRun)->Name("zipcount_run")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest);
  int qargc = 1;
  QCoreApplication app(qargc, argv);
  std::fprintf(stderr, "zipcount_bench: %s\n", addressFile().toStdString().c_str());
  return benchsupport::runBenchmarks(rest);
}
