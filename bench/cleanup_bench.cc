// The list clean-up tools of the Utilities menu on a large address file, as
// their windows run them: the walk, the writes and the pending events let
// run for the gauge and Cancel.
//
//   cleanup_bench [--records=N] [--dir=DIR]   (QP_BENCH_RECORDS, default 200000)
//
// state_zip_check     the state and ZIP check of every live record against
//                     the shipped states and provinces table, the questionable
//                     ones put into _chksz.idx (removed after each run)
// state_zip_cancel    the same, Cancel answered Yes half way: cancel_ms is the
//                     time from the answer to the check's return
// search_replace_all  search and replace over all records: CITY containing
//                     "e" (not case sensitive), the matching text replaced by
//                     "E", on a fresh copy of the file
// case_conversion_all Convert Case of all records, the 15 columns to capitals,
//                     on a fresh copy of the file
//
// Every benchmark reports max_gap_ms, the longest time between two moments
// the window's events could run: a Cancel is answered within it.
//
// The file (the bench generator's records with the 26 address tags) is
// written once into DIR (default /tmp/quillpost-statezip-bench) and kept for
// later runs of the same size; the writing benchmarks work on a copy made
// while the clock is stopped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/shipped_data.h"
#include "data/system_tables.h"
#include "indexed_file.h"
#include "platform/scripted_ui.h"
#include "utilities/case_conversion.h"
#include "utilities/progress_pacer.h"
#include "utilities/search_replace.h"
#include "utilities/state_zip_check.h"

namespace {

uint64_t gRecords = 200000;
std::string gDir;

QString addressFile() {
  return benchsupport::indexedAddressFile("statezip-bench", gDir, gRecords);
}

// The folder beside the address file with a sysdata of the shipped tables.
QString sysdata() {
  const QString folder = QFileInfo(addressFile()).absolutePath() + "/sysdata";
  QString error;
  if (!data::installShippedTables(QP_SHARE_DIR "/sysdata", folder, &error)) {
    std::fprintf(stderr, "cleanup_bench: %s\n", error.toStdString().c_str());
    std::abort();
  }
  return folder + "/";
}

// A fresh copy of the address file (table, index and memo) to write into.
QString freshCopy() {
  const QFileInfo source(addressFile());
  const QString base = source.absolutePath() + "/" + source.completeBaseName();
  const QString copy = source.absolutePath() + "/WORK";
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
    QFile::remove(copy + ext);
    if (QFileInfo::exists(base + ext) && !QFile::copy(base + ext, copy + ext)) std::abort();
    // On the disk before the clock runs, as a user's file is: otherwise the
    // run's closing sync would write the whole copy.
    QFile written(copy + ext);
    if (written.exists() && (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0))
      std::abort();
  }
  return copy + ".DBF";
}

// The open address file as the main window holds it: last-name order,
// deleted records hidden, the view of live records.
struct OpenFile {
  data::EngineSettings settings;
  data::RecordCursor cursor{&settings};
  data::Apollo apollo{&cursor};
  platform::ScriptedUi ui;
  QString tagId = "VIP";
  bool ok = false;

  explicit OpenFile(const QString& path) {
    data::configureAddressCursor(cursor, &tagId);
    apollo.setDeleted(true);
    ok = cursor.openPath(path).isOk() && apollo.setOrder("LNAME") && apollo.query("!ISDEL");
  }
};

// What the windows do when told of progress: let pending events run. Keeps
// the longest time between two such moments.
struct EventPump {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 maxGap = 0;
  void start() {
    clock.start();
    last = 0;
  }
  void pump() {
    const qint64 now = clock.nsecsElapsed();
    maxGap = std::max(maxGap, now - last);
    last = now;
    QCoreApplication::processEvents();
  }
  void finish(benchmark::State& state) {
    maxGap = std::max(maxGap, clock.nsecsElapsed() - last);
    state.counters["max_gap_ms"] = double(maxGap) / 1e6;
  }
};

