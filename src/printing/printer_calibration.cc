#include "printing/printer_calibration.h"

#include <cmath>

namespace printing {
namespace {

// How the fields are called in messages.
const char* const kFieldNames[] = {"distance to the right", "distance down", "scale across",
                                   "scale down"};

// A number as the user would write it: no exponent, no trailing zeros.
QString plain(double v) {
  QString s = QString::number(v, 'f', 4);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

}  // namespace

QStringList PrinterCalibrationEntry::texts(const platform::Calibration& c) {
  return {plain(-c.offsetX), plain(-c.offsetY), plain(c.scaleX), plain(c.scaleY)};
}

platform::Calibration PrinterCalibrationEntry::fromMeasured(double right, double down,
                                                            double scaleAcross, double scaleDown) {
  // 0 - x would store "-0" for an untouched field; keep it 0.
  return {right == 0 ? 0 : -right, down == 0 ? 0 : -down, scaleAcross, scaleDown};
}

QString PrinterCalibrationEntry::read(const QStringList& texts, platform::Calibration* out,
                                      int* badField) {
  double v[FieldCount] = {};
  for (int i = 0; i < FieldCount; ++i) {
    const QString name = QString::fromLatin1(kFieldNames[i]);
    auto refuse = [&](const QString& message) {
      if (badField) *badField = i;
      return message;
    };
    bool ok = false;
    const QString text = i < texts.size() ? texts[i].trimmed() : QString();
    v[i] = text.toDouble(&ok);
    if (!ok || !std::isfinite(v[i]))
      return refuse(QStringLiteral("The %1 must be a number.").arg(name));
    if (i < ScaleAcross && std::abs(v[i]) > kMaxOffset) {
      return refuse(
          QStringLiteral("The %1 must lie between -%2 and %2 inch.").arg(name, plain(kMaxOffset)));
    }
    if (i >= ScaleAcross && (v[i] < kMinScale || v[i] > kMaxScale)) {
      return refuse(QStringLiteral("The %1 must lie between %2 and %3.")
                        .arg(name, plain(kMinScale), plain(kMaxScale)));
    }
  }
  *out = fromMeasured(v[Right], v[Down], v[ScaleAcross], v[ScaleDown]);
  return {};
}

}  // namespace printing
