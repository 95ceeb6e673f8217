// A set of record numbers as one bit per record (bit r for record r).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>


namespace xbase {

class Bitmap {
 public:
  Bitmap() = default;
  // Records 1..size, all clear (or all set).
  explicit Bitmap(uint32_t size, bool all = false) { resize(size, all); }

  uint32_t size() const { return size_; }
  void resize(uint32_t size, bool value = false) {
    uint32_t old = size_;
    size_t oldWords = words_.size();
    size_ = size;
    words_.resize((size_t{size} + 64) / 64, value ? ~uint64_t{0} : 0);
    if (value && size > old && oldWords > 0) {
      // The bits past the old size in its last word were kept clear.
      size_t i = (size_t{old} + 1) >> 6;
      if (i < oldWords) words_[i] |= ~uint64_t{0} << ((old + 1) & 63);
    }
    trim();
  }
  bool test(uint32_t r) const {
    return r >= 1 && r <= size_ && (words_[r >> 6] >> (r & 63) & 1);
  }
  void set(uint32_t r) {
    if (r >= 1 && r <= size_) words_[r >> 6] |= uint64_t{1} << (r & 63);
  }
  void clear(uint32_t r) {
    if (r >= 1 && r <= size_) words_[r >> 6] &= ~(uint64_t{1} << (r & 63));
  }
  void assign(uint32_t r, bool v) { v ? set(r) : clear(r); }
  uint32_t count() const {
    uint64_t n = 0;
    for (uint64_t w : words_) n += static_cast<uint64_t>(std::popcount(w));
    return static_cast<uint32_t>(n);
  }
  void andWith(const Bitmap& o) {
    for (size_t i = 0; i < words_.size(); ++i) words_[i] &= i < o.words_.size() ? o.words_[i] : 0;
  }
  void orWith(const Bitmap& o) {
    for (size_t i = 0; i < words_.size() && i < o.words_.size(); ++i) words_[i] |= o.words_[i];
    trim();
  }
  void andNot(const Bitmap& o) {
    for (size_t i = 0; i < words_.size() && i < o.words_.size(); ++i) words_[i] &= ~o.words_[i];
  }
  void invert() {
    for (auto& w : words_) w = ~w;
    trim();
  }
  // First set bit at or after r (size() + 1 when none).
  uint32_t next(uint32_t r) const {
    if (r < 1) r = 1;
    if (r > size_) return size_ + 1;
    size_t i = r >> 6;
    uint64_t w = words_[i] & (~uint64_t{0} << (r & 63));
    while (true) {
      if (w) {
        uint32_t found = static_cast<uint32_t>(i * 64 + std::countr_zero(w));
        return found <= size_ ? found : size_ + 1;
      }
      if (++i >= words_.size()) return size_ + 1;
      w = words_[i];
    }
  }
  // Last set bit at or before r (0 when none).
  uint32_t prev(uint32_t r) const {
    if (r > size_) r = size_;
    if (r < 1) return 0;
    size_t i = r >> 6;
    int shift = 63 - static_cast<int>(r & 63);
    uint64_t w = (words_[i] << shift) >> shift;
    while (true) {
      if (w) return static_cast<uint32_t>(i * 64 + 63 - std::countl_zero(w));
      if (i == 0) return 0;
      w = words_[--i];
    }
  }

 private:
  // Keeps bit 0 and the bits past size clear, so counts and inversions agree.
  void trim() {
    if (words_.empty()) return;
    words_[0] &= ~uint64_t{1};
    uint32_t used = (size_ + 1) & 63;
    if (used) words_.back() &= (uint64_t{1} << used) - 1;
  }

  uint32_t size_ = 0;
  std::vector<uint64_t> words_;
};

}  // namespace xbase
