// The memo search of the main window over a large address file, beside the
// engine's plain read of every memo (its floor).
//
//   memo_search_bench [--records=N] [--dir=DIR]   (QP_BENCH_RECORDS, default 200000)
//
// memo_search    "Search Memo" for a text no memo holds: the Searching
//                window walks every record of the view in last-name order,
//                reads its memo and lets pending events run after each one
// memo_read      the floor: the engine alone walks the file in record order
//                and reads every memo (as xbase_bench memo_read does)
// memo_read_ordered  the engine alone on the window's walk: last-name order,
//                deleted records left out
//
// The file (the bench generator's records, memos on about 13 % of them, the 26
// address tags) is written once into DIR (default under /tmp) and kept for
// later runs of the same size. The window runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "address_gen.h"
#include "bench_window.h"
#include "data/address_fields.h"
#include "indexed_file.h"
#include "mainwindow/memo_search.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tags_wiring.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "xbase/table.h"

namespace {

uint64_t gRecords = 200000;
std::string gDir;

// The address file of gRecords records with its 26 tags, made when missing.
QString addressFile() {
  return benchsupport::indexedAddressFile("memo-search-bench", gDir, gRecords);
}

struct Window : benchsupport::BenchWindow {
  Window() : BenchWindow("memo-search-bench") { mainwindow::wireTags(*window); }
};

void BM_MemoSearch(benchmark::State& state) {
  const QString path = addressFile();
  Window w;
  if (!w.window->openQpwDbf(path)) {
    state.SkipWithError("open failed");
    return;
  }
  w.window->setButtons();
  QPushButton* search = w.window->recordView()->searchMemoButton();
  bool found = false;
  for (auto _ : state) {
    w.window->recordFirstClick();
    w.ui.inputs = {"no memo holds this"};
    search->click();
    found = !w.window->recordView()->searchMemoNextButton()->isHidden();
  }
  if (found) state.SkipWithError("a memo held the text");
  const double records = w.window->apollo1().queryRecCount();
  state.counters["records"] = records;
  state.counters["records_per_s"] =
      benchmark::Counter(records * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemoSearch)
    ->Name("memo_search")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// ordered: the window's walk (last-name order, deleted records left out);
// otherwise record order over every record.
void memoRead(benchmark::State& state, bool ordered) {
  const QString path = addressFile();
  xbase::OpenOptions o;
  o.readOnly = true;
  o.exclusive = false;
  std::unique_ptr<xbase::Table> t;
  if (!xbase::Table::open(path.toStdString(), o, &t)) {
    state.SkipWithError("open failed");
    return;
  }
  const int memo = t->fieldIndex("MEMO");
  if (ordered) {
    t->setShowDeleted(false);
    if (!t->setQuery("!ISDEL") || !t->setOrder(t->tagArea("LNAME"))) std::abort();
  }
  std::string text;
  uint64_t bytes = 0, withMemo = 0, records = 0;
  for (auto _ : state) {
    bytes = withMemo = records = 0;
    if (!t->goTop()) std::abort();
    while (!t->eof()) {
      if (!t->getMemo(memo, &text)) std::abort();
      bytes += text.size();
      withMemo += !text.empty();
      ++records;
      if (!t->skip(1)) std::abort();
    }
  }
  state.counters["records"] = double(records);
  state.counters["memos"] = double(withMemo);
  state.counters["memo_MB"] = double(bytes) / 1e6;
  state.counters["records_per_s"] =
      benchmark::Counter(double(records) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_MemoRead(benchmark::State& state) {
  memoRead(state, false);
}
BENCHMARK(BM_MemoRead)
    ->Name("memo_read")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_MemoReadOrdered(benchmark::State& state) {
  memoRead(state, true);
}
BENCHMARK(BM_MemoReadOrdered)
    ->Name("memo_read_ordered")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);
  return benchsupport::runBenchmarks(rest);
}
