/*
 * Reads and writes printer settings through Settings. The PDF printer switch decides which printer
 * list programPrinters builds. Each printer's calibration is stored as one line of four
 * space-separated numbers under the printer's name.
 */
#include "data/printer_settings.h"

#include <QStringList>

#include "data/settings.h"
#include "platform/qt_printers.h"

namespace data {
namespace {

const QString kCalibrationSection = QStringLiteral("Printer Calibration");

}  // namespace

bool pdfPrinterEnabled(const Settings& settings) {
  return settings.readBool(QStringLiteral("Misc"), QStringLiteral("PdfPrinter"), true);
}

std::unique_ptr<platform::Printers> programPrinters(const Settings& settings) {
  return std::make_unique<platform::QtPrinters>(pdfPrinterEnabled(settings));
}

platform::Calibration printerCalibration(const Settings& settings, const QString& printer) {
  const QStringList parts =
      settings.readString(kCalibrationSection, printer).split(' ', Qt::SkipEmptyParts);
  if (parts.size() != 4) return {};
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toDouble(&ok);
    if (!ok) return {};
  }
  // Written as !(v > 0) so that NaN scales are refused along with zero and negative ones.
  if (!(v[2] > 0) || !(v[3] > 0)) return {};
  return {v[0], v[1], v[2], v[3]};
}

bool writePrinterCalibration(Settings& settings, const QString& printer,
                             const platform::Calibration& c) {
  // An identity calibration is stored as no entry at all, so the section keeps keys only for
  // printers that need correcting.
  if (c.isIdentity()) return settings.removeKey(kCalibrationSection, printer);
  return settings.writeString(
      kCalibrationSection, printer,
      QStringLiteral("%1 %2 %3 %4").arg(c.offsetX).arg(c.offsetY).arg(c.scaleX).arg(c.scaleY));
}

std::function<platform::Calibration(const QString&)> calibrationSource(
    const QString& settingsPath) {
  // The lambda copies the path and builds a fresh Settings on every call, so each job reads the
  // file as it stands then.
  return [settingsPath](const QString& printer) {
    return printerCalibration(Settings(settingsPath), printer);
  };
}

}  // namespace data
