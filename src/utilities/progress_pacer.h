// ProgressPacer: when a long walk over the records should tell its window
// how far it has come. Letting the window's events run after every record
// would cost more than the work itself on a large file, and telling it too
// seldom would leave Cancel unanswered; every 20 ms keeps both small.
#pragma once

#include <QElapsedTimer>
#include <cstdint>

namespace utilities {

class ProgressPacer {
 public:
  // True after the first record and then once 20 ms have passed since the
  // last time it said so.
  bool due() {
    if (!clock_.isValid()) {
      clock_.start();
      return true;
    }
    if (clock_.elapsed() < kIntervalMs) return false;
    clock_.restart();
    return true;
  }

  static constexpr qint64 kIntervalMs = 20;

 private:
  QElapsedTimer clock_;
};

// How far a walk of whole records has come, in percent (100 for none).
inline int percentOf(uint64_t done, uint64_t whole) {
  return whole == 0 ? 100 : int(done * 100 / whole);
}

}  // namespace utilities
