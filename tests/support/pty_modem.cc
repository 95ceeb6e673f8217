/*
 * Opens a pseudo-terminal pair set raw at 9600 baud and keeps both ends open until destruction;
 * received() reads from the master end what was written to the terminal end. If openpty fails,
 * both descriptors are -1 and device_ stays empty.
 */
#include "support/pty_modem.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace xbase::testing {

PtyModem::PtyModem() {
  termios raw{};
  cfmakeraw(&raw);
  cfsetspeed(&raw, B9600);
  char name[256] = {};
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  device_ = name;
}

PtyModem::~PtyModem() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

std::string PtyModem::received(int firstByteMs) {
  std::string out;
  // Wait for the first byte, then as long as more follow.
  int wait = firstByteMs;
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN)) break;
    char buf[256];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
    // After the first byte the wait drops to 50 ms, so reading stops once the line has been quiet
    // that long.
    wait = 50;
  }
  return out;
}

}  // namespace xbase::testing
