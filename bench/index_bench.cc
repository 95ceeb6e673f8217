// Benchmarks of the table engine's compound index on an address file.
//
//   index_bench [--records=N] [--input=FILE.dbf] [--dir=DIR] [--seed=S]
//               [--seeks=K] [--keys-out=FILE] [--groups-out=FILE]
//               [Google Benchmark flags]
//
// The same settings come from the environment: QP_BENCH_RECORDS (default
// 100000), QP_BENCH_INPUT, QP_BENCH_DIR (scratch folder, default a new one
// under $TMPDIR, removed at exit), QP_BENCH_SEED (default 1), QP_BENCH_SEEKS
// (default 10000).
//
// Without an input the table comes from the address generator; a DBF input
// (an address table, as gen_addresses writes it) is copied and used instead,
// never changed itself. The scratch folder gets a copy without an index and a
// copy carrying the 26 address tags, which every benchmark but the builds
// reads.
//
// Benchmarks, all in real time (the builds also report their peak resident
// memory, heap and heap + mapped files, sampled while they run):
//   index_tags    26 indexTag calls on a table without an index, then close
//   reindex       reindex() of the table carrying the 26 tags, then close
//   count_live    setQuery("!ISDEL") + queryRecCount() (deleted records shown)
//   count_jon     the same for UPPER(LNAME)="JON".and. !ISDEL (exact off)
//   count_zip60   the same for UPPER(ZIP)>="60000".and. !ISDEL
//   walk_lname    LNAME order, goTop, getText(LNAME) and skip(1) for the first
//                 1,000 records
//   seek_lname    K seeks on LNAME (upper-cased surname prefixes of records
//                 of the table, one in 50 a miss), exact off
//   zip_groups    ZIP order, setQuery("!ISDEL") with deleted records shown,
//                 goTop and skip(1) to the end counting records per first
//                 five characters of ZIP (trailing blanks of the field aside)
// The counts carry "optimized" (1 when the view came from the tags). With
// --keys-out the seek keys are written one a line (UTF-8), with --groups-out
// the ZIP groups as "prefix|count" lines, so a peer can run the same work and
// its results can be compared.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "address_gen.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;

struct Config {
  uint64_t records = 100000;
  uint64_t seed = 1;
  uint64_t seeks = 10000;
  std::string input;  // .dbf; empty = generated
  std::string dir;
  std::string keysOut;
  std::string groupsOut;
  bool ownDir = false;
};

Config& config() {
  static Config c;
  return c;
}

[[noreturn]] void die(const std::string& what, const xbase::Status& s) {
  std::fprintf(stderr, "index_bench: %s: %s\n", what.c_str(), s.toString().c_str());
  std::exit(1);
}

void check(const xbase::Status& s, const std::string& what) {
  if (!s) die(what, s);
}

// The address tags, in the order the program creates them.
struct TagSpec {
  const char* name;
  const char* expr;
};
constexpr TagSpec kTags[] = {
    {"NAME", "UPPER(LNAME-FNAME)"},
    {"LNAME", "UPPER(LNAME)+UPPER(FNAME)"},
    {"FNAME", "UPPER(FNAME)"},
    {"TITLE", "UPPER(TITLE)"},
    {"ORG", "UPPER(ORG)"},
    {"STREET", "UPPER(STREET)"},
    {"STREET2", "UPPER(STREET2)"},
    {"CITY", "UPPER(CITY+STATE)"},
    {"STATE", "UPPER(STATE)"},
    {"ZIP", "UPPER(ZIP)"},
    {"COUNTRY", "UPPER(COUNTRY)"},
    {"PHONE", "UPPER(PHONE)"},
    {"PHONE2", "UPPER(PHONE2)"},
    {"EMAIL", "UPPER(EMAIL)"},
    {"FAX", "UPPER(FAX)"},
    {"USER1", "UPPER(USER1)"},
    {"USER2", "UPPER(USER2)"},
    {"DATE", "UPPER(DATE)"},
    {"TAG", "UPPER(TAG)"},
    {"CODES", "UPPER(CODES)"},
    {"PREFIX", "UPPER(PREFIX)"},
    {"MIDDLE", "UPPER(MIDDLE)"},
    {"DELETED", "DELETED()"},
    {"STATEZIP", "UPPER(STATE-ZIP)"},
    {"ISDEL", "ISDEL"},
    {"NOTISDEL", "!ISDEL"},
};
constexpr int kTagCount = static_cast<int>(sizeof kTags / sizeof kTags[0]);

