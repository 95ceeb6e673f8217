// Large address files for the benchmarks of the program's windows: the
// generator's records with the 26 address tags, made once and kept for later
// runs of the same size.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

// dir/ADDR<records>.DBF with its tags, written when missing (seed 1); dir
// defaults to /tmp/quillpost-<name>. name also labels the progress line.
// With spellingVariants the records have names spelt another way planted
// among them (the generator's variants), in dir/DUPV<records>.DBF.
QString indexedAddressFile(const std::string& name, const std::string& dir, uint64_t records,
                           bool spellingVariants = false);

// Resident memory in KiB, all of it ("VmRSS:") or one kind ("RssAnon:": the
// heap and other private memory, not the file pages the engine maps).
long residentKiB(const char* kind = "VmRSS:");

// Takes --records=N (default from QP_BENCH_RECORDS) and --dir=DIR out of the
// command line, and every argument extra accepts (it returns true for those);
// the rest, program name first, is left in *rest for Google Benchmark.
void parseBenchArgs(int argc, char** argv, uint64_t* records, std::string* dir,
                    std::vector<char*>* rest,
                    const std::function<bool(const char*)>& extra = nullptr);

// Runs the registered benchmarks with the arguments parseBenchArgs left.
int runBenchmarks(std::vector<char*>& rest);

}  // namespace benchsupport
