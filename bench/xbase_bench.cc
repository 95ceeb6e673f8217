// Benchmarks of the table engine on an address file.
//
//   xbase_bench [--records=N] [--input=FILE.dbf|FILE.csv] [--dir=DIR] [--seed=S]
//               [--query=FILTER] [Google Benchmark flags]
//
// The same settings come from the environment: QP_BENCH_RECORDS (default
// 100000), QP_BENCH_INPUT, QP_BENCH_DIR (scratch folder, default a new one
// under $TMPDIR, removed at exit), QP_BENCH_SEED (default 1), QP_BENCH_QUERY
// (an extra filter timed as scan_query).
//
// Without an input the records come from the address generator. A CSV input
// (22 values, Windows-1252, as gen_addresses writes) supplies the records to
// append, without memos. A DBF input supplies the records to append (memos
// included) and is itself the table the scans read; its whole length is used
// whatever the record count says.
//
// Benchmarks, all in real time and reporting records/s (and resident memory
// at the end: anonymous, file-backed, i.e. mapped table pages, and peak):
//   append     create a table, append + post every record (memos too), close
//   import_csv (CSV input only) the same, with reading and splitting the CSV
//              and decoding it from Windows-1252 timed too
//   scan_live  setQuery("!ISDEL") + queryRecCount() with deleted records shown
//   first_scan open the table, then as scan_live once, then close
//   scan_codes setQuery("\"C\"$UPPER(CODES).and. !ISDEL") + queryRecCount()
//   scan_query (with a filter given) the same for that filter
//   walk       goTop, then skip(1) to the end
//   memo_read  walk every record and getMemo on MEMO
#include <benchmark/benchmark.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "address_gen.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;
using addrgen::Record;

struct Config {
  uint64_t records = 100000;
  uint64_t seed = 1;
  std::string input;  // .dbf or .csv; empty = generated
  std::string dir;
  std::string query;  // an extra filter to time as scan_query
  bool ownDir = false;
};

Config& config() {
  static Config c;
  return c;
}

[[noreturn]] void die(const std::string& what, const xbase::Status& s) {
  std::fprintf(stderr, "xbase_bench: %s: %s\n", what.c_str(), s.toString().c_str());
  std::exit(1);
}

bool endsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

bool inputIsDbf() {
  return endsWithNoCase(config().input, ".dbf");
}

// --- Where the records to append come from.

class Source {
 public:
  virtual ~Source() = default;
  // Back to the first record.
  virtual void reset() = 0;
  // The next record; false at the end.
  virtual bool next(Record* r) = 0;
};

class GeneratedSource final : public Source {
 public:
  GeneratedSource(uint64_t seed, uint64_t n) : gen_(seed), n_(n) {}
  void reset() override { i_ = 0; }
  bool next(Record* r) override {
    if (i_ >= n_) return false;
    gen_.generate(i_++, r);
    return true;
  }

 private:
  addrgen::Generator gen_;
  uint64_t n_;
  uint64_t i_ = 0;
};

class CsvSource final : public Source {
 public:
  explicit CsvSource(std::string path) : path_(std::move(path)) { reset(); }
  ~CsvSource() override {
    if (f_) std::fclose(f_);
  }
  void reset() override {
    if (f_) std::fclose(f_);
    f_ = std::fopen(path_.c_str(), "rb");
    if (!f_) die("open " + path_, xbase::Status::ioError("cannot read the file"));
    buf_.clear();
    pos_ = 0;
    eof_ = false;
  }
  bool next(Record* r) override {
    std::string_view line;
    if (!nextLine(&line)) return false;
    int count = 0;
    addrgen::splitCsvLine(line, &values_, &count);
    const xbase::CodePage& cp = xbase::CodePage::windows1252();
    for (int f = 0; f < addrgen::kCsvFieldCount; ++f) cp.decode(values_[f], &r->values[f]);
    r->values[addrgen::kMemo].clear();
    return true;
  }

