/*
 * Reads and writes the dialer's choices under one settings section, with keys Prefix, Init, Port,
 * Method and Device1 to Device4. Loading starts from the struct's defaults and replaces only
 * values that are present and valid; saving writes every key in one call.
 */
#include "dialer/dialing_settings.h"

namespace dialer {

namespace {

const QString kSection = QStringLiteral("Dialing");

QString deviceKey(int port) {
  // Port 0 gives "Device1".
  return QStringLiteral("Device%1").arg(port + 1);
}

int inRange(int value, int last) {
  // Out-of-range values fall back to 0, not to the nearest end; a stored Port of 7 reads as COM 1.
  return value >= 0 && value <= last ? value : 0;
}

}  // namespace

PortDevices DialingSettings::defaultDevices() {
  PortDevices d;
  for (int i = 0; i < kPortCount; ++i) d[i] = QStringLiteral("/dev/ttyS%1").arg(i);
  return d;
}

DialingSettings loadDialingSettings(const data::Settings& settings) {
  DialingSettings s;
  s.prefix = settings.readString(kSection, "Prefix");
  s.init = settings.readString(kSection, "Init");
  s.port = inRange(settings.readInt(kSection, "Port", 0), kPortCount - 1);
  s.method = inRange(settings.readInt(kSection, "Method", 0), 1);
  for (int i = 0; i < kPortCount; ++i) {
    const QString device = settings.readString(kSection, deviceKey(i)).trimmed();
    // A blank or all-space entry keeps that port's default device.
    if (!device.isEmpty()) s.devices[i] = device;
  }
  return s;
}

bool saveDialingSettings(data::Settings& settings, const DialingSettings& values) {
  QList<data::Settings::KeyValue> kv = {{"Prefix", values.prefix},
                                        {"Init", values.init},
                                        {"Port", QString::number(values.port)},
                                        {"Method", QString::number(values.method)}};
  // All four device keys are written, defaults included.
  for (int i = 0; i < kPortCount; ++i) kv.append({deviceKey(i), values.devices[i]});
  return settings.writeValues(kSection, kv);
}

}  // namespace dialer
