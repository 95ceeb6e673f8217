// The duplicate check on a large address file: each kind of check timed as
// the window runs it (the walk, the temporary index of candidates), the
// longest the window would wait between two chances to repaint and answer
// Cancel, and, on the generator's planted spelling variants, how many of
// them each check finds and how many of its pairs are two different people.
//
//   utilities_bench [--records=N] [--dir=DIR] [--rounds=R] [--kind=NAME]
//                   (QP_BENCH_RECORDS, default 200000; 3 rounds; every kind)
//
// The file is the generator's records (seed 1) with spelling variants
// planted (gen_addresses N --variants) and the 26 address tags, made once
// into DIR (default /tmp/quillpost-utilities-bench) as DUPV<N>.DBF.
// ./bench/peers_dupcheck.sh runs this beside SQLite on the same records.
//
// One line per kind, tab-separated, for the script to read:
//   kind  median_ms  min_ms  found  listed  max_gap_ms  pairs  same_person  planted
//   planted_found  namesakes  grid_ms
// where namesakes are pairs of different people with the same last and first
// name (capitals aside): what the plain name check lists too.
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "address_gen.h"
#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "indexed_file.h"
#include "platform/scripted_ui.h"
#include "recordviews/record_table_model.h"
#include "utilities/duplicate_check.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Kind {
  const char* name;
  utilities::DupKind kind;
  int streetChars;
};

struct Run {
  double ms = 0;
  double maxGapMs = 0;  // longest time without a progress call, the tail included
  double gridMs = 0;    // the grid's model made on the candidates and its first row read
  utilities::DuplicateCheck::Outcome out;
  std::vector<uint32_t> pairs;
};

