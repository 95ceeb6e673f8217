// The reference tools the barcodes are checked against, which know nothing
// of ours: zint's command line (its --dump of a symbol's modules),
// poppler's pdftoppm (a printed PDF rendered to pixels) and zbar's zbarimg
// (a barcode in a picture read back). All come from scripts/install-deps.sh.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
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

}  // namespace layout
