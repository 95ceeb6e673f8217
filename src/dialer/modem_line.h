// ModemLine: a serial device opened for writing for the length of one dial.
// The device file is written directly so that the port keeps the speed,
// parity and flow control it was set up with; a serial port library would
// reset them when it opens the port.
#pragma once

#include <QByteArray>
#include <QString>

namespace dialer {

class ModemLine {
 public:
  ModemLine() = default;
  ~ModemLine() { close(); }
  ModemLine(const ModemLine&) = delete;
  ModemLine& operator=(const ModemLine&) = delete;

  // Opens an existing terminal device for writing and keeps other programs
  // out until close(). False when the device is missing, is no terminal, or
  // another program holds it exclusively or locked.
  bool open(const QString& device);
  bool isOpen() const { return fd_ >= 0; }
  // Writes all of bytes; false on any failure.
  bool write(const QByteArray& bytes);
  // Gives the device back as it was found.
  void close();

 private:
  int fd_ = -1;
};

}  // namespace dialer