 private:
  bool nextLine(std::string_view* line) {
    for (;;) {
      size_t nl = buf_.find('\n', pos_);
      if (nl != std::string::npos || (eof_ && pos_ < buf_.size())) {
        size_t end = nl == std::string::npos ? buf_.size() : nl;
        size_t e = end;
        if (e > pos_ && buf_[e - 1] == '\r') --e;
        *line = std::string_view(buf_).substr(pos_, e - pos_);
        pos_ = nl == std::string::npos ? buf_.size() : nl + 1;
        if (line->empty()) continue;  // blank lines carry no record
        return true;
      }
      if (eof_) return false;
      buf_.erase(0, pos_);
      pos_ = 0;
      size_t old = buf_.size();
      buf_.resize(old + (1u << 20));
      size_t got = std::fread(buf_.data() + old, 1, 1u << 20, f_);
      buf_.resize(old + got);
      if (got == 0) eof_ = true;
    }
  }

  std::string path_;
  std::FILE* f_ = nullptr;
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
  std::array<std::string, addrgen::kCsvFieldCount> values_;
};

class DbfSource final : public Source {
 public:
  explicit DbfSource(const std::string& path) {
    xbase::OpenOptions o;
    o.readOnly = true;
    o.exclusive = false;
    xbase::Status s = xbase::Table::open(path, o, &table_);
    if (!s) die("open " + path, s);
    map_ = addrgen::mapFields(*table_);
  }
  void reset() override {
    table_->setShowDeleted(true);
    (void)table_->goTop();
  }
  bool next(Record* r) override {
    if (table_->eof()) return false;
    for (int f = 0; f < addrgen::kFieldCount; ++f) {
      std::string& v = r->values[f];
      int idx = map_.index[f];
      if (idx < 0) {
        v.clear();
      } else if (f == addrgen::kMemo) {
        xbase::Status s = table_->getMemo(idx, &v);
        if (!s) die("read a memo", s);
      } else {
        (void)table_->getText(idx, &v, true);
      }
    }
    if (r->values[addrgen::kIsdel] != "T") r->values[addrgen::kIsdel] = "F";
    (void)table_->skip(1);
    return true;
  }

 private:
  std::unique_ptr<xbase::Table> table_;
  addrgen::FieldMap map_;
};

std::unique_ptr<Source> makeSource() {
  const Config& c = config();
  if (c.input.empty()) return std::make_unique<GeneratedSource>(c.seed, c.records);
  if (inputIsDbf()) return std::make_unique<DbfSource>(c.input);
  return std::make_unique<CsvSource>(c.input);
}

void removeTable(const std::string& dbf) {
  std::error_code ec;
  fs::remove(dbf, ec);
  fs::remove(fs::path(dbf).replace_extension(".fpt"), ec);
}

// Appends every record of source to a new table at path. With pauseSource,
// only the engine is timed: the records are produced in batches while the
// clock is paused; otherwise producing them counts too.
uint64_t appendAll(Source* source, const std::string& path, benchmark::State* state,
                   bool pauseSource = true) {
  constexpr size_t kBatch = 4096;
  std::vector<Record> batch(kBatch);
  auto fill = [&] {
    size_t n = 0;
    while (n < kBatch && source->next(&batch[n])) ++n;
    return n;
  };
  source->reset();
  size_t n = fill();
  if (state) state->ResumeTiming();

  xbase::Status s = addrgen::createAddressTable(path);
  if (!s) die("create " + path, s);
  std::unique_ptr<xbase::Table> table;
  s = xbase::Table::open(path, {}, &table);
  if (!s) die("open " + path, s);
  addrgen::FieldMap map = addrgen::mapFields(*table);
  uint64_t total = 0;
  while (n > 0) {
    for (size_t k = 0; k < n; ++k) {
      s = addrgen::appendRecord(table.get(), map, batch[k]);
      if (!s) die("append to " + path, s);
    }
    total += n;
    if (state && pauseSource) state->PauseTiming();
    n = fill();
    if (state && pauseSource) state->ResumeTiming();
  }
  s = table->close();
  if (!s) die("close " + path, s);
  if (state) state->PauseTiming();
  return total;
}

// The table the scans read: the DBF input, or one made from the records.
const std::string& scanTable() {
  static const std::string path = [] {
    if (inputIsDbf()) return config().input;
    std::string p = config().dir + "/scan.dbf";
    auto source = makeSource();
    std::fprintf(stderr, "xbase_bench: writing the table to scan, %s\n", p.c_str());
    appendAll(source.get(), p, nullptr);
    return p;
  }();
  return path;
}

