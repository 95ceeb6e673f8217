/*
 * Implements Env and File over POSIX calls. PosixEnv opens descriptors and wraps each one in a
 * PosixFile, which owns the descriptor and at most one read-only mapping and releases both in its
 * destructor. Failing calls become a Status through errnoStatus, whose message names the
 * operation, the path and the system error text.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "xbase/env.h"

namespace xbase {

namespace {

// ENOENT becomes not found, a would-block error becomes in use, and any other error becomes an I/O
// error.
Status errnoStatus(const std::string& what, const std::string& path, int err) {
  std::string m = what + " " + path + ": " + std::strerror(err);
  if (err == ENOENT) return Status::notFound(m);
  if (err == EWOULDBLOCK || err == EAGAIN) return Status::inUse(m);
  return Status::ioError(m);
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // Unmaps first, then closes the descriptor the mapping came from.
  ~PosixFile() override {
    unmap();
    ::close(fd_);
  }

  // pread may return fewer bytes than asked, so it loops. An interrupted call is retried, and a
  // zero return means end of file, leaving *got short. *got is also set before an error is
  // returned.
  Status read(uint64_t offset, void* buf, size_t n, size_t* got) override {
    size_t done = 0;
    auto* p = static_cast<char*>(buf);
    while (done < n) {
      ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return errnoStatus("read", path_, errno);
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    *got = done;
    return Status::ok();
  }

  // Loops until every byte is written. Explicit offsets mean calls share no file position.
  Status write(uint64_t offset, const void* data, size_t n) override {
    size_t done = 0;
    auto* p = static_cast<const char*>(data);
    while (done < n) {
      ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errnoStatus("write", path_, errno);
      }
      done += static_cast<size_t>(r);
    }
    return Status::ok();
  }

  Status sync() override {
    // fdatasync flushes the data and the metadata needed to read it back, but not every timestamp.
    if (::fdatasync(fd_) != 0) return errnoStatus("sync", path_, errno);
    return Status::ok();
  }

  Status size(uint64_t* out) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errnoStatus("stat", path_, errno);
    *out = static_cast<uint64_t>(st.st_size);
    return Status::ok();
  }

  Status truncate(uint64_t length) override {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
      return errnoStatus("truncate", path_, errno);
    return Status::ok();
  }

  Status lock(bool exclusive) override {
    // LOCK_NB makes flock fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return Status::inUse("file " + path_ + " is in use");
      return errnoStatus("lock", path_, errno);
    }
    return Status::ok();
  }

  Status map(const uint8_t** data, uint64_t* length) override {
    unmap();
    *data = nullptr;
    *length = 0;
    uint64_t n = 0;
    Status s = size(&n);
    if (!s) return s;
    // An empty file gets no mapping, since mmap rejects length 0.
    if (n == 0) return Status::ok();
    // MAP_SHARED makes later pwrite calls on this descriptor visible in the mapping, within the
    // length mapped now.
    void* p = ::mmap(nullptr, n, PROT_READ, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) return Status::ok();  // fall back to reads
    ::madvise(p, n, MADV_SEQUENTIAL);
    map_ = p;
    mapLength_ = n;
    *data = static_cast<const uint8_t*>(p);
    *length = n;
    return Status::ok();
  }

 private:
  void unmap() {
    if (map_) ::munmap(map_, mapLength_);
    map_ = nullptr;
    mapLength_ = 0;
  }

  int fd_;
  std::string path_;
  void* map_ = nullptr;
  uint64_t mapLength_ = 0;
};

class PosixEnv final : public Env {
 public:
  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kReadOnly: flags |= O_RDONLY; break;
      case OpenMode::kReadWrite: flags |= O_RDWR; break;
      case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    struct stat st;
    // Checked before open, because opening a folder read-only would succeed.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return Status::invalid(path + " is a folder, not a file");
    // 0644 applies only when O_CREAT makes a new file, and the process umask still narrows it.
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return errnoStatus("open", path, errno);
    *out = std::make_unique<PosixFile>(fd, path);
    return Status::ok();
  }

  Status rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return errnoStatus("rename", from, errno);
    return Status::ok();
  }

  Status remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return errnoStatus("remove", path, errno);
    return Status::ok();
  }

  Status syncDir(const std::string& path) override {
    std::string dir = dirName(path);
    if (dir.empty()) dir = ".";
    // An empty folder part means the current folder.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errnoStatus("open folder", dir, errno);
    int r = ::fsync(fd);
    // errno is saved because close can overwrite it.
    int err = errno;
    ::close(fd);
    // EINVAL is ignored because some file systems do not support fsync on a folder.
    if (r != 0 && err != EINVAL) return errnoStatus("sync folder", dir, err);
    return Status::ok();
  }

  bool exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  bool isDirectory(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  Status listDir(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    // An empty dir lists the current folder. readdir order is kept as is, minus the '.' and '..'
    // entries.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return errnoStatus("list", dir, errno);
    while (struct dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names->push_back(std::move(n));
    }
    ::closedir(d);
    return Status::ok();
  }
};

}  // namespace

Env* Env::posix() {
  // A function-local static, built on first call with thread-safe initialisation; one instance
  // serves the whole process.
  static PosixEnv env;
  return &env;
}

}  // namespace xbase
