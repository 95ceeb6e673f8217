/*
 * Lists the system locations of the serial ports Qt reports, leaving out empty and repeated ones,
 * in sorted order.
 */
#include "dialer/serial_devices.h"

#include <QSerialPortInfo>

namespace dialer {

QStringList systemSerialDevices() {
  QStringList devices;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
    const QString location = port.systemLocation();
    if (!location.isEmpty() && !devices.contains(location)) devices.append(location);
  }
  devices.sort();
  return devices;
}

}  // namespace dialer
