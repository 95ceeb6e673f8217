/*
 * Wraps each file the base Env opens in a FaultFile whose write, sync and truncate go through
 * FaultEnv::tick(), as do creating opens, rename and remove; reads, size, lock and map pass
 * straight to the base file. tick() counts each such call and returns the armed fault when the
 * countdown runs out. A fault then disarms itself, except disk-full, which stays on until
 * disarm(). Each FaultFile keeps a pointer to its FaultEnv, so the env has to outlive the files it
 * opened.
 */
#include "support/fault_env.h"

#include <unistd.h>

namespace xbase::testing {

namespace {

class FaultFile final : public File {
 public:
  FaultFile(FaultEnv* env, std::unique_ptr<File> base) : env_(env), base_(std::move(base)) {}

  Status read(uint64_t offset, void* buf, size_t n, size_t* got) override {
    return base_->read(offset, buf, n, got);
  }
  Status write(uint64_t offset, const void* data, size_t n) override {
    switch (env_->tick()) {
      case Fault::kNone:
        return base_->write(offset, data, n);
      case Fault::kError:
        return Status::ioError("injected write error");
      case Fault::kShortWrite:
        // For n = 5 the base file gets the first 2 bytes before the error is returned; a one-byte
        // write stores nothing.
        if (n > 1) (void)base_->write(offset, data, n / 2);
        return Status::ioError("injected short write");
      case Fault::kDiskFull:
        return Status::ioError("injected: No space left on device");
      case Fault::kCrash:
      case Fault::kHook:
        break;
    }
    return Status::ok();
  }
  Status sync() override {
    Fault f = env_->tick();
    // A disk-full fault does not fail a sync: the sync goes on to the base file.
    if (f == Fault::kError || f == Fault::kShortWrite)
      return Status::ioError("injected sync error");
    return base_->sync();
  }
  Status size(uint64_t* out) override { return base_->size(out); }
  Status truncate(uint64_t length) override {
    Fault f = env_->tick();
    if (f != Fault::kNone) return Status::ioError("injected truncate error");
    return base_->truncate(length);
  }
  Status lock(bool exclusive) override { return base_->lock(exclusive); }
  Status map(const uint8_t** data, uint64_t* length) override { return base_->map(data, length); }

 private:
  FaultEnv* env_;
  std::unique_ptr<File> base_;
};

}  // namespace

// Each call counts in operations_, armed or not. With failAt(2, f), the first call drops
// countdown_ to 1 and passes, and the second drops it to 0 and returns f. With failAt(0, f),
// nothing ever fires.
Fault FaultEnv::tick() {
  ++operations_;
  if (diskFull_) return Fault::kDiskFull;
  if (fault_ == Fault::kNone || countdown_ <= 0) return Fault::kNone;
  if (--countdown_ > 0) return Fault::kNone;
  fired_ = true;
  Fault f = fault_;
  if (f == Fault::kCrash) _exit(99);
  if (f == Fault::kHook) {
    fault_ = Fault::kNone;
    if (hook_) hook_();
    return Fault::kNone;
  }
  // diskFull_ makes each later tick return kDiskFull until disarm(), so later truncate, rename,
  // remove and create calls fail too.
  if (f == Fault::kDiskFull) {
    diskFull_ = true;
  } else {
    fault_ = Fault::kNone;
  }
  return f;
}

Status FaultEnv::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  // Only creating opens are counted and can fail; opening an existing file never ticks.
  if (mode == OpenMode::kCreate) {
    Fault f = tick();
    if (f != Fault::kNone) return Status::ioError("injected create error");
  }
  std::unique_ptr<File> base;
  Status s = base_->open(path, mode, &base);
  if (!s) return s;
  *out = std::make_unique<FaultFile>(this, std::move(base));
  return Status::ok();
}

Status FaultEnv::rename(const std::string& from, const std::string& to) {
  if (tick() != Fault::kNone) return Status::ioError("injected rename error");
  return base_->rename(from, to);
}

Status FaultEnv::remove(const std::string& path) {
  if (tick() != Fault::kNone) return Status::ioError("injected remove error");
  return base_->remove(path);
}

}  // namespace xbase::testing