// A table and its memo and index files, by the DBF's path.
void removeTable(const std::string& dbf) {
  std::error_code ec;
  for (const char* ext : {".dbf", ".fpt", ".cdx"})
    fs::remove(fs::path(dbf).replace_extension(ext), ec);
  fs::remove(dbf + ".dirty", ec);
}

void copyTable(const std::string& from, const std::string& to, bool withIndex) {
  removeTable(to);
  std::vector<const char*> exts = {".dbf", ".fpt"};
  if (withIndex) exts.push_back(".cdx");
  for (const char* ext : exts) {
    fs::path src = fs::path(from).replace_extension(ext);
    std::error_code ec;
    if (!fs::exists(src, ec)) {
      // The memo file may be spelled in capitals next to a .DBF.
      std::string up = ext;
      for (auto& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      src = fs::path(from).replace_extension(up);
      if (!fs::exists(src, ec)) continue;
    }
    fs::copy_file(src, fs::path(to).replace_extension(ext), fs::copy_options::overwrite_existing,
                  ec);
    if (ec) die("copy " + src.string(), xbase::Status::ioError(ec.message()));
  }
}

std::unique_ptr<xbase::Table> openTable(const std::string& path, bool readOnly) {
  xbase::OpenOptions o;
  o.readOnly = readOnly;
  o.exclusive = !readOnly;
  std::unique_ptr<xbase::Table> t;
  check(xbase::Table::open(path, o, &t), "open " + path);
  return t;
}

void addAllTags(xbase::Table* t) {
  for (const TagSpec& tag : kTags) {
    int order = 0;
    check(t->indexTag(tag.name, tag.expr, &order), std::string("index tag ") + tag.name);
  }
}

// The table without an index that the builds start from.
const std::string& plainTable() {
  static const std::string path = [] {
    std::string p = config().dir + "/plain.dbf";
    if (!config().input.empty()) {
      copyTable(config().input, p, false);
      // A copied header may still announce the structural index left behind
      // (table flags, byte 28, bit 0): the copy has none.
      std::FILE* f = std::fopen(p.c_str(), "r+b");
      if (!f) die(p, xbase::Status::ioError("cannot open the copy"));
      int flags = std::fseek(f, 28, SEEK_SET) == 0 ? std::fgetc(f) : EOF;
      if (flags != EOF && (flags & 1)) {
        std::fseek(f, 28, SEEK_SET);
        std::fputc(flags & ~1, f);
      }
      std::fclose(f);
    } else {
      std::fprintf(stderr, "index_bench: writing %llu records to %s\n",
                   static_cast<unsigned long long>(config().records), p.c_str());
      check(addrgen::writeDbf(p, addrgen::Generator(config().seed), config().records),
            "write " + p);
    }
    return p;
  }();
  return path;
}

// The table carrying the 26 tags.
const std::string& indexedTable() {
  static const std::string path = [] {
    std::string p = config().dir + "/indexed.dbf";
    copyTable(plainTable(), p, false);
    std::fprintf(stderr, "index_bench: building the %d tags of %s\n", kTagCount, p.c_str());
    std::unique_ptr<xbase::Table> t = openTable(p, false);
    addAllTags(t.get());
    check(t->close(), "close " + p);
    return p;
  }();
  return path;
}

std::unique_ptr<xbase::Table> openIndexed() {
  std::unique_ptr<xbase::Table> t = openTable(indexedTable(), true);
  if (t->orderCount() != kTagCount)
    die(indexedTable(), xbase::Status::corrupt("expected " + std::to_string(kTagCount) +
                                               " tags, found " + std::to_string(t->orderCount())));
  t->setShowDeleted(true);
  // One untimed pass faults the table's mapping in, as for a table in use.
  check(t->setQuery("!ISDEL .and. !EMPTY(ZIP)"), "warm-up query");
  benchmark::DoNotOptimize(t->queryRecCount());
  check(t->setQuery(""), "clear the query");
  return t;
}

int orderOf(xbase::Table* t, const char* tag) {
  int n = t->tagArea(tag);
  if (n == 0) die(tag, xbase::Status::notFound("no such tag"));
  return n;
}

// Resident memory of this process now: anonymous (heap), file-backed (mapped
// table and index pages) and the peak.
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

// The largest resident heap and mapped-file memory while a build runs,
// sampled every 5 ms by a thread of its own (VmHWM alone cannot tell the
// mapped table pages, shared with the page cache, from the heap).
class PeakSampler {
 public:
  PeakSampler() {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      sample();
    });
  }
  ~PeakSampler() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // At the largest total, and the largest heap on its own.
  double totalMiB() const { return (anonKb_ + fileKb_) / 1024.0; }
  double anonMaxMiB() const { return anonMaxKb_ / 1024.0; }

 private:
  void sample() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    unsigned long anon = 0, file = 0;
    while (std::fgets(line, sizeof line, f)) {
      (void)std::sscanf(line, "RssAnon: %lu", &anon);
      (void)std::sscanf(line, "RssFile: %lu", &file);
    }
    std::fclose(f);
    if (anon + file > anonKb_ + fileKb_) {
      anonKb_ = anon;
      fileKb_ = file;
    }
    anonMaxKb_ = std::max(anonMaxKb_, anon);
  }
  unsigned long anonKb_ = 0, fileKb_ = 0, anonMaxKb_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once the rest is ready
};