std::unique_ptr<xbase::Table> openForScan() {
  xbase::OpenOptions o;
  o.readOnly = true;
  o.exclusive = false;
  std::unique_ptr<xbase::Table> t;
  xbase::Status s = xbase::Table::open(scanTable(), o, &t);
  if (!s) die("open " + scanTable(), s);
  // One untimed pass faults the whole mapping in, so the timed passes see a
  // table that is open and in use (first_scan measures the other case).
  t->setShowDeleted(false);
  benchmark::DoNotOptimize(t->queryRecCount());
  t->setShowDeleted(true);
  return t;
}

// Resident memory of this process now, from /proc/self/status: anonymous
// (heap) and file-backed (mapped table pages) separately, and the peak.
void addMemoryCounters(benchmark::State& state) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long kb = 0;
    if (std::sscanf(line, "RssAnon: %lu", &kb) == 1) state.counters["rss_anon_MiB"] = kb / 1024.0;
    if (std::sscanf(line, "RssFile: %lu", &kb) == 1) state.counters["rss_file_MiB"] = kb / 1024.0;
    if (std::sscanf(line, "VmHWM: %lu", &kb) == 1) state.counters["rss_peak_MiB"] = kb / 1024.0;
  }
  std::fclose(f);
}

void setRate(benchmark::State& state, uint64_t records) {
  state.SetItemsProcessed(static_cast<int64_t>(records) * static_cast<int64_t>(state.iterations()));
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void appendBenchmark(benchmark::State& state, bool pauseSource) {
  auto source = makeSource();
  std::string path = config().dir + "/append.dbf";
  uint64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    removeTable(path);
    n = appendAll(source.get(), path, &state, pauseSource);
    state.ResumeTiming();
  }
  addMemoryCounters(state);
  std::error_code ec;
  state.counters["dbf_MB"] = static_cast<double>(fs::file_size(path, ec)) / 1e6;
  state.counters["fpt_MB"] =
      static_cast<double>(fs::file_size(fs::path(path).replace_extension(".fpt"), ec)) / 1e6;
  removeTable(path);
  setRate(state, n);
}

void BM_Append(benchmark::State& state) {
  appendBenchmark(state, true);
}
// Reading, splitting and decoding the CSV counts too: what an import costs.
void BM_ImportCsv(benchmark::State& state) {
  appendBenchmark(state, false);
}

void scanCount(benchmark::State& state, const char* query) {
  auto t = openForScan();
  uint32_t count = 0;
  for (auto _ : state) {
    xbase::Status s = t->setQuery(query);
    if (!s) die(std::string("query ") + query, s);
    count = t->queryRecCount();
    benchmark::DoNotOptimize(count);
  }
  state.counters["count"] = count;
  addMemoryCounters(state);
  setRate(state, t->recordCount());
}

void BM_ScanLive(benchmark::State& state) {
  scanCount(state, "!ISDEL");
}

// Open the table, count !ISDEL once, close: the first query on a table just
// opened, whose mapping starts empty (the file itself is in the page cache).
void BM_FirstScan(benchmark::State& state) {
  const std::string& path = scanTable();
  uint32_t count = 0, records = 0;
  for (auto _ : state) {
    xbase::OpenOptions o;
    o.readOnly = true;
    o.exclusive = false;
    std::unique_ptr<xbase::Table> t;
    xbase::Status s = xbase::Table::open(path, o, &t);
    if (!s) die("open " + path, s);
    t->setShowDeleted(true);
    s = t->setQuery("!ISDEL");
    if (!s) die("query !ISDEL", s);
    count = t->queryRecCount();
    records = t->recordCount();
    benchmark::DoNotOptimize(count);
  }
  state.counters["count"] = count;
  setRate(state, records);
}
void BM_ScanCodes(benchmark::State& state) {
  scanCount(state, "\"C\"$UPPER(CODES).and. !ISDEL");
}
// Any filter, from QP_BENCH_QUERY or --query=, to try one out.
void BM_ScanQuery(benchmark::State& state) {
  scanCount(state, config().query.c_str());
}

void BM_Walk(benchmark::State& state) {
  auto t = openForScan();
  uint64_t n = 0;
  for (auto _ : state) {
    n = 0;
    xbase::Status s = t->goTop();
    if (!s) die("goTop", s);
    while (!t->eof()) {
      ++n;
      s = t->skip(1);
      if (!s) die("skip", s);
    }
  }
  state.counters["count"] = static_cast<double>(n);
  addMemoryCounters(state);
  setRate(state, t->recordCount());
}

