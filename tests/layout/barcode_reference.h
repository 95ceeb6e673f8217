// The reference tools the barcodes are checked against, which know nothing
// of ours: zint's command line (its --dump of a symbol's modules),
// poppler's pdftoppm (a printed PDF rendered to pixels) and zbar's zbarimg
// (a barcode in a picture read back). All come from scripts/install-deps.sh.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

namespace layout {

// The tool's standard output; a failed run is a test failure (and gives
// nothing).
inline QByteArray runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                  << " failed (installed by scripts/install-deps.sh?): "
                  << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

// zint --dump prints one row of hexadecimal bytes per module row, a module
// per bit; the rows are padded to whole nibbles. options: zint's own (the
// symbol's size or error correction).
inline std::vector<QString> zintRows(const QString& symbology, const QString& data,
                                     const QStringList& options = {}) {
  const QString dump = QString::fromLatin1(
      runTool("zint", QStringList{"-b", symbology, "-d", data, "--dump"} + options));
  std::vector<QString> rows;
  for (const QString& line : dump.split('\n', Qt::SkipEmptyParts)) {
    QString bits;
    const QString hex = QString(line).remove(' ');
    for (QChar c : hex) {
      bits += QString::number(QString(c).toInt(nullptr, 16), 2).rightJustified(4, '0');
    }
    rows.push_back(bits);
  }
  return rows;
}

// zint's Intelligent Mail barcode as bar states: its three rows hold the
// ascenders, the trackers and the descenders, a bar on every second
// module. 'F' full, 'A' ascender, 'D' descender, 'T' tracker.
inline QString zintImbStates(const QString& tracking, const QString& routing) {
  const auto rows = zintRows("USPS_IMAIL", routing.isEmpty() ? tracking : tracking + "-" + routing);
  if (rows.size() != 3) {
    ADD_FAILURE() << "zint gave " << rows.size() << " rows for " << tracking.toStdString();
    return {};
  }
  QString states;
  for (int i = 0; i < 129; i += 2) {
    const bool up = rows[0][i] == '1', down = rows[2][i] == '1';
    states += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
  }
  return states;
}

// A bar of a barcode rendered into a picture, in inches from the
// picture's corner.
struct RenderedBar {
  double left, width, top, bottom;
};

// The bars a picture (dark on light, dpi pixels to the inch) shows along
// one row: each run of dark pixels is a bar, measured up and down along
// its middle column.
inline std::vector<RenderedBar> renderedBars(const QImage& picture, int dpi, int row) {
  auto dark = [&picture](int x, int y) { return qGray(picture.pixel(x, y)) < 128; };
  std::vector<RenderedBar> bars;
  for (int x = 0; x < picture.width(); ++x) {
    if (!dark(x, row)) continue;
    int end = x;
    while (end < picture.width() && dark(end, row)) ++end;
    const int mid = (x + end) / 2;
    int top = row, bottom = row;
    while (top > 0 && dark(mid, top - 1)) --top;
    while (bottom + 1 < picture.height() && dark(mid, bottom + 1)) ++bottom;
    bars.push_back(
        {double(x) / dpi, double(end - x) / dpi, double(top) / dpi, double(bottom + 1) / dpi});
    x = end;
  }
  return bars;
}

// The page area of a PDF from (x, y) inches, w by h inches, rendered by
// pdftoppm in grey at dpi, its corner at the pixel nearest (x, y); a null
// picture when it could not be.
inline QImage renderPdfArea(const QString& pdf, int page, int dpi, double x, double y, double w,
                            double h, const QString& stem) {
  runTool("pdftoppm",
          {"-r", QString::number(dpi), "-gray", "-singlefile", "-f", QString::number(page), "-l",
           QString::number(page), "-x", QString::number(int(x * dpi)), "-y",
           QString::number(int(y * dpi)), "-W", QString::number(int(w * dpi)), "-H",
           QString::number(int(h * dpi)), pdf, stem});
  return QImage(stem + ".pgm");
}

}  // namespace layout
