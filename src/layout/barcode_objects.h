// The postal barcode objects: TGPostNetBarCode (the POSTNET code of the
// record's ZIP code, optionally with the delivery point digits of the street
// address) and TGFIMBarCode (a Facing Identification Mark of type A, B or C),
// and PostnetCode, the plain computation of the digits and bars they print.
//
// Bar sizes are the postal standards' inches; they are printed in inches so
// that the printer's resolution never changes them.
#pragma once

#include "layout/graphic_control.h"

class QAction;

namespace layout {

enum class TPostNetBarCodeType { pnbc5Digit, pnbc9Digit, pnbc11Digit };
enum class TFIMBarCodeType { fimTypeA, fimTypeB, fimTypeC };

// What a POSTNET code holds, without any drawing.
namespace PostnetCode {
// The two delivery point digits of a street address: the last two digits
// of its rightmost number that is neither a fraction nor an ordinal; "99"
// when there is none or the address is a military one (APO, FPO).
QString deliveryPoint(const QString& address);
// The digit that makes the digit sum a multiple of ten.
int checkDigit(const QString& digits);
// The digits coded, check digit included: 5, 9 (ZIP+4) or 11 (ZIP+4 and
// delivery point) digits plus one. Empty when the ZIP is no ZIP: shorter
// than 5 characters, outside "00000" to "99999-9999", or a digit count that
// is no POSTNET length; such a record prints no barcode.
QString codedDigits(const QString& zip, const QString& address, TPostNetBarCodeType type);
// The bars of coded digits, frame bars included: 'F' full, 'H' half.
QString bars(const QString& codedDigits);
}  // namespace PostnetCode

// Registers a barcode class for reading by its name; false for a name that
// is no barcode class.
bool registerBarcodeObjectClass(const QString& className);

class TGPostNetBarCode : public TGGraphicControl {
 public:
  TGPostNetBarCode();
  QString className() const override { return QStringLiteral("TGPostNetBarCode"); }

  const QString& zipCodeField() const { return zipCodeField_; }
  void setZipCodeField(const QString& s) { zipCodeField_ = s; }
  const QString& addressField() const { return addressField_; }
  void setAddressField(const QString& s) { addressField_ = s; }
  TPostNetBarCodeType barCodeType() const { return barCodeType_; }
  void setBarCodeType(TPostNetBarCodeType t) { barCodeType_ = t; }
  // The texts of the current record.
  const QString& zipText() const { return zipText_; }
  const QString& addressText() const { return addressText_; }

  void refreshData() override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void paint(QPainter& p) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 private:
  QString zipCodeField_;
  QString addressField_;
  TPostNetBarCodeType barCodeType_ = TPostNetBarCodeType::pnbc11Digit;
  QString zipText_;
  QString addressText_;
};

class TGFIMBarCode : public TGGraphicControl {
 public:
  TGFIMBarCode();
  QString className() const override { return QStringLiteral("TGFIMBarCode"); }

  TFIMBarCodeType fimType() const { return fimType_; }
  // Sets the type with the change notification (the menu's command).
  void setFimType(TFIMBarCodeType t);
  // The 17 positions of a type, '1' where a bar stands.
  static QString pattern(TFIMBarCodeType t);

  void menuOpening() override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void paint(QPainter& p) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  TFIMBarCodeType fimType_ = TFIMBarCodeType::fimTypeA;
  QAction* typeItems_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace layout
