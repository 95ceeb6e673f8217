// TDialer: dials a number through a Hayes-compatible modem on one of the
// serial ports COM 1 to COM 4, then hangs the modem up once the user has
// picked up the handset, so that the call stays with the telephone.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "dialer/dialing_settings.h"
#include "dialer/modem_line.h"

namespace platform {
class Ui;
}

namespace dialer {

enum TComPort { dpCOM1, dpCOM2, dpCOM3, dpCOM4 };
enum TMethod { dmTone, dmPulse };

// "COM1" to "COM4", the name the user's messages give the port.
QString portName(TComPort port);
// "ATDT" (or "ATDP") + number + CR LF.
QByteArray dialCommand(const QString& number, TMethod method);
// A modem takes its dial string as plain ASCII, and a control character
// (a carriage return above all) would end the dial command early and let
// the rest of the number run as a command of its own.
bool isDialable(const QString& number);

inline const QByteArray kHangUp = QByteArrayLiteral("ATH\r\n");

class TDialer {
 public:
  enum class Result { kDialled, kDeclined, kOpenFailed, kDialFailed, kCancelled };

  // How long the line may hold a command back before the dial is given up.
  // A modem takes a dial command in well under a second even at 300 baud.
  static constexpr int kWriteTimeoutMs = 5000;

  // devices: the device file of each port.
  TDialer(platform::Ui& ui, const PortDevices& devices) : ui_(ui), devices_(devices) {}

  TComPort comPort = dpCOM1;
  // Ask before dialling.
  bool confirm = false;
  TMethod method = dmTone;
  QString numberToDial;
  int writeTimeoutMs = kWriteTimeoutMs;
  // Asked while the line holds a command back; true ends the dial without a
  // message (the user asked for it).
  std::function<bool()> cancelRequested;
  // Where the line notes the port it holds (ModemLine).
  QString markerFolder = ModemLine::defaultMarkerFolder();

  // Opens the port, sends the dial command, tells the user to pick up the
  // phone, hangs the modem up and closes the port. Failures are told to
  // the user; a line that takes no bytes within the time limit is one.
  Result dial();

 private:
  platform::Ui& ui_;
  PortDevices devices_;
};

}  // namespace dialer
