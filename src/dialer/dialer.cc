/*
 * Turns a number into a Hayes dial command and runs one dial through a ModemLine. The steps are an
 * optional confirmation, a character check, opening the chosen port's device, writing the command
 * within the time limit, telling the user to pick up, and then sending the hang-up. Each failure
 * reaches the user as one message and as a Result, while a cancel ends silently. The line closes
 * when it leaves scope at the end of dial().
 */
#include "dialer/dialer.h"

#include "dialer/modem_line.h"
#include "platform/ui.h"

namespace dialer {

QString portName(TComPort port) {
  // TComPort counts from 0, so dpCOM3 (2) gives "COM3".
  return QStringLiteral("COM%1").arg(int(port) + 1);
}

QByteArray dialCommand(const QString& number, TMethod method) {
  QByteArray command = "ATDT" + number.toLatin1() + "\r\n";
  // Index 3 is the 'T' of "ATDT", so pulse gives, for "555", "ATDP555\r\n".
  if (method == dmPulse) command[3] = 'P';
  return command;
}

bool isDialable(const QString& number) {
  for (QChar c : number)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  // An empty number passes, and so do blanks, hyphens and parentheses.
  return true;
}

TDialer::Result TDialer::dial() {
  if (confirm &&
      !ui_.yesNoBox("About to dial the number " + numberToDial + ". Are you sure?", "Confirm"))
    return Result::kDeclined;
  if (!isDialable(numberToDial)) {
    ui_.infoBox("Unable to dial number");
    return Result::kDialFailed;
  }
  ModemLine line(markerFolder);
  // devices_ is indexed by the enum's value, 0 to 3.
  if (!line.open(devices_[comPort])) {
    ui_.infoBox("Unable to open " + portName(comPort));
    return Result::kOpenFailed;
  }
  // A timeout and a write error both end as kDialFailed with the same message.
  switch (line.write(dialCommand(numberToDial, method), writeTimeoutMs, cancelRequested)) {
    case ModemLine::WriteResult::kWritten:
      break;
    case ModemLine::WriteResult::kCancelled:
      return Result::kCancelled;
    case ModemLine::WriteResult::kFailed:
    case ModemLine::WriteResult::kTimedOut:
      ui_.infoBox("Unable to dial number");
      return Result::kDialFailed;
  }
  ui_.infoBox("Pick up phone");
  // The call is with the handset by now, so a hang-up that does not get
  // through has nothing left to spoil and is not worth a message.
  line.write(kHangUp, writeTimeoutMs, cancelRequested);
  return Result::kDialled;
}

}  // namespace dialer
