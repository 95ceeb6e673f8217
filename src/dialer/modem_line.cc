#include "dialer/modem_line.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace dialer {

bool ModemLine::open(const QString& device) {
  close();
  const QByteArray path = device.toLocal8Bit();
  // Without O_NONBLOCK the open would wait for the modem's carrier on a
  // port without CLOCAL; O_NOCTTY keeps the modem from becoming the
  // program's controlling terminal.
  int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Another program that took the port exclusively is using it; privileged
  // processes are let through such a port, so ask rather than rely on the
  // open failing. A file that is no terminal fails here too.
  int exclusive = 0;
  if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0 || exclusive != 0) {
    ::close(fd);
    return false;
  }
  // Programs that lock the device file (LOCK_EX) are using it as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool ModemLine::write(const QByteArray& bytes) {
  if (fd_ < 0) return false;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += n;
  }
  return true;
}

void ModemLine::close() {
  if (fd_ < 0) return;
  // The exclusive mode belongs to the terminal, not to this descriptor:
  // left set it would lock out the next dial while anyone holds the port.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace dialer
