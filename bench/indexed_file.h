// Large address files for the benchmarks of the program's windows: the
// generator's records with the 26 address tags, made once and kept for later
// runs of the same size.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace benchsupport {

// dir/ADDR<records>.DBF with its tags, written when missing (seed 1); dir
// defaults to /tmp/quillpost-<name>. name also labels the progress line.
QString indexedAddressFile(const std::string& name, const std::string& dir, uint64_t records);

// Resident memory in KiB, all of it ("VmRSS:") or one kind ("RssAnon:": the
// heap and other private memory, not the file pages the engine maps).
long residentKiB(const char* kind = "VmRSS:");

}  // namespace benchsupport
