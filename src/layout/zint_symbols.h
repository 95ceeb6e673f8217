// ZintSymbol and encodeSymbol: the one door to libzint, which encodes every
// barcode the program does not draw from a table of its own (the
// Intelligent Mail barcode, QR Code, Data Matrix, Code 128). What comes back
// is the symbol's grid of modules; the objects draw it in inches.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace layout {

enum class Symbology { IntelligentMail, QRCode, DataMatrix, Code128 };

// QR Code's four levels of error correction (L, M, Q, H: about 7, 15, 25
// and 30 per cent of the symbol may be lost).
enum class QrErrorCorrection { Low, Medium, Quartile, High };

struct ZintSymbol {
  int rows = 0;
  int width = 0;  // modules across
  // Heights of the rows in modules, as libzint gives them (0 for a row
  // that takes what is left, as a linear code's single row does).
  std::vector<float> rowHeights;
  std::vector<std::vector<bool>> modules;  // [row][column], true where dark

  bool isSet(int row, int column) const { return modules[size_t(row)][size_t(column)]; }
};

// Encodes data (UTF-8 text; the Intelligent Mail barcode takes its
// tracking and routing code as "TRACKING-ROUTING"). False with *error,
// libzint's own words, when the symbology cannot hold the data.
bool encodeSymbol(Symbology symbology, const QByteArray& data, ZintSymbol* out, QString* error,
                  QrErrorCorrection level = QrErrorCorrection::Medium);

}  // namespace layout