void BM_MemoRead(benchmark::State& state) {
  auto t = openForScan();
  int memo = t->fieldIndex("MEMO");
  if (memo < 0) die("memo_read", xbase::Status::notFound("the table has no MEMO field"));
  std::string text;
  uint64_t bytes = 0, withMemo = 0;
  for (auto _ : state) {
    bytes = withMemo = 0;
    xbase::Status s = t->goTop();
    if (!s) die("goTop", s);
    while (!t->eof()) {
      s = t->getMemo(memo, &text);
      if (!s) die("getMemo", s);
      bytes += text.size();
      withMemo += !text.empty();
      s = t->skip(1);
      if (!s) die("skip", s);
    }
  }
  state.counters["memos"] = static_cast<double>(withMemo);
  state.counters["memo_MB"] = static_cast<double>(bytes) / 1e6;
  addMemoryCounters(state);
  setRate(state, t->recordCount());
}

// Takes our own --name=value flags out of argv (and the environment's
// QP_BENCH_* settings) before Google Benchmark sees the rest.
void readSettings(int* argc, char** argv) {
  Config& c = config();
  auto number = [](const char* what, const char* v) {
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 10);
    if (!*v || *end) {
      std::fprintf(stderr, "xbase_bench: %s must be a number, not \"%s\"\n", what, v);
      std::exit(2);
    }
    return static_cast<uint64_t>(n);
  };
  if (const char* v = std::getenv("QP_BENCH_RECORDS")) c.records = number("QP_BENCH_RECORDS", v);
  if (const char* v = std::getenv("QP_BENCH_SEED")) c.seed = number("QP_BENCH_SEED", v);
  if (const char* v = std::getenv("QP_BENCH_INPUT")) c.input = v;
  if (const char* v = std::getenv("QP_BENCH_DIR")) c.dir = v;
  if (const char* v = std::getenv("QP_BENCH_QUERY")) c.query = v;
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      size_t n = std::strlen(flag);
      return a.compare(0, n, flag) == 0 ? argv[i] + n : nullptr;
    };
    if (const char* v = value("--records="))
      c.records = number("--records", v);
    else if (const char* v2 = value("--seed="))
      c.seed = number("--seed", v2);
    else if (const char* v3 = value("--input="))
      c.input = v3;
    else if (const char* v4 = value("--dir="))
      c.dir = v4;
    else if (const char* v5 = value("--query="))
      c.query = v5;
    else
      argv[out++] = argv[i];
  }
  *argc = out;
  argv[out] = nullptr;
  if (!c.input.empty() && !fs::exists(c.input)) {
    std::fprintf(stderr, "xbase_bench: input %s does not exist\n", c.input.c_str());
    std::exit(2);
  }
  if (c.dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    c.dir =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/quillpost-bench-" + std::to_string(getpid());
    c.ownDir = true;
  }
  std::error_code ec;
  fs::create_directories(c.dir, ec);
  if (ec) {
    std::fprintf(stderr, "xbase_bench: cannot create %s: %s\n", c.dir.c_str(),
                 ec.message().c_str());
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  readSettings(&argc, argv);
  const Config& c = config();
  benchmark::AddCustomContext("records",
                              c.input.empty() ? std::to_string(c.records) : "from input");
  benchmark::AddCustomContext(
      "input", c.input.empty() ? "generated, seed " + std::to_string(c.seed) : c.input);

  using benchmark::kMillisecond;
  // One append per iteration is long enough to time; repetitions give spread.
  benchmark::RegisterBenchmark("append", BM_Append)
      ->UseRealTime()
      ->Unit(kMillisecond)
      ->Iterations(1);
  if (!c.input.empty() && !inputIsDbf())
    benchmark::RegisterBenchmark("import_csv", BM_ImportCsv)
        ->UseRealTime()
        ->Unit(kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("scan_live", BM_ScanLive)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("first_scan", BM_FirstScan)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("scan_codes", BM_ScanCodes)->UseRealTime()->Unit(kMillisecond);
  if (!c.query.empty())
    benchmark::RegisterBenchmark("scan_query", BM_ScanQuery)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("walk", BM_Walk)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("memo_read", BM_MemoRead)->UseRealTime()->Unit(kMillisecond);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (c.ownDir) {
    std::error_code ec;
    fs::remove_all(c.dir, ec);
  }
  return 0;
}
