// A FIFO in a test's folder with a reader on the other end, as a script
// piping a program's output somewhere: everything written into it until
// finish(). A writer that never comes, or a file put in the FIFO's place,
// does not hang the test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <thread>

namespace testsupport {

class FifoReader {
 public:
  // Makes the FIFO at path and starts reading it.
  explicit FifoReader(const QString& path) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    // Held open for both ends, the FIFO lets the reader and a writer open
    // it without waiting for each other, and ends only when finish() lets
    // go after the writer.
    if (made_) hold_ = ::open(path_.constData(), O_RDWR);
    if (hold_ >= 0) thread_ = std::thread([this] { readAll(); });
  }
  ~FifoReader() { finish(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  bool made() const { return hold_ >= 0 || thread_.joinable(); }
  // Call once the writer is done: gives everything it wrote.
  QByteArray finish() {
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }
  // Whether the path still names a FIFO.
  bool stillFifo() const {
    struct stat st {};
    return ::lstat(path_.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
  }

 private:
  void readAll() {
    const int fd = ::open(path_.constData(), O_RDONLY);
    if (fd < 0) return;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      bytes_.append(buf, qsizetype(n));
    }
    ::close(fd);
  }

  QByteArray path_;
  bool made_ = false;
  int hold_ = -1;
  QByteArray bytes_;
  std::thread thread_;
};

}  // namespace testsupport
