/*
 * Maps one of four symbologies onto libzint, encodes the given bytes and copies the result into a
 * plain ZintSymbol of row heights and a grid of dark and light modules. zintSymbology picks
 * libzint's constant, and encodeSymbol sets the input mode, warning level and per-symbology
 * options before ZBarcode_Encode. The unique_ptr with SymbolDeleter frees the libzint symbol on
 * every return after it is created.
 */
#include "layout/zint_symbols.h"

#include <zint.h>

#include <memory>

namespace layout {
namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

int zintSymbology(Symbology s) {
  switch (s) {
    case Symbology::IntelligentMail:
      return BARCODE_USPS_IMAIL;
    case Symbology::QRCode:
      return BARCODE_QRCODE;
    case Symbology::DataMatrix:
      return BARCODE_DATAMATRIX;
    case Symbology::Code128:
      return BARCODE_CODE128;
  }
  // A value outside the four enumerators is encoded as Code 128.
  return BARCODE_CODE128;
}

}  // namespace

bool encodeSymbol(Symbology symbology, const QByteArray& data, ZintSymbol* out, QString* error,
                  QrErrorCorrection level) {
  *out = ZintSymbol();
  // out has just been cleared, so every false return leaves an empty symbol.
  if (data.isEmpty() || data.size() > ZINT_MAX_DATA_LEN) {
    if (error) *error = QStringLiteral("No data to encode");
    return false;
  }
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) {
    if (error) *error = QStringLiteral("Out of memory");
    return false;
  }
  symbol->symbology = zintSymbology(symbology);
  symbol->input_mode = symbology == Symbology::IntelligentMail ? DATA_MODE : UNICODE_MODE;
  // A warning (a symbol made by bending the standard) is a failure too: a
  // code that scanners may refuse is worse than none.
  symbol->warn_level = WARN_FAIL_ALL;
  // libzint counts QR levels from 1: Low gives 1, the default Medium 2, High 4.
  if (symbology == Symbology::QRCode) symbol->option_1 = int(level) + 1;
  if (symbology == Symbology::DataMatrix) symbol->option_3 = DM_SQUARE;
  const int result = ZBarcode_Encode(
      symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
  if (result >= ZINT_ERROR) {
    if (error) *error = QString::fromUtf8(symbol->errtxt);
    return false;
  }
  out->rows = symbol->rows;
  out->width = symbol->width;
  out->rowHeights.assign(symbol->row_height, symbol->row_height + symbol->rows);
  out->modules.assign(size_t(symbol->rows), std::vector<bool>(size_t(symbol->width), false));
  // Example: column 10 of a row is read from byte 1, bit 2.
  for (int y = 0; y < symbol->rows; ++y) {
    for (int x = 0; x < symbol->width; ++x) {
      // libzint keeps eight modules to a byte, the first in the lowest bit.
      out->modules[size_t(y)][size_t(x)] = (symbol->encoded_data[y][x >> 3] >> (x & 7)) & 1;
    }
  }
  return true;
}

}  // namespace layout
