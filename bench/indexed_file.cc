/*
 * Builds or reuses a generated address table carrying the address tags, reads resident memory from
 * /proc/self/status, and splits the command line between the benchmark's own flags and Google
 * Benchmark. parseBenchArgs fills the list that runBenchmarks hands on, program name first.
 */
#include "indexed_file.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "address_gen.h"
#include "data/address_fields.h"
#include "xbase/table.h"

namespace benchsupport {

QString indexedAddressFile(const std::string& name, const std::string& dir, uint64_t records,
                           bool spellingVariants) {
  const std::string folder = dir.empty() ? "/tmp/quillpost-" + name : dir;
  QDir().mkpath(QString::fromStdString(folder));
  const std::string path =
      folder + (spellingVariants ? "/DUPV" : "/ADDR") + std::to_string(records) + ".DBF";
  // A file already at this path is returned as is, so later runs of the same size skip the
  // generation and tag build.
  if (QFileInfo::exists(QString::fromStdString(path))) return QString::fromStdString(path);
  std::fprintf(stderr, "%s: writing %llu records to %s\n", name.c_str(),
               static_cast<unsigned long long>(records), path.c_str());
  // The fixed seed 1 makes every run write the same records.
  addrgen::Generator gen(1, spellingVariants);
  if (!addrgen::writeDbf(path, gen, records)) std::abort();
  std::unique_ptr<xbase::Table> t;
  if (!xbase::Table::open(path, {}, &t)) std::abort();
  for (const data::TagDef& tag : data::addressTags()) {
    int order = 0;
    if (!t->indexTag(tag.name, tag.expression, &order)) std::abort();
  }
  t->close();
  return QString::fromStdString(path);
}

long residentKiB(const char* kind) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(kind);
  while (std::getline(in, line))
    if (line.rfind(kind, 0) == 0) return std::atol(line.c_str() + n);
  return 0;
}

void parseBenchArgs(int argc, char** argv, uint64_t* records, std::string* dir,
                    std::vector<char*>* rest, const std::function<bool(const char*)>& extra) {
  // The environment is read first, so a --records flag overrides it.
  if (const char* r = std::getenv("QP_BENCH_RECORDS")) *records = std::strtoull(r, nullptr, 10);
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--records=", 10) == 0) {
      *records = std::strtoull(argv[i] + 10, nullptr, 10);
    } else if (std::strncmp(argv[i], "--dir=", 6) == 0) {
      *dir = argv[i] + 6;
    } else if (i == 0 || !extra || !extra(argv[i])) {
      rest->push_back(argv[i]);
    }
  }
}

int runBenchmarks(std::vector<char*>& rest) {
  int argc = int(rest.size());
  benchmark::Initialize(&argc, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
