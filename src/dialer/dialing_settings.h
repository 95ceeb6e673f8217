// DialingSettings: what the dialer remembers between dials in [Dialing] of
// the settings file (prefix, the unused initialization string, port, method)
// and the device each of the ports COM 1 to COM 4 stands for.
#pragma once

#include <QString>
#include <array>

#include "data/settings.h"

namespace dialer {

inline constexpr int kPortCount = 4;
using PortDevices = std::array<QString, kPortCount>;

struct DialingSettings {
  QString prefix;
  // Kept for the modem initialization string the dialog never shows; it is
  // stored as it was read and never sent to the modem.
  QString init;
  int port = 0;    // 0 to 3: COM 1 to COM 4
  int method = 0;  // 0 tone, 1 pulse
  PortDevices devices = defaultDevices();

  // /dev/ttyS0 to /dev/ttyS3, the serial ports a PC names COM 1 to COM 4.
  static PortDevices defaultDevices();
};

// Missing keys, a port or method out of range and empty device names read
// as their defaults.
DialingSettings loadDialingSettings(const data::Settings& settings);
// All keys in one rewrite of the file; false (and settings.lastError())
// when the file cannot be written or cannot hold the text.
bool saveDialingSettings(data::Settings& settings, const DialingSettings& values);

}  // namespace dialer
