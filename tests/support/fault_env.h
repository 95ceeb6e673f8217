// An Env that fails on purpose: the n-th mutating operation (write, sync,
// truncate, rename, remove) fails, writes half its bytes and fails, or
// reports a full disk. Everything else passes through to the real Env.
#pragma once

#include <functional>
#include <string>

#include "xbase/env.h"

namespace xbase::testing {

enum class Fault {
  kNone,
  kError,       // the operation fails and changes nothing
  kShortWrite,  // a write stores its first half, then fails
  kDiskFull,    // from the chosen operation on, every write fails with ENOSPC
  kCrash,       // the process ends at once (_exit), as if killed: use in a forked child
  kHook,        // the hook runs first (another process acting at that moment), then the
                // operation goes ahead
};

class FaultEnv final : public Env {
 public:
  explicit FaultEnv(Env* base = Env::posix()) : base_(base) {}

  // Arms the fault at the n-th mutating operation from now (1 = the next one).
  void failAt(int n, Fault fault) {
    countdown_ = n;
    fault_ = fault;
    fired_ = false;
  }
  void disarm() {
    fault_ = Fault::kNone;
    countdown_ = 0;
    diskFull_ = false;
  }
  bool fired() const { return fired_; }
  // What a kHook fault runs.
  void setHook(std::function<void()> hook) { hook_ = std::move(hook); }
  // Mutating operations seen since construction (for finding how many an action takes).
  int operations() const { return operations_; }

  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  Status rename(const std::string& from, const std::string& to) override;
  Status remove(const std::string& path) override;
  Status syncDir(const std::string& path) override { return base_->syncDir(path); }
  bool exists(const std::string& path) override { return base_->exists(path); }
  bool isDirectory(const std::string& path) override { return base_->isDirectory(path); }
  Status listDir(const std::string& dir, std::vector<std::string>* names) override {
    return base_->listDir(dir, names);
  }

  // Called by every mutating operation; returns the fault to apply now.
  Fault tick();

 private:
  Env* base_;
  int countdown_ = 0;
  Fault fault_ = Fault::kNone;
  bool fired_ = false;
  bool diskFull_ = false;
  int operations_ = 0;
  std::function<void()> hook_;
};

}  // namespace xbase::testing
