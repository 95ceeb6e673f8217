// PtyModem: a pseudo-terminal pair standing in for a modem on a serial
// line. The program writes to the terminal side (device()) as it would to
// /dev/ttyS0; the test reads what arrived from the other side.
#pragma once

#include <string>

namespace xbase::testing {

class PtyModem {
 public:
  // The line starts raw, as a modem port is set up: no translation of
  // line ends on the way out.
  PtyModem();
  ~PtyModem();
  PtyModem(const PtyModem&) = delete;
  PtyModem& operator=(const PtyModem&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  // The terminal device file, e.g. /dev/pts/3.
  const std::string& device() const { return device_; }
  // The test's own descriptor of the terminal side, kept open for the
  // whole test as the system keeps a serial port.
  int slave() const { return slave_; }
  // What was written to the line since the last call, waiting up to
  // firstByteMs for bytes still on their way. Where nothing is expected a
  // short wait does: the program's writes have returned by then.
  std::string received(int firstByteMs = 1000);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
};

}  // namespace xbase::testing