void addPeakCounters(benchmark::State& state, PeakSampler& peak) {
  peak.stop();
  state.counters["peak_total_MiB"] = peak.totalMiB();
  state.counters["peak_anon_MiB"] = peak.anonMaxMiB();
}

double fileMB(const std::string& dbf, const char* ext) {
  std::error_code ec;
  auto n = fs::file_size(fs::path(dbf).replace_extension(ext), ec);
  return ec ? 0.0 : static_cast<double>(n) / 1e6;
}

// --- Building the tags

void BM_IndexTags(benchmark::State& state) {
  const std::string path = config().dir + "/build.dbf";
  uint32_t records = 0;
  PeakSampler peak;
  for (auto _ : state) {
    state.PauseTiming();
    copyTable(plainTable(), path, false);
    std::unique_ptr<xbase::Table> t = openTable(path, false);
    records = t->recordCount();
    state.ResumeTiming();
    addAllTags(t.get());
    check(t->close(), "close " + path);
  }
  addPeakCounters(state, peak);
  state.counters["tags"] = kTagCount;
  state.counters["cdx_MB"] = fileMB(path, ".cdx");
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  addMemoryCounters(state);
  removeTable(path);
}

void BM_Reindex(benchmark::State& state) {
  const std::string path = config().dir + "/rebuild.dbf";
  uint32_t records = 0;
  copyTable(indexedTable(), path, true);  // builds the indexed table before the sampling
  PeakSampler peak;
  for (auto _ : state) {
    state.PauseTiming();
    copyTable(indexedTable(), path, true);
    std::unique_ptr<xbase::Table> t = openTable(path, false);
    records = t->recordCount();
    if (t->orderCount() != kTagCount) die(path, xbase::Status::corrupt("tags missing"));
    state.ResumeTiming();
    check(t->reindex(), "reindex " + path);
    check(t->close(), "close " + path);
  }
  addPeakCounters(state, peak);
  state.counters["tags"] = kTagCount;
  state.counters["cdx_MB"] = fileMB(path, ".cdx");
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  addMemoryCounters(state);
  removeTable(path);
}

// --- Counts

void countQuery(benchmark::State& state, const char* query) {
  std::unique_ptr<xbase::Table> t = openIndexed();
  t->setExact(false);
  uint32_t count = 0;
  bool optimized = false;
  for (auto _ : state) {
    check(t->setQuery(query), std::string("query ") + query);
    count = t->queryRecCount();
    optimized = t->queryOptimized();
    benchmark::DoNotOptimize(count);
  }
  state.counters["count"] = count;
  state.counters["optimized"] = optimized ? 1 : 0;
  addMemoryCounters(state);
}

