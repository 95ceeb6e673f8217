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

// The stored offset for the mark at m measured d off under the correction
// scale s, and back (see the header).
double offsetFor(double m, double d, double s) {
  return m - s * (m + d);
}

double measuredFor(double m, double offset, double s) {
  return s > 0 ? (m - offset) / s - m : -offset;
}

}  // namespace

QStringList PrinterCalibrationEntry::texts(const platform::Calibration& c) {
  return {plain(measuredFor(kAcrossMark, c.offsetX, c.scaleX)),
          plain(measuredFor(kDownMark, c.offsetY, c.scaleY)), plain(c.scaleX), plain(c.scaleY)};
}

platform::Calibration PrinterCalibrationEntry::fromMeasured(double right, double down,
                                                            double scaleAcross, double scaleDown) {
  // An untouched field must not store "-0".
  auto tidy = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
  return {tidy(offsetFor(kAcrossMark, right, scaleAcross)),
          tidy(offsetFor(kDownMark, down, scaleDown)), scaleAcross, scaleDown};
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
