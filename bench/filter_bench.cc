// The filter on a large address file: building the expression from typed
// criteria, setting the view and counting the matches, as the Filter form's
// Test and Ok do (data::Filter::applyFilter), then the count the status bar
// shows.
//
//   filter_bench [--records=N] [--dir=DIR] [--order=TAG]   (QP_BENCH_RECORDS, default 1000000)
//
// The file is in the order the main window starts in, LNAME, unless --order
// names another tag ("" for record order): setting a view goes to its first
// record in that order.
//
// The file is the generator's records with the 26 address tags, made once
// into DIR (default /tmp/quillpost-filter-bench; the file is opened
// exclusively, so other benchmarks keep their own). Some generated records carry the tag
// "VIP", which stands for the current tag identifier here. For the scan
// floor on the same file:
//
//   scan_floor --codes --repeat 7 DIR/ADDR<N>.DBF
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "address_gen.h"
#include "data/address_fields.h"
#include "data/address_file.h"
#include "data/apollo.h"
#include "data/filter_values.h"
#include "data/record_cursor.h"
#include "indexed_file.h"
#include "platform/scripted_ui.h"
#include "xbase/table.h"

namespace {

uint64_t gRecords = 1000000;
std::string gDir;
QString gOrder = "LNAME";
const QString kTagId = "VIP";

// The address file of gRecords records with its 26 tags, made when missing.
QString addressFile() {
  return benchsupport::indexedAddressFile("filter-bench", gDir, gRecords);
}

// The open address file as the main window holds it.
struct OpenFile {
  data::EngineSettings settings;
  data::RecordCursor cursor{&settings};
  data::Apollo apollo{&cursor};
  platform::ScriptedUi ui;
  QString tagId = kTagId;
  bool ok = false;

  OpenFile() {
    data::configureAddressCursor(cursor, &tagId);
    apollo.setDeleted(true);
    ok = cursor.openPath(addressFile()).isOk() &&
         (gOrder.isEmpty() ? apollo.setOrder(0) : apollo.setOrder(gOrder));
  }
};

void runFilter(benchmark::State& state, const std::function<void(data::FilterValues*)>& fill) {
  OpenFile f;
  if (!f.ok) {
    state.SkipWithError("open failed");
    return;
  }
  data::Filter filter;
  uint32_t matches = 0;
  for (auto _ : state) {
    filter.clearQueryVars();
    fill(&filter.values);
    matches = filter.applyFilter(f.apollo, f.ui, f.tagId);
    // What the status bar shows next.
    benchmark::DoNotOptimize(f.apollo.queryRecCount());
  }
  if (matches == 0 || !f.ui.shown.isEmpty()) state.SkipWithError("the filter matched nothing");
  state.counters["matches"] = matches;
  state.counters["records"] = double(f.cursor.recordCount());
  state.counters["index_answered"] = f.cursor.table()->queryOptimized() ? 1 : 0;
}

void BM_Last(benchmark::State& state) {
  runFilter(state, [](data::FilterValues* v) { v->texts[data::kFilterLast] = "jones"; });
}
void BM_Zip(benchmark::State& state) {
  runFilter(state, [](data::FilterValues* v) { v->texts[data::kFilterZip] = "606"; });
}
void BM_State(benchmark::State& state) {
  runFilter(state, [](data::FilterValues* v) { v->texts[data::kFilterState] = "IL;WI"; });
}
void BM_Tagged(benchmark::State& state) {
  runFilter(state, [](data::FilterValues* v) { v->taggedOnly = true; });
}
void BM_LastAndState(benchmark::State& state) {
  runFilter(state, [](data::FilterValues* v) {
    v->texts[data::kFilterLast] = "smith";
    v->texts[data::kFilterState] = "NY";
  });
}
void BM_Codes(benchmark::State& state) {
  runFilter(state, [](data::FilterValues* v) { v->texts[data::kFilterCodes] = "$C"; });
}

#define FILTER_BENCH(fn, name) \
  BENCHMARK(fn)->Name(name)->Unit(benchmark::kMillisecond)->UseRealTime()
FILTER_BENCH(BM_Last, "filter_last");
FILTER_BENCH(BM_Zip, "filter_zip");
FILTER_BENCH(BM_State, "filter_state_or");
FILTER_BENCH(BM_Tagged, "filter_tagged");
FILTER_BENCH(BM_LastAndState, "filter_last_and_state");
FILTER_BENCH(BM_Codes, "filter_codes_substring");

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest, [](const char* a) {
    if (std::strncmp(a, "--order=", 8) != 0) return false;
    gOrder = QString::fromUtf8(a + 8);
    return true;
  });
  int qargc = 1;
  QCoreApplication app(qargc, argv);
  std::fprintf(stderr, "filter_bench: %s\n", addressFile().toStdString().c_str());
  return benchsupport::runBenchmarks(rest);
}
