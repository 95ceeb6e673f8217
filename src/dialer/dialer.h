// TDialer: dials a number through a Hayes-compatible modem on one of the
// serial ports COM 1 to COM 4, then hangs the modem up once the user has
// picked up the handset, so that the call stays with the telephone.
#pragma once

#include <QByteArray>
#include <QString>

#include "dialer/dialing_settings.h"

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
  enum class Result { kDialled, kDeclined, kOpenFailed, kDialFailed };

  // devices: the device file of each port.
  TDialer(platform::Ui& ui, const PortDevices& devices) : ui_(ui), devices_(devices) {}

  TComPort comPort = dpCOM1;
  // Ask before dialling.
  bool confirm = false;
  TMethod method = dmTone;
  QString numberToDial;

  // Opens the port, sends the dial command, tells the user to pick up the
  // phone, hangs the modem up and closes the port. Failures are told to
  // the user.
  Result dial();

 private:
  platform::Ui& ui_;
  PortDevices devices_;
};

}  // namespace dialer
