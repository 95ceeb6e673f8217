// The import's readers on hostile text files, at growing sizes, with Google
// Benchmark's fit of the time to the size: a stray opening quote followed by
// lines with none, a note folded over many lines, and a file of nothing but
// BEGIN:VCARD lines. Each must grow linearly (the fit prints "N").
//
//   import_reader_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "utilities/ascii_import.h"

namespace {

QString writeFile(const QByteArray& bytes, const char* name) {
  const QString path = QDir::tempPath() + "/quillpost-import-bench-" + name;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

void readAll(benchmark::State& state, const QString& path) {
  qint64 lines = 0;
  for (auto _ : state) {
    utilities::CsvFileReader reader;
    if (!reader.open(path)) state.SkipWithError("unreadable");
    QStringList values;
    while (reader.next(&values) == utilities::CsvFileReader::Result::kLine) ++lines;
  }
  benchmark::DoNotOptimize(lines);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void StrayQuote(benchmark::State& state) {
  QByteArray bytes = "\"never closed\n";
  while (bytes.size() < state.range(0)) bytes += "Smith,Ann,12 Main St,Springfield\n";
  readAll(state, writeFile(bytes, "quote.csv"));
}

void FoldedNote(benchmark::State& state) {
  QByteArray bytes = "BEGIN:VCARD\r\nN:Doe;Jane\r\nNOTE:start";
  while (bytes.size() < state.range(0)) bytes += "\r\n folded";
  bytes += "\r\nEND:VCARD\r\n";
  readAll(state, writeFile(bytes, "folded.vcf"));
}

void EmptyCards(benchmark::State& state) {
  QByteArray bytes;
  while (bytes.size() < state.range(0)) bytes += "BEGIN:VCARD\r\n";
  readAll(state, writeFile(bytes, "empty.vcf"));
}

}  // namespace

BENCHMARK(StrayQuote)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();
// A folded property stops growing at the reader's limit (1 MiB): the sizes
// stay below it.
BENCHMARK(FoldedNote)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();
BENCHMARK(EmptyCards)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();
BENCHMARK_MAIN();
