// Sorts (key, record number) pairs by key bytes, then record number, within a
// memory budget: whatever does not fit is sorted in runs written to temporary
// files (through Env) and merged on the way out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/env.h"
#include "xbase/status.h"

namespace xbase {

constexpr size_t kDefaultSortBudget = size_t{64} << 20;

class KeySorter {
 public:
  // Temporary runs are named tempPrefix + ".<n>.tmp"; pass a path beside the
  // index so they land on the same disk.
  KeySorter(Env* env, std::string tempPrefix, size_t keyLength,
            size_t memoryBudget = kDefaultSortBudget);
  ~KeySorter();  // removes any temporary file left
  KeySorter(const KeySorter&) = delete;
  KeySorter& operator=(const KeySorter&) = delete;

  // key must be exactly keyLength bytes.
  Status add(std::string_view key, uint32_t recno);
  // Ends the input; the entries can then be read with next().
  Status finish();
  // The next entry in order; *done once all were returned. The key view
  // stays valid until the next call.
  Status next(std::string_view* key, uint32_t* recno, bool* done);

  uint64_t count() const { return count_; }
  size_t spilledRuns() const { return spilled_; }

 private:
  struct Run;
  class Merger;

  // Sort slot: the record's first 8 bytes as a big-endian number, so most
  // comparisons need not touch the record itself.
  struct Slot {
    uint64_t prefix;
    uint32_t index;
  };

  size_t recordSize() const { return keyLength_ + 4; }
  const char* record(size_t i) const {
    return blocks_[i >> blockShift_].get() + (i & blockMask_) * recordSize();
  }
  void sortBuffer();
  Status spill();
  Status mergeGroup(size_t first, size_t n);
  std::string tempName();

  Env* env_;
  std::string prefix_;
  size_t keyLength_;
  size_t budget_;
  // Records in fixed blocks, so adding never moves what is there.
  std::vector<std::unique_ptr<char[]>> blocks_;
  unsigned blockShift_ = 0;
  size_t blockMask_ = 0;
  size_t records_ = 0;  // records in the blocks
  std::vector<Slot> order_;
  size_t pos_ = 0;
  uint64_t count_ = 0;
  size_t spilled_ = 0;
  int seq_ = 0;
  bool finished_ = false;
  std::vector<std::unique_ptr<Run>> runs_;
  std::unique_ptr<Merger> merger_;
};

}  // namespace xbase