Run runOnce(const std::string& path, const Kind& k) {
  data::EngineSettings settings;
  data::RecordCursor cursor(&settings);
  data::Apollo engine(&cursor);
  platform::ScriptedUi ui;
  QString tagId = "VIP";
  data::configureAddressCursor(cursor, &tagId);
  if (!cursor.openPath(QString::fromStdString(path))) std::abort();
  // As the main window hands the file over: deleted records hidden, the
  // view its live records.
  engine.setDeleted(true);
  if (!engine.query("!ISDEL")) std::abort();
  (void)engine.queryRecCount();
  const QString index = QFileInfo(QString::fromStdString(path)).absolutePath() + "/_chkdup.idx";
  Run run;
  utilities::DuplicateCheck check(engine, ui, index);
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  run.out = check.run(k.kind, k.streetChars, [&](int, int) {
    const Clock::time_point now = Clock::now();
    run.maxGapMs =
        std::max(run.maxGapMs, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    return true;
  });
  run.ms = msSince(start);
  run.maxGapMs = std::max(run.maxGapMs, msSince(last));
  run.pairs = check.pairs();
  const Clock::time_point grid = Clock::now();
  {
    recordviews::RecordTableModel model(cursor);
    if (model.rowCount() != run.out.candidates || model.text(0, 1).isNull()) std::abort();
  }
  run.gridMs = msSince(grid);
  if (run.out.failed || !ui.shown.isEmpty()) std::abort();
  return run;
}

// The names of record i in the file's code page, for comparing codes.
std::string latin(const std::string& utf8) {
  std::string bytes;
  (void)xbase::CodePage::windows1252().encode(utf8, &bytes);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t records = 200000;
  int rounds = 3;
  std::string dir = "/tmp/quillpost-utilities-bench", only;
  if (const char* r = std::getenv("QP_BENCH_RECORDS")) records = std::strtoull(r, nullptr, 10);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--records=", 10) == 0)
      records = std::strtoull(argv[i] + 10, nullptr, 10);
    else if (std::strncmp(argv[i], "--dir=", 6) == 0)
      dir = argv[i] + 6;
    else if (std::strncmp(argv[i], "--kind=", 7) == 0)
      only = argv[i] + 7;
    else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
      rounds = std::max(1, std::atoi(argv[i] + 9));
    else {
      std::fprintf(stderr,
                   "usage: utilities_bench [--records=N] [--dir=DIR] [--rounds=R] [--kind=NAME]\n");
      return 2;
    }
  }
  const std::string path =
      benchsupport::indexedAddressFile("utilities_bench", dir, records, true).toStdString();

  // The planted variants whose both records are live, and each record's
  // person, from the generator.
  const addrgen::Generator gen(1, true);
  std::vector<uint64_t> personOf(records);
  std::vector<char> live(records);
  std::vector<std::pair<uint64_t, uint64_t>> planted;
  const xbase::CodePage& cp = xbase::CodePage::windows1252();
  std::vector<std::string> sound(records), name(records), initial(records);
  addrgen::Record rec;
  for (uint64_t i = 0; i < records; ++i) {
    gen.generate(i, &rec);
    personOf[i] = gen.personOf(i);
    live[i] = !rec.deleted();
    name[i] = latin(rec[addrgen::kLname]) + "/" + latin(rec[addrgen::kFname]);
    for (char& ch : name[i]) ch = char(cp.upper(uint8_t(ch)));
    initial[i] = name[i].substr(0, name[i].find('/') + 2);
    sound[i] = utilities::soundexCode(latin(rec[addrgen::kLname]), cp) + "/" +
               utilities::soundexCode(latin(rec[addrgen::kFname]), cp);
  }
  for (uint64_t i = 0; i < records; ++i) {
    uint64_t original;
    if (gen.isSpellingVariant(i, &original) && live[i] && live[original])
      planted.emplace_back(original, i);
  }

  const Kind kinds[] = {{"last_first", utilities::DupKind::kLastFirst, 30},
                        {"last_initial", utilities::DupKind::kLastInitial, 30},
                        {"street_10", utilities::DupKind::kStreet, 10},
                        {"street_30", utilities::DupKind::kStreet, 30},
                        {"sounds_alike", utilities::DupKind::kSoundsAlike, 30}};
  for (const Kind& k : kinds) {
    if (!only.empty() && only != k.name) continue;
    std::vector<double> times;
    Run run;
    for (int r = 0; r < rounds; ++r) {
      run = runOnce(path, k);
      times.push_back(run.ms);
    }
    std::sort(times.begin(), times.end());
    // Pairs of the same person: repeats and variants of one record.
    uint64_t same = 0, namesakes = 0;
    for (size_t p = 0; p + 1 < run.pairs.size(); p += 2) {
      const uint32_t a = run.pairs[p] - 1, b = run.pairs[p + 1] - 1;
      if (personOf[a] == personOf[b])
        ++same;
      else if (name[a] == name[b])
        ++namesakes;
    }
    // A planted variant is found when both records are listed in one group;
    // the name checks' groups are equal names, the sounds-alike's equal codes.
    std::set<uint32_t> listed(run.pairs.begin(), run.pairs.end());
    uint64_t plantedFound = 0;
    for (const auto& [a, b] : planted) {
      if (!listed.count(uint32_t(a + 1)) || !listed.count(uint32_t(b + 1))) continue;
      // Listed as a pair of their own, not each beside a namesake.
      const std::vector<std::string>& key = k.kind == utilities::DupKind::kSoundsAlike   ? sound
                                            : k.kind == utilities::DupKind::kLastInitial ? initial
                                                                                         : name;
      if (k.kind == utilities::DupKind::kStreet || key[a] != key[b]) continue;
      ++plantedFound;
    }
    std::printf("%s\t%.1f\t%.1f\t%d\t%d\t%.2f\t%zu\t%llu\t%zu\t%llu\t%llu\t%.1f\n", k.name,
                times[times.size() / 2], times.front(), run.out.found, run.out.candidates,
                run.maxGapMs, run.pairs.size() / 2, static_cast<unsigned long long>(same),
                planted.size(), static_cast<unsigned long long>(plantedFound),
                static_cast<unsigned long long>(namesakes), run.gridMs);
    std::fflush(stdout);
  }
  return 0;
}
