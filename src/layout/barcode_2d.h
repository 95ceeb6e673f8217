// TGBarCode2D: a general barcode on a label or envelope, a QR Code, a Data
// Matrix or a Code 128 of a record's field (a member number, a web
// address) or of a fixed text, encoded by libzint and printed as filled
// modules in inches.
#pragma once

#include "layout/graphic_control.h"
#include "layout/zint_symbols.h"

namespace layout {

enum class TBarcodeSymbology { bsQRCode, bsDataMatrix, bsCode128 };
enum class TQrErrorCorrection { ecLow, ecMedium, ecQuartile, ecHigh };

// What the user chooses in the "Barcode" dialog.
struct Barcode2DSettings {
  TBarcodeSymbology symbology = TBarcodeSymbology::bsQRCode;
  QString dataFieldName;  // the field coded; empty: the fixed text
  QString text;           // the fixed text
  int moduleSize = 20;    // thousandths of an inch: a module's side, a bar's narrowest width
  TQrErrorCorrection errorCorrection = TQrErrorCorrection::ecMedium;
};

// Module sizes the dialog and streams accept, thousandths of an inch.
inline constexpr int kMinModuleSize = 5;
inline constexpr int kMaxModuleSize = 200;
// The longest fixed text a design holds.
inline constexpr int kMaxBarcodeText = 2000;

// The symbology's name as the dialog shows it ("QR Code").
QString symbologyName(TBarcodeSymbology s);
// Encodes a text as the settings' symbology; false with *error in the
// program's words when it cannot hold it.
bool encodeBarcodeText(const Barcode2DSettings& settings, const QString& text, ZintSymbol* out,
                       QString* error);

// Registers the class for reading by its name; false for another name.
bool registerBarcode2DClass(const QString& className);

class TGBarCode2D : public TGGraphicControl {
 public:
  TGBarCode2D();
  QString className() const override { return QStringLiteral("TGBarCode2D"); }

  const Barcode2DSettings& settings() const { return settings_; }
  // Takes the dialog's settings, with the change notification.
  void applySettings(const Barcode2DSettings& chosen);
  void setSettingsQuietly(const Barcode2DSettings& s) { settings_ = s; }

  // The text coded for the current record: the field's value (trailing
  // blanks cut) or the fixed text.
  const QString& value() const { return value_; }
  // The fields the dialog offers: visible character fields of the record
  // source, as (name, display label).
  std::vector<std::pair<QString, QString>> selectableFields() const;

  // The "Barcode" settings dialog; true on Ok.
  bool editSettings() { return requestEdit(ObjectEdit::BarcodeSettings); }

  void refreshData() override;
  // Prints the symbol from the object's top-left corner, each module
  // moduleSize thousandths of an inch; a Code 128's bars are the object's
  // height. A value the symbology cannot hold prints nothing.
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void paint(QPainter& p) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

  // The modules' rectangles in inches for a symbol, from (x, y); runs of
  // dark modules in a row are one rectangle.
  std::vector<QRectF> moduleRects(const ZintSymbol& symbol, double x, double y) const;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  // The symbol's size in the design's pixels (a Code 128 keeps the
  // object's height).
  QSize symbolPixels(const ZintSymbol& symbol) const;

  Barcode2DSettings settings_;
  QString value_;
};

}  // namespace layout
