/*
 * Turns a TGBarCode2D's settings and the current record into a libzint symbol and draws it as
 * black rectangles, in inches on the print canvas or in pixels on the design. refreshData fills
 * value_ from the chosen field or from the fixed text. printObject and paint then encode value_
 * afresh through encodeBarcodeText and lay out its dark modules with moduleRects. writeProperties
 * and readProperty carry the settings through design streams, and registerBarcode2DClass lets a
 * reader build the object from its class name.
 */
#include "layout/barcode_2d.h"

#include <QMenu>
#include <cmath>

#include "data/record_cursor.h"
#include "data/text_helpers.h"
#include "layout/layout_stream.h"
#include "platform/print_canvas.h"

namespace layout {
namespace {

// Stream names of the values, listed in the same order as TBarcodeSymbology and TQrErrorCorrection
// declare them.
const char* const kSymbologyNames[] = {"bsQRCode", "bsDataMatrix", "bsCode128"};
const char* const kErrorCorrectionNames[] = {"ecLow", "ecMedium", "ecQuartile", "ecHigh"};

// A value outside the three symbologies, as an integer cast can produce, leaves the switch and is
// coded as a QR Code.
Symbology zintKind(TBarcodeSymbology s) {
  switch (s) {
    case TBarcodeSymbology::bsQRCode:
      return Symbology::QRCode;
    case TBarcodeSymbology::bsDataMatrix:
      return Symbology::DataMatrix;
    case TBarcodeSymbology::bsCode128:
      return Symbology::Code128;
  }
  return Symbology::QRCode;
}

}  // namespace

QString symbologyName(TBarcodeSymbology s) {
  switch (s) {
    case TBarcodeSymbology::bsQRCode:
      return QStringLiteral("QR Code");
    case TBarcodeSymbology::bsDataMatrix:
      return QStringLiteral("Data Matrix");
    case TBarcodeSymbology::bsCode128:
      return QStringLiteral("Code 128");
  }
  return {};
}

bool encodeBarcodeText(const Barcode2DSettings& settings, const QString& text, ZintSymbol* out,
                       QString* error) {
  if (text.isEmpty()) {
    if (error) *error = QStringLiteral("There is no text to code.");
    return false;
  }
  QString why;
  // The encoder gets the text's UTF-8 bytes. The error-correction level is passed by its integer
  // value, so TQrErrorCorrection and QrErrorCorrection must keep the same order. The encoder's own
  // reason is dropped, and error may be null, as printing and painting pass it.
  if (encodeSymbol(zintKind(settings.symbology), text.toUtf8(), out, &why,
                   QrErrorCorrection(int(settings.errorCorrection)))) {
    return true;
  }
  if (error)
    *error = QStringLiteral("A %1 cannot hold this text.").arg(symbologyName(settings.symbology));
  return false;
}

bool registerBarcode2DClass(const QString& className) {
  if (className != QLatin1String("TGBarCode2D")) return false;
  registerLayoutClass(className, [] { return std::make_unique<TGBarCode2D>(); });
  return true;
}

TGBarCode2D::TGBarCode2D() {
  // Starts as a half-inch square on screen, e.g. 48 pixels a side at 96 pixels per inch; paint
  // resizes it once a symbol is coded.
  const int side = screenPixelsPerInch() / 2;
  setSizeQuietly(side, side);
}

void TGBarCode2D::applySettings(const Barcode2DSettings& chosen) {
  // refreshData runs before changed(), so value_ already holds the new field's or text's value
  // when the change is announced.
  settings_ = chosen;
  refreshData();
  changed();
}

std::vector<std::pair<QString, QString>> TGBarCode2D::selectableFields() const {
  std::vector<std::pair<QString, QString>> fields;
  // Without a host or a record source the list is empty, and the dialog then offers only Fixed
  // text.
  const data::RecordCursor* cursor = host() ? host()->dataSet() : nullptr;
  if (!cursor) return fields;
  for (const data::PersistentField& f : cursor->fields()) {
    if (f.kind == data::FieldKind::kText && f.visible) fields.emplace_back(f.name, f.label);
  }
  return fields;
}

void TGBarCode2D::refreshData() {
  ObjectHost* h = host();
  if (settings_.dataFieldName.isEmpty()) {
    value_ = settings_.text;
  } else {
    data::RecordCursor* cursor = h ? h->dataSet() : nullptr;
    // Cleared first so that a missing record or an unknown field codes nothing rather than the
    // last record's value. Only a field's text is trimmed; a fixed text is coded as typed.
    value_.clear();
    if (cursor && cursor->hasRecord() && cursor->fieldIndex(settings_.dataFieldName) >= 0)
      value_ = data::trimRight(cursor->text(settings_.dataFieldName));
  }
  if (!(h && h->isPrinting())) repaint();
}

std::vector<QRectF> TGBarCode2D::moduleRects(const ZintSymbol& symbol, double x, double y) const {
  std::vector<QRectF> rects;
  // moduleSize is in thousandths of an inch, so 20 gives modules 0.02 inch wide. A Code 128 has
  // one row of bars, each as tall as the object; square codes use rows one module high.
  const double module = settings_.moduleSize / 1000.0;
  const bool linear = settings_.symbology == TBarcodeSymbology::bsCode128;
  const double rowHeight = linear ? toInches(height()) : module;
  for (int row = 0; row < symbol.rows; ++row) {
    const double top = y + row * rowHeight;
    for (int col = 0; col < symbol.width;) {
      if (!symbol.isSet(row, col)) {
        ++col;
        continue;
      }
      // Extends the run over the adjacent dark modules: a row read 0111010 gives one rectangle
      // from x + 0.02 to x + 0.08 (at 0.02 inch) and one over column 5.
      int end = col;
      while (end < symbol.width && symbol.isSet(row, end)) ++end;
      rects.emplace_back(QPointF(x + col * module, top),
                         QPointF(x + end * module, top + rowHeight));
      col = end;
    }
  }
  return rects;
}

QSize TGBarCode2D::symbolPixels(const ZintSymbol& symbol) const {
  // At 96 pixels per inch, 20 thousandths is 1.92 pixels a module, so a 21-module-wide symbol
  // needs ceil(40.32) = 41 pixels. No side is ever less than one pixel.
  const double module = settings_.moduleSize / 1000.0 * screenPixelsPerInch();
  const int w = std::max(1, int(std::ceil(symbol.width * module)));
  if (settings_.symbology == TBarcodeSymbology::bsCode128) return QSize(w, height());
  return QSize(w, std::max(1, int(std::ceil(symbol.rows * module))));
}

void TGBarCode2D::printObject(platform::PrintCanvas& canvas, double left, double top) {
  ZintSymbol symbol;
  if (!encodeBarcodeText(settings_, value_, &symbol, nullptr)) return;
  // The position is the caller's offset plus the object's own position, converted from design
  // pixels to inches.
  canvas.fillBars(moduleRects(symbol, left + toInches(this->left()), top + toInches(this->top())),
                  Qt::black);
}

void TGBarCode2D::paint(QPainter& p) {
  ZintSymbol symbol;
  const QRect shown = displayRect();
  if (!encodeBarcodeText(settings_, value_, &symbol, nullptr)) {
    // Nothing to code for this record: the object still shows where it is.
    p.save();
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawRect(shown.adjusted(0, 0, -1, -1));
    p.drawText(shown, Qt::AlignCenter | Qt::TextWordWrap, symbologyName(settings_.symbology));
    p.restore();
    return;
  }
  const QSize size = symbolPixels(symbol);
  // The object takes the symbol's size, so its outline follows the code as the text or module size
  // changes. The display rectangle is read again after the resize.
  setSizeQuietly(size.width(), size.height());
  const double pixels = screenPixelsPerInch() * double(scale());
  const QRect now = displayRect();
  p.save();
  // Without antialiasing, adjacent module rectangles meet without grey seams on the white ground.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(now, Qt::white);
  for (const QRectF& r : moduleRects(symbol, 0, 0)) {
    // moduleRects works in inches from (0, 0); multiplying by pixels per inch at the current zoom
    // places each run inside the displayed rectangle.
    p.fillRect(QRectF(now.left() + r.left() * pixels, now.top() + r.top() * pixels,
                      r.width() * pixels, r.height() * pixels),
               Qt::black);
  }
  p.restore();
}

void TGBarCode2D::addMenuItems(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(QStringLiteral("Barcode Settings"), [this] { editSettings(); });
}

void TGBarCode2D::writeProperties(LayoutWriter& w) const {
  // Base properties come first. An empty field name or text is left out, while module size and
  // error correction are always written.
  TGGraphicControl::writeProperties(w);
  writeEnum(w, "Symbology", settings_.symbology, kSymbologyNames);
  if (!settings_.dataFieldName.isEmpty()) {
    w.writeProperty("DataFieldName");
    w.writeString(settings_.dataFieldName);
  }
  if (!settings_.text.isEmpty()) {
    w.writeProperty("Text");
    w.writeString(settings_.text);
  }
  w.writeProperty("ModuleSize");
  w.writeInteger(settings_.moduleSize);
  writeEnum(w, "ErrorCorrection", settings_.errorCorrection, kErrorCorrectionNames);
}

bool TGBarCode2D::readProperty(const QByteArray& path, LayoutReader& r) {
  // Each value is read within bounds (name and text lengths, module size 5 to 200). A name not
  // handled here goes to the base class, whose result is returned.
  if (path == "Symbology") {
    settings_.symbology = readEnum(r, kSymbologyNames, settings_.symbology);
  } else if (path == "DataFieldName") {
    settings_.dataFieldName = r.readString(kMaxNameLength);
  } else if (path == "Text") {
    settings_.text = r.readString(kMaxBarcodeText);
  } else if (path == "ModuleSize") {
    settings_.moduleSize = r.readInteger(kMinModuleSize, kMaxModuleSize);
  } else if (path == "ErrorCorrection") {
    settings_.errorCorrection = readEnum(r, kErrorCorrectionNames, settings_.errorCorrection);
  } else {
    return TGGraphicControl::readProperty(path, r);
  }
  return true;
}

}  // namespace layout