void BM_CountLive(benchmark::State& state) {
  countQuery(state, "!ISDEL");
}
void BM_CountJon(benchmark::State& state) {
  countQuery(state, "UPPER(LNAME)=\"JON\".and. !ISDEL");
}
void BM_CountZip60(benchmark::State& state) {
  countQuery(state, "UPPER(ZIP)>=\"60000\".and. !ISDEL");
}

// --- Ordered reads

void BM_WalkLname(benchmark::State& state) {
  std::unique_ptr<xbase::Table> t = openIndexed();
  const int lname = t->fieldIndex("LNAME");
  check(t->setOrder(orderOf(t.get(), "LNAME")), "set order LNAME");
  std::string text;
  uint64_t n = 0, bytes = 0;
  for (auto _ : state) {
    n = bytes = 0;
    check(t->goTop(), "goTop");
    while (!t->eof()) {
      check(t->getText(lname, &text), "getText");
      bytes += text.size();
      if (++n == 1000) break;
      check(t->skip(1), "skip");
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["count"] = static_cast<double>(n);
  addMemoryCounters(state);
}

// A deterministic 64-bit mix (splitmix64).
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

bool isAsciiName(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c >= 0x80 || c < 0x20) return false;
  return true;
}

// Surname prefixes of records picked at random, upper-cased, 3 characters
// to the whole name; one key in 50 gets letters no surname has and misses.
// Only plain ASCII surnames are taken, whose upper case every peer agrees on.
std::vector<std::string> seekKeys(xbase::Table* t) {
  std::vector<std::string> keys;
  const int lname = t->fieldIndex("LNAME");
  const uint32_t count = t->recordCount();
  if (count == 0) return keys;
  t->setShowDeleted(true);
  check(t->setOrder(0), "record order");
  std::string name;
  uint64_t k = config().seed * 0x100000001b3ull;
  while (keys.size() < config().seeks) {
    uint64_t h = mix(k++);
    check(t->go(static_cast<uint32_t>(h % count) + 1), "go");
    check(t->getText(lname, &name, true), "getText");
    if (!isAsciiName(name)) continue;
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t shortest = std::min<size_t>(3, name.size());
    size_t len = shortest + (h >> 32) % (name.size() - shortest + 1);
    std::string key = name.substr(0, len);
    if (keys.size() % 50 == 49) key = name + "QXJ";
    keys.push_back(std::move(key));
  }
  return keys;
}

void BM_SeekLname(benchmark::State& state) {
  std::unique_ptr<xbase::Table> t = openIndexed();
  const std::vector<std::string> keys = seekKeys(t.get());
  if (!config().keysOut.empty()) {
    std::FILE* f = std::fopen(config().keysOut.c_str(), "wb");
    if (!f) die(config().keysOut, xbase::Status::ioError("cannot write the file"));
    for (const auto& key : keys) std::fprintf(f, "%s\n", key.c_str());
    std::fclose(f);
  }
  t->setExact(false);
  t->setSoftSeek(false);
  check(t->setOrder(orderOf(t.get(), "LNAME")), "set order LNAME");
  uint64_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const auto& key : keys) {
      check(t->seek(key), "seek " + key);
      found += t->found();
    }
  }
  state.counters["seeks"] = static_cast<double>(keys.size());
  state.counters["found"] = static_cast<double>(found);
  // Seconds per seek (shown as us, ns).
  state.counters["per_seek"] = benchmark::Counter(
      static_cast<double>(keys.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  addMemoryCounters(state);
}

// The first n characters of UTF-8 text.
std::string_view firstChars(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

void BM_ZipGroups(benchmark::State& state) {
  std::unique_ptr<xbase::Table> t = openIndexed();
  const int zip = t->fieldIndex("ZIP");
  const int zipOrder = orderOf(t.get(), "ZIP");
  std::string text;
  std::vector<std::pair<std::string, uint32_t>> groups;
  uint64_t total = 0;
  bool optimized = false;
  for (auto _ : state) {
    groups.clear();
    total = 0;
    check(t->setOrder(zipOrder), "set order ZIP");
    t->setShowDeleted(true);
    check(t->setQuery("!ISDEL"), "query !ISDEL");
    optimized = t->queryOptimized();
    check(t->goTop(), "goTop");
    while (!t->eof()) {
      // The value without the field's padding, as a table of variable-width
      // text has it, then its first five characters.
      check(t->getText(zip, &text, true), "getText");
      std::string_view p = firstChars(text, 5);
      if (groups.empty() || groups.back().first != p) groups.emplace_back(p, 0);
      ++groups.back().second;
      ++total;
      check(t->skip(1), "skip");
    }
    benchmark::DoNotOptimize(groups.data());
  }
  if (!config().groupsOut.empty()) {
    std::FILE* f = std::fopen(config().groupsOut.c_str(), "wb");
    if (!f) die(config().groupsOut, xbase::Status::ioError("cannot write the file"));
    for (const auto& [prefix, n] : groups) std::fprintf(f, "%s|%u\n", prefix.c_str(), n);
    std::fclose(f);
  }
  state.counters["groups"] = static_cast<double>(groups.size());
  state.counters["count"] = static_cast<double>(total);
  state.counters["optimized"] = optimized ? 1 : 0;
  addMemoryCounters(state);
}

// Takes our own --name=value flags out of argv (and the environment's
// QP_BENCH_* settings) before Google Benchmark sees the rest.
void readSettings(int* argc, char** argv) {
  Config& c = config();
  auto number = [](const char* what, const char* v) {
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 10);
    if (!*v || *end) {
      std::fprintf(stderr, "index_bench: %s must be a number, not \"%s\"\n", what, v);
      std::exit(2);
    }
    return static_cast<uint64_t>(n);
  };
  if (const char* v = std::getenv("QP_BENCH_RECORDS")) c.records = number("QP_BENCH_RECORDS", v);
  if (const char* v = std::getenv("QP_BENCH_SEED")) c.seed = number("QP_BENCH_SEED", v);
  if (const char* v = std::getenv("QP_BENCH_SEEKS")) c.seeks = number("QP_BENCH_SEEKS", v);
  if (const char* v = std::getenv("QP_BENCH_INPUT")) c.input = v;
  if (const char* v = std::getenv("QP_BENCH_DIR")) c.dir = v;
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
    else if (const char* v3 = value("--seeks="))
      c.seeks = number("--seeks", v3);
    else if (const char* v4 = value("--input="))
      c.input = v4;
    else if (const char* v5 = value("--dir="))
      c.dir = v5;
    else if (const char* v6 = value("--keys-out="))
      c.keysOut = v6;
    else if (const char* v7 = value("--groups-out="))
      c.groupsOut = v7;
    else
      argv[out++] = argv[i];
  }
  *argc = out;
  argv[out] = nullptr;
  if (!c.input.empty() && !fs::exists(c.input)) {
    std::fprintf(stderr, "index_bench: input %s does not exist\n", c.input.c_str());
    std::exit(2);
  }
  if (c.dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    c.dir =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/quillpost-ibench-" + std::to_string(getpid());
    c.ownDir = true;
  }
  std::error_code ec;
  fs::create_directories(c.dir, ec);
  if (ec) {
    std::fprintf(stderr, "index_bench: cannot create %s: %s\n", c.dir.c_str(),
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
  // One build per iteration is long enough to time; repetitions give spread.
  benchmark::RegisterBenchmark("index_tags", BM_IndexTags)
      ->UseRealTime()
      ->Unit(kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("reindex", BM_Reindex)
      ->UseRealTime()
      ->Unit(kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("count_live", BM_CountLive)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("count_jon", BM_CountJon)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("count_zip60", BM_CountZip60)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("walk_lname", BM_WalkLname)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("seek_lname", BM_SeekLname)->UseRealTime()->Unit(kMillisecond);
  benchmark::RegisterBenchmark("zip_groups", BM_ZipGroups)->UseRealTime()->Unit(kMillisecond);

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
