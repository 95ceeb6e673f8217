// The browse grid on a large address file: counting its rows when it opens,
// fetching every page of rows from the top of the file to the bottom, and
// the grid itself scrolled and painted page by page.
//
//   browse_bench [--records=N] [--dir=DIR]   (QP_BENCH_RECORDS, default 1000000)
//
// The file is the one mainwindow_bench makes (the bench generator's records
// with the 26 address tags), generated here when missing. The window runs on
// Qt's offscreen platform, in last-name order with deleted records hidden,
// as the main window opens a file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "address_gen.h"
#include "bench_window.h"
#include "data/address_fields.h"
#include "indexed_file.h"
#include "mainwindow/address_browse.h"
#include "mainwindow/taddress_main.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "recordviews/record_table_model.h"
#include "xbase/table.h"

namespace {

constexpr int kPageRows = 40;

uint64_t gRecords = 1000000;
std::string gDir;

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The address file of gRecords records with its 26 tags, made when missing.
QString addressFile() {
  return benchsupport::indexedAddressFile("mainwindow-bench", gDir, gRecords);
}

struct Window : benchsupport::BenchWindow {
  bool open = false;
  Window() : BenchWindow("browse-bench") { open = window->openQpwDbf(addressFile()); }
};

// Opening the grid: the rows of the order and view are counted (the one walk
// of the order's keys the grid makes) and the first page is read.
void BM_OpenGrid(benchmark::State& state) {
  Window w;
  if (!w.open) {
    state.SkipWithError("open failed");
    return;
  }
  int rows = 0;
  for (auto _ : state) {
    // The engine keeps the count until the view or the records change; a
    // new view each time makes every iteration count afresh.
    state.PauseTiming();
    w.window->apollo1().query("!ISDEL");
    state.ResumeTiming();
    recordviews::RecordTableModel model(w.window->tableQPW());
    rows = model.rowCount();
    for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.text(0, c));
  }
  state.counters["rows"] = rows;
  state.counters["rss_MiB"] = double(benchsupport::residentKiB()) / 1024.0;
}
BENCHMARK(BM_OpenGrid)
    ->Name("open_grid")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// Every page of 40 rows from the top of the file to the bottom, each cell's
// text asked for as a grid asks for it. One iteration is one page. Besides
// the mean: the slowest page by the clock and by the thread's own CPU time
// (the machine may be busy with other work), the 99th percentile, and how
// many pages took over 5 ms.
void BM_FetchEveryPage(benchmark::State& state) {
  Window w;
  if (!w.open) {
    state.SkipWithError("open failed");
    return;
  }
  data::RecordCursor& c = w.window->tableQPW();
  const uint32_t current = c.recNo();
  recordviews::RecordTableModel model(c);
  const int pages = (model.rowCount() + kPageRows - 1) / kPageRows;
  const int columns = model.columnCount();
  int page = 0;
  std::vector<double> wall, cpu;
  wall.reserve(size_t(pages));
  cpu.reserve(size_t(pages));
  QElapsedTimer timer;
  for (auto _ : state) {
    const double cpuStart = threadCpuMs();
    timer.start();
    const int first = page * kPageRows;
    const int last = std::min(model.rowCount(), first + kPageRows);
    for (int r = first; r < last; ++r)
      for (int col = 0; col < columns; ++col)
        benchmark::DoNotOptimize(model.data(model.index(r, col)));
    wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    cpu.push_back(threadCpuMs() - cpuStart);
    page = (page + 1) % pages;
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["pages"] = pages;
  state.counters["p99_page_ms"] = wall[wall.size() * 99 / 100];
  state.counters["slowest_page_ms"] = wall.back();
  state.counters["slowest_page_cpu_ms"] = cpu.back();
  state.counters["pages_over_5ms"] =
      double(wall.end() - std::upper_bound(wall.begin(), wall.end(), 5.0));
  state.counters["rss_MiB"] = double(benchsupport::residentKiB()) / 1024.0;
  state.counters["rss_anon_MiB"] = double(benchsupport::residentKiB("RssAnon:")) / 1024.0;
  if (c.recNo() != current) state.SkipWithError("fetching moved the cursor");
}

// The grid of the browse window, 40 rows high, scrolled a page at a time and
// painted; a sample of pages spread over the whole file.
void BM_ScrollAndPaint(benchmark::State& state) {
  Window w;
  if (!w.open) {
    state.SkipWithError("open failed");
    return;
  }
  data::Settings settings(w.home + "QUILLP.ini");
  mainwindow::TAddressBrowseForm form(w.window->tableQPW(), settings, w.help, w.window.get());
  QTableView* grid = form.grid();
  const int rowHeight = grid->verticalHeader()->defaultSectionSize();
  form.resize(1000, kPageRows * rowHeight + 120);
  form.show();
  QApplication::processEvents();
  const int visible = grid->viewport()->height() / rowHeight;
  QScrollBar* bar = grid->verticalScrollBar();
  const int rows = form.model()->rowCount();
  const int step = std::max(kPageRows, rows / 2000 / kPageRows * kPageRows);
  int top = 0;
  double slowest = 0;
  QElapsedTimer timer;
  for (auto _ : state) {
    timer.start();
    bar->setValue(top);
    grid->viewport()->repaint();
    slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    top += step;
    if (top >= rows) top = 0;
  }
  state.counters["visible_rows"] = visible;
  state.counters["slowest_page_ms"] = slowest;
  state.counters["rss_MiB"] = double(benchsupport::residentKiB()) / 1024.0;
}
BENCHMARK(BM_ScrollAndPaint)
    ->Name("scroll_and_paint")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);
  // Top to bottom: as many iterations as the view has pages.
  {
    Window w;
    const int rows = w.open ? int(w.window->apollo1().queryRecCount()) : 0;
    const int pages = std::max(1, (rows + kPageRows - 1) / kPageRows);
    benchmark::RegisterBenchmark("fetch_every_page", BM_FetchEveryPage)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Iterations(pages);
  }
  return benchsupport::runBenchmarks(rest);
}
