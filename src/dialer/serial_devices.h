// The serial devices the system has, for the dialer's choice of the device
// behind each port.
#pragma once

#include <QStringList>

namespace dialer {

// Device files (/dev/ttyS0, /dev/ttyUSB0, /dev/ttyACM0, ...), sorted.
QStringList systemSerialDevices();

}  // namespace dialer