void BM_StateZipCheck(benchmark::State& state) {
  OpenFile f(addressFile());
  if (!f.ok) return state.SkipWithError("open failed");
  data::SystemTables tables(sysdata(), f.ui);
  EventPump events;
  int found = 0;
  for (auto _ : state) {
    events.start();
    utilities::StateZipCheck check(f.apollo, tables, f.ui);
    const auto out = check.run(false, [&](int, int) {
      events.pump();
      return true;
    });
    found = out.found;
    events.finish(state);
    state.PauseTiming();
    check.removeIndex();
    state.ResumeTiming();
  }
  if (!f.ui.shown.isEmpty()) state.SkipWithError("the check told the user something");
  state.counters["found"] = found;
  state.counters["records"] = double(f.apollo.queryRecCount());
}

void BM_StateZipCancel(benchmark::State& state) {
  OpenFile f(addressFile());
  if (!f.ok) return state.SkipWithError("open failed");
  data::SystemTables tables(sysdata(), f.ui);
  QElapsedTimer answered;
  double cancelMs = 0;
  for (auto _ : state) {
    utilities::StateZipCheck check(f.apollo, tables, f.ui);
    const auto out = check.run(false, [&](int percent, int) {
      QCoreApplication::processEvents();
      if (percent < 50) return true;
      answered.start();
      return false;
    });
    cancelMs = double(answered.nsecsElapsed()) / 1e6;
    if (!out.cancelled) state.SkipWithError("the check was not cancelled");
    state.PauseTiming();
    check.removeIndex();
    state.ResumeTiming();
  }
  state.counters["cancel_ms"] = cancelMs;
}

void BM_SearchReplaceAll(benchmark::State& state) {
  int replaced = 0;
  double records = 0;
  EventPump events;
  for (auto _ : state) {
    state.PauseTiming();
    OpenFile f(freshCopy());
    if (!f.ok) return state.SkipWithError("open failed");
    records = double(f.apollo.queryRecCount());
    utilities::ReplaceRequest r;
    r.field = "CITY";
    r.caption = "City";
    r.exact = false;
    r.findValue = "e";
    r.caseSensitive = false;
    r.wholeField = false;
    r.replaceValue = "E";
    utilities::SearchReplace replace(f.apollo, f.ui);
    events.start();
    state.ResumeTiming();
    replaced = replace.run(r, [&](int) { events.pump(); }).replaced;
    events.finish(state);
    if (!f.ui.shown.isEmpty()) state.SkipWithError("the run told the user something");
  }
  state.counters["replaced"] = replaced;
  state.counters["records"] = records;
}

void BM_CaseConversionAll(benchmark::State& state) {
  int converted = 0;
  EventPump events;
  QStringList fields;
  for (const utilities::CaseColumn& c : utilities::kCaseColumns) fields << c.field;
  for (auto _ : state) {
    state.PauseTiming();
    OpenFile f(freshCopy());
    if (!f.ok) return state.SkipWithError("open failed");
    utilities::CaseConversion conversion(f.apollo, f.ui);
    utilities::ProgressPacer pacer;
    events.start();
    state.ResumeTiming();
    converted = conversion
                    .run(fields, utilities::CaseKind::kUpper, utilities::CaseRecords::kAll,
                         [&](int) {
                           // As the window does: events every 20 ms.
                           if (pacer.due()) events.pump();
                           return true;
                         })
                    .converted;
    events.finish(state);
    if (!f.ui.shown.isEmpty()) state.SkipWithError("the run told the user something");
  }
  state.counters["converted"] = converted;
}

#define CLEANUP_BENCH(fn, name) \
  BENCHMARK(fn)->Name(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)
CLEANUP_BENCH(BM_StateZipCheck, "state_zip_check");
CLEANUP_BENCH(BM_StateZipCancel, "state_zip_cancel");
CLEANUP_BENCH(BM_SearchReplaceAll, "search_replace_all");
CLEANUP_BENCH(BM_CaseConversionAll, "case_conversion_all");

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  benchsupport::parseBenchArgs(argc, argv, &gRecords, &gDir, &rest);
  int qargc = 1;
  QCoreApplication app(qargc, argv);
  std::fprintf(stderr, "cleanup_bench: %s\n", addressFile().toStdString().c_str());
  return benchsupport::runBenchmarks(rest);
}
