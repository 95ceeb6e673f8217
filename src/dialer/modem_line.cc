#include "dialer/modem_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace dialer {

namespace {

// How often a held-back write looks at the line and at its cancel question.
constexpr int kStepMs = 20;
// How long close() lets bytes still queued for the modem go out before it
// drops them (a closing serial port would otherwise wait up to half a
// minute on a line that holds them back).
constexpr int kDrainMs = 2000;

qint64 nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// When the process started, in clock ticks since boot: with the process id
// it names a process even after the id is given to another one. 0 when
// unknown.
qulonglong startTime(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  // The command name in parentheses may hold blanks; the fields after it
  // start with the state (field 3); the start time is field 22.
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0) return 0;
  const QList<QByteArray> fields = text.mid(close + 2).split(' ');
  return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

struct Owner {
  qint64 pid = 0;
  qulonglong started = 0;
};

Owner thisProcess() {
  return {qint64(::getpid()), startTime(::getpid())};
}

Owner readOwner(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> parts = f.readAll().trimmed().split(' ');
  Owner o;
  o.pid = parts.value(0).toLongLong();
  o.started = parts.value(1).toULongLong();
  return o;
}

bool isRunning(const Owner& o) {
  if (::kill(pid_t(o.pid), 0) != 0 && errno == ESRCH) return false;
  // The id may have gone to another process since.
  const qulonglong started = startTime(o.pid);
  return started == 0 || o.started == 0 || started == o.started;
}

// The marker folder, made when missing; only a folder of this user's is
// trusted with the notes.
bool ownFolder(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

QString ModemLine::defaultMarkerFolder() {
  const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
    return runtime + QStringLiteral("/quillpost");
  return QDir::tempPath() + QStringLiteral("/quillpost-%1").arg(::getuid());
}

QString ModemLine::markerPath(int fd) const {
  struct stat st {};
  if (markerFolder_.isEmpty() || ::fstat(fd, &st) != 0) return QString();
  return markerFolder_ +
         QStringLiteral("/tty-%1-%2.held").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
}

bool ModemLine::takeBackStaleExclusive(int fd) const {
  const QString path = markerPath(fd);
  if (path.isEmpty() || !ownFolder(markerFolder_)) return false;
  const Owner owner = readOwner(path);
  if (owner.pid <= 0 || isRunning(owner)) return false;
  if (::ioctl(fd, TIOCNXCL) != 0) return false;
  QFile::remove(path);
  return true;
}

bool ModemLine::open(const QString& device) {
  close();
  const QByteArray path = device.toLocal8Bit();
  // Without O_NONBLOCK the open would wait for the modem's carrier on a
  // port without CLOCAL; O_NOCTTY keeps the modem from becoming the
  // program's controlling terminal. The descriptor stays non-blocking, so
  // that no write can wait without a limit.
  int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Another program that took the port exclusively is using it; privileged
  // processes are let through such a port, so ask rather than rely on the
  // open failing. A file that is no terminal fails here too.
  int exclusive = 0;
  if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0 || (exclusive != 0 && !takeBackStaleExclusive(fd))) {
    ::close(fd);
    return false;
  }
  // Programs that lock the device file (LOCK_EX) are using it as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // The note goes first: a kill between the two leaves a note without the
  // mode, which the next dial simply writes over.
  QString marker = markerPath(fd);
  if (!marker.isEmpty()) {
    QFile note(marker);
    const Owner me = thisProcess();
    if (!ownFolder(markerFolder_) || !note.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        note.write(QByteArray::number(me.pid) + ' ' + QByteArray::number(me.started) + '\n') < 0) {
      marker.clear();
    }
  }
  if (::ioctl(fd, TIOCEXCL) != 0) {
    if (!marker.isEmpty()) QFile::remove(marker);
    ::close(fd);
    return false;
  }
  marker_ = marker;
  fd_ = fd;
  return true;
}

ModemLine::WriteResult ModemLine::write(const QByteArray& bytes, int timeoutMs,
                                        const std::function<bool()>& cancelled) {
  if (fd_ < 0) return WriteResult::kFailed;
  const qint64 deadline = nowMs() + std::max(timeoutMs, 0);
  // What a write that gave up had queued must not reach the modem later.
  auto giveUp = [this](WriteResult result) {
    ::tcflush(fd_, TCOFLUSH);
    return result;
  };
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return giveUp(WriteResult::kFailed);
    // The line takes nothing now: flow control holds it, or its queue is full.
    if (cancelled && cancelled()) return giveUp(WriteResult::kCancelled);
    const qint64 left = deadline - nowMs();
    if (left <= 0) return giveUp(WriteResult::kTimedOut);
    pollfd p{fd_, POLLOUT, 0};
    const int r = ::poll(&p, 1, int(std::min<qint64>(left, kStepMs)));
    if (r < 0 && errno != EINTR) return giveUp(WriteResult::kFailed);
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return giveUp(WriteResult::kFailed);
  }
  return WriteResult::kWritten;
}

void ModemLine::close() {
  if (fd_ < 0) return;
  const qint64 deadline = nowMs() + kDrainMs;
  int queued = 0;
  while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && nowMs() < deadline) {
    timespec step{0, kStepMs * 1000000L};
    nanosleep(&step, nullptr);
  }
  if (queued > 0) ::tcflush(fd_, TCOFLUSH);
  // The exclusive mode belongs to the terminal, not to this descriptor:
  // left set it would lock out the next dial while anyone holds the port.
  ::ioctl(fd_, TIOCNXCL);
  if (!marker_.isEmpty()) QFile::remove(marker_);
  marker_.clear();
  ::close(fd_);
  fd_ = -1;
}

}  // namespace dialer
