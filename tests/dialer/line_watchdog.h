// LineWatchdog: frees a line the test holds back once a long while has
// passed, so that a dial which would wait on it for ever ends after all and
// the test reports what the dial did instead of hanging. It has no say in
// what a test checks; stop() ends it as soon as the dial is back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace dialer {

class LineWatchdog {
 public:
  explicit LineWatchdog(std::function<void()> release,
                        std::chrono::seconds after = std::chrono::seconds(30))
      : thread_([this, release = std::move(release), after] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!stopped_.wait_for(lock, after, [this] { return done_; })) release();
        }) {}
  ~LineWatchdog() { stop(); }
  LineWatchdog(const LineWatchdog&) = delete;
  LineWatchdog& operator=(const LineWatchdog&) = delete;

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace dialer
