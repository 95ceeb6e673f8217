// The Intelligent Mail barcode: ImbCode (what the code holds: the tracking
// code of barcode identifier, service type, mailer ID and serial number,
// the routing code of a record's ZIP code, the bar states libzint encodes
// them into, and the bars' sizes) and TGIMBarCode, the layout object that
// prints it on labels and envelopes.
#pragma once

#include "layout/graphic_control.h"

namespace data {
class Settings;
}

namespace layout {

// Where a barcode's serial number comes from: a counter that every printed
// piece advances (kept per mailer ID in the settings file), or one fixed
// number.
enum class TImbSerialSource { ssCounter, ssFixed };

namespace ImbCode {

// Inches, the postal standard's nominal sizes: bars 0.020 wide at 22 to the
// inch; a full bar 0.145 high, the tracker (the middle stretch every bar
// has) 0.048, an ascender or descender the tracker plus the stretch above or
// below it.
constexpr double kBarWidth = 0.020;
constexpr double kBarPitch = 1.0 / 22.0;
constexpr double kFullBarHeight = 0.145;
constexpr double kTrackerHeight = 0.048;
constexpr double kTrackerTop = (kFullBarHeight - kTrackerHeight) / 2.0;
constexpr int kBars = 65;
// From the first bar's left edge to the last bar's right edge.
constexpr double kLength = (kBars - 1) * kBarPitch + kBarWidth;

// The 65 bar states of a tracking code (20 digits) and a routing code (0,
// 5, 9 or 11 digits): 'F' full, 'A' ascender, 'D' descender, 'T' tracker.
// Empty with *error when libzint refuses the digits.
QString bars(const QString& tracking, const QString& routing, QString* error = nullptr);

// Each bar's rectangle in inches, for a barcode whose top-left corner (the
// top of the first full bar) is at (x, y).
std::vector<QRectF> barRects(const QString& states, double x, double y);

// The 20 digits of the tracking code; the serial is padded to the length
// the mailer ID leaves it.
QString trackingCode(const QString& barcodeIdentifier, const QString& serviceType,
                     const QString& mailerId, qint64 serial);

// Digits of the serial number with a mailer ID: 9 after a 6-digit one, 6
// after a 9-digit one; 0 for a mailer ID that is neither.
int serialDigits(const QString& mailerId);
// The first serial a mailer ID does not have: 10 to the power of its
// serial digits.
qint64 serialLimit(const QString& mailerId);

// The routing code of a record: the ZIP code's 5 or 9 digits and, after a
// ZIP+4 when withDeliveryPoint, the delivery point digits of the street
// address, as a POSTNET code takes them. False for a ZIP code that gives
// none of those lengths (the record gets no barcode).
bool routingCode(const QString& zip, const QString& address, bool withDeliveryPoint,
                 QString* routing);

// What is wrong with each setting, in the words the settings dialog shows;
// empty when it is right.
QString barcodeIdentifierProblem(const QString& id);
QString serviceTypeProblem(const QString& serviceType);
QString mailerIdProblem(const QString& mailerId);
// A fixed serial number: up to serialDigits(mailerId) digits.
QString serialNumberProblem(const QString& serial, const QString& mailerId);

}  // namespace ImbCode

// The settings a user chooses for a barcode in its dialog.
struct ImbSettings {
  QString barcodeIdentifier = QStringLiteral("00");
  QString serviceType;
  QString mailerId;
  TImbSerialSource serialSource = TImbSerialSource::ssCounter;
  QString serialNumber;       // the fixed serial (ssFixed)
  bool deliveryPoint = true;  // the routing code takes the street's delivery point

  // The first setting that is wrong, in the dialog's words; empty when
  // every one is right.
  QString problem() const;
};

// The settings file's section of the settings new barcodes start with: the
// mailer ID, service type and barcode identifier last chosen, so that they
// are given once.
inline constexpr char kImbDefaultsSection[] = "IntelligentMail";
ImbSettings readImbDefaults(const data::Settings& settings);
// False (lastError() of the settings says why) when the file cannot be
// written.
bool writeImbDefaults(data::Settings& settings, const ImbSettings& chosen);

// "MAILERID:SERVICETYPE[:BARCODEID]" as the batch printer's --imb gives it;
// false with *problem, the settings dialog's words, when a setting is wrong.
bool parseImbOption(const QString& text, ImbSettings* out, QString* problem);

// Registers the class for reading by its name; false for another name.
bool registerImbBarcodeClass(const QString& className);

class TGIMBarCode : public TGGraphicControl {
 public:
  TGIMBarCode();
  QString className() const override { return QStringLiteral("TGIMBarCode"); }

  const QString& zipCodeField() const { return zipCodeField_; }
  void setZipCodeField(const QString& s) { zipCodeField_ = s; }
  // The street address field whose house number gives the delivery point
  // digits; empty: the routing code is the ZIP code alone.
  const QString& addressField() const { return addressField_; }
  void setAddressField(const QString& s) { addressField_ = s; }
  const QString& barcodeIdentifier() const { return barcodeIdentifier_; }
  void setBarcodeIdentifier(const QString& s) { barcodeIdentifier_ = s; }
  const QString& serviceType() const { return serviceType_; }
  void setServiceType(const QString& s) { serviceType_ = s; }
  const QString& mailerId() const { return mailerId_; }
  void setMailerId(const QString& s) { mailerId_ = s; }
  TImbSerialSource serialSource() const { return serialSource_; }
  void setSerialSource(TImbSerialSource s) { serialSource_ = s; }
  // The fixed serial number (ssFixed).
  const QString& serialNumber() const { return serialNumber_; }
  void setSerialNumber(const QString& s) { serialNumber_ = s; }
  // Whether the settings make a barcode at all (every one of them right).
  bool settingsValid() const;
  ImbSettings settings() const;
  // Takes the dialog's settings, with the change notification. The
  // delivery point comes from the address field the object has, or from
  // "STREET" when it had none.
  void applySettings(const ImbSettings& chosen);

  // The texts of the current record.
  const QString& zipText() const { return zipText_; }
  const QString& addressText() const { return addressText_; }
  // The bar states the current record prints with this serial; empty when
  // it prints none.
  QString barsFor(qint64 serial) const;

  // The "Intelligent Mail Barcode" settings dialog; true on Ok.
  bool editSettings() { return requestEdit(ObjectEdit::ImbSettings); }

  void refreshData() override;
  // Prints the record's barcode and, with the counter, takes the next
  // serial of the mailer ID from the design's run; a mailer ID with no
  // serial left stops the run instead.
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void paint(QPainter& p) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  QString zipCodeField_;
  QString addressField_;
  QString barcodeIdentifier_ = QStringLiteral("00");
  QString serviceType_;
  QString mailerId_;
  TImbSerialSource serialSource_ = TImbSerialSource::ssCounter;
  QString serialNumber_;
  QString zipText_;
  QString addressText_;
};

}  // namespace layout
