// ModemLine: a serial device opened for writing for the length of one dial.
// The device file is written directly so that the port keeps the speed,
// parity and flow control it was set up with; a serial port library would
// reset them when it opens the port.
//
// A line whose flow control holds the modem back (or a device that no longer
// takes bytes) must not freeze the program: writes wait in short steps, up
// to a time limit, and can be cancelled between the steps.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace dialer {

class ModemLine {
 public:
  enum class WriteResult { kWritten, kFailed, kTimedOut, kCancelled };

  // markerFolder: where the line notes which port it holds exclusively (see
  // open()).
  explicit ModemLine(QString markerFolder = defaultMarkerFolder())
      : markerFolder_(std::move(markerFolder)) {}
  ~ModemLine() { close(); }
  ModemLine(const ModemLine&) = delete;
  ModemLine& operator=(const ModemLine&) = delete;

  // Opens an existing terminal device for writing and keeps other programs
  // out until close(). False when the device is missing, is no terminal, or
  // another program holds it exclusively or locked.
  //
  // The exclusive mode belongs to the terminal and outlives a program that
  // is killed in the middle of a dial; a note in the marker folder says the
  // mode is this program's, so the next dial takes the port back once the
  // process that set it is gone.
  bool open(const QString& device);
  bool isOpen() const { return fd_ >= 0; }

  // Writes all of bytes within timeoutMs. While the line takes no bytes,
  // cancelled is asked (when set) every few milliseconds; true gives up.
  // Bytes of a write that gave up are dropped from the line's queue, so
  // that none of them reaches the modem later.
  WriteResult write(const QByteArray& bytes, int timeoutMs,
                    const std::function<bool()>& cancelled = {});
  // Gives the device back as it was found.
  void close();

  // $XDG_RUNTIME_DIR/quillpost, else a folder of this user's in the
  // temporary folder.
  static QString defaultMarkerFolder();

 private:
  QString markerPath(int fd) const;
  bool takeBackStaleExclusive(int fd) const;

  QString markerFolder_;
  QString marker_;  // the note written for the port held now, if any
  int fd_ = -1;
};

}  // namespace dialer
