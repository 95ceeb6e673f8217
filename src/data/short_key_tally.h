// ShortKeyTally: how often each key of at most seven bytes occurs, for the
// walks that count ZIP keys over a whole address file (the bulk-mail
// presort, the ZIP code count). A key is packed with its length into one
// integer, and the counts sit in a flat table with open addressing and
// linear probing: a million lookups into a node-based map wait on memory at
// every step, here a key and its count share a cache line.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace data {

class ShortKeyTally {
 public:
  static constexpr size_t kMaxKeyLength = 7;

  // A key of 1 to kMaxKeyLength bytes (longer ones are cut) with its
  // length, as one integer that is never 0.
  static uint64_t pack(std::string_view key) {
    if (key.size() > kMaxKeyLength) key = key.substr(0, kMaxKeyLength);
    uint64_t packed = 0;
    std::memcpy(&packed, key.data(), key.size());
    return packed | (uint64_t(key.size()) << 56);
  }
  // The bytes of a packed key; the view lives as long as packed does.
  static std::string_view unpack(const uint64_t& packed) {
    return std::string_view(reinterpret_cast<const char*>(&packed), size_t(packed >> 56));
  }

  // One more of a packed key (pack() of a non-empty key).
  void add(uint64_t key) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    Slot& s = find(key);
    if (s.key == 0) {
      s.key = key;
      ++size_;
    }
    ++s.count;
  }
  // fn(packed key, count) for every key, in no particular order.
  template <typename Fn>
  void forEach(Fn fn) const {
    for (const Slot& s : slots_)
      if (s.key != 0) fn(s.key, s.count);
  }
  size_t size() const { return size_; }

 private:
  struct Slot {
    uint64_t key = 0;  // 0: empty (a packed key never is: its length is at least 1)
    int64_t count = 0;
  };
  Slot& find(uint64_t key) {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask;
    return slots_[i];
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.key != 0) find(s.key) = s;
  }

  std::vector<Slot> slots_ = std::vector<Slot>(4096);
  size_t size_ = 0;
};

}  // namespace data
