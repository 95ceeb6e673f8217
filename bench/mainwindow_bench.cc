// The main window on a large address file: opening it until its first record
// shows, and stepping to the next and previous record.
//
//   mainwindow_bench [--records=N] [--dir=DIR]   (QP_BENCH_RECORDS, default 1000000)
//
// The file is generated once (the bench generator's records, the 26 address
// tags built in one pass) into DIR (default: a folder under /tmp, kept for
// later runs of the same size). The window runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "address_gen.h"
#include "bench_window.h"
#include "data/address_fields.h"
#include "indexed_file.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "xbase/table.h"

namespace {

uint64_t gRecords = 1000000;
std::string gDir;

// The address file of gRecords records with its 26 tags, made when missing.
QString addressFile() {
  return benchsupport::indexedAddressFile("mainwindow-bench", gDir, gRecords);
}

struct Window : benchsupport::BenchWindow {
  Window() : BenchWindow("mainwindow-bench") {}
};

void BM_OpenAndShowFirst(benchmark::State& state) {
  const QString path = addressFile();
  Window w;
  QLineEdit* last = w.window->recordView()->editor("LNAME");
  for (auto _ : state) {
    w.window->tableQPW().close();
    if (!w.window->openQpwDbf(path)) {
      state.SkipWithError("open failed");
      return;
    }
    benchmark::DoNotOptimize(last->text());
  }
  state.counters["records"] = double(w.window->tableQPW().recordCount());
  state.counters["rss_MiB"] = double(benchsupport::residentKiB()) / 1024.0;
  // Names may be blank (organisations), so the record shown is told by its
  // number and the editors' text together.
  if (w.window->tableQPW().eof() || w.window->recordView()->editor("STREET")->text().isEmpty())
    state.SkipWithError("no first record shown");
}
BENCHMARK(BM_OpenAndShowFirst)
    ->Name("open_show_first")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_Step(benchmark::State& state) {
  const QString path = addressFile();
  Window w;
  if (!w.window->openQpwDbf(path)) {
    state.SkipWithError("open failed");
    return;
  }
  w.window->recordFirstClick();
  for (int i = 0; i < 1000; ++i) w.window->recordNextClick();  // away from the start
  bool forward = true;
  int n = 0;
  for (auto _ : state) {
    forward ? w.window->recordNextClick() : w.window->recordPrevClick();
    if (++n % 500 == 0) forward = !forward;
  }
  state.counters["rss_MiB"] = double(benchsupport::residentKiB()) / 1024.0;
}
BENCHMARK(BM_Step)->Name("step_next_prev")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);
  return benchsupport::runBenchmarks(rest);
}
