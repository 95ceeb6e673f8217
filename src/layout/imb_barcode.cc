/*
 * Builds Intelligent Mail barcodes. ImbCode checks the settings, assembles the 20-digit tracking
 * code and the routing code, has libzint encode them, and turns the result into 65 bar states and
 * then into rectangles in inches. ImbSettings and the defaults section carry the settings between
 * the dialog, the settings file and the --imb option. TGIMBarCode holds the settings and the
 * current record's ZIP and address texts, which refreshData fetches from the host's data set;
 * barsFor, printObject and paint all build their bars from those texts, so refreshData must have
 * run for the current record. When printing with the counter, the serial comes from the host's
 * MailerSerials before drawing, and take is called only after the bars are filled.
 */
#include "layout/imb_barcode.h"

#include <QMenu>
#include <cmath>

#include "data/record_cursor.h"
#include "data/settings.h"
#include "layout/barcode_objects.h"
#include "layout/layout_stream.h"
#include "layout/mailer_serials.h"
#include "layout/zint_symbols.h"
#include "platform/print_canvas.h"

namespace layout {
namespace {

// Indexed in the order of TImbSerialSource: ssCounter is 0 and ssFixed is 1.
const char* const kSerialSourceNames[] = {"ssCounter", "ssFixed"};

// The longest a stored setting may be: the settings are a few digits each,
// and anything longer is no design of this program.
constexpr int kMaxSettingLength = 20;

// Accepts ASCII digits only. An empty string counts as all digits, so every caller checks the
// length as well.
bool allDigits(const QString& s) {
  for (QChar c : s) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace

// --- ImbCode -------------------------------------------------------------------------------

namespace ImbCode {

QString bars(const QString& tracking, const QString& routing, QString* error) {
  QByteArray data = tracking.toLatin1();
  // The routing code follows a hyphen; for example, 20 tracking digits, '-' and 5 ZIP digits make
  // 26 characters, and with no routing code the data is the tracking digits alone.
  if (!routing.isEmpty()) data += '-' + routing.toLatin1();
  ZintSymbol symbol;
  if (!encodeSymbol(Symbology::IntelligentMail, data, &symbol, error)) return {};
  // libzint draws the code as three rows (ascenders, trackers, descenders)
  // with a bar on every second module.
  if (symbol.rows != 3 || symbol.width != 2 * kBars - 1) {
    if (error) *error = QStringLiteral("Unexpected symbol from the encoder");
    return {};
  }
  QString states;
  states.reserve(kBars);
  for (int i = 0; i < kBars; ++i) {
    // Row 0 holds the ascenders and row 2 the descenders. A bar set in both rows is full, and a
    // bar set in neither is the tracker alone.
    const bool up = symbol.isSet(0, 2 * i);
    const bool down = symbol.isSet(2, 2 * i);
    states += QLatin1Char(up && down ? 'F' : up ? 'A' : down ? 'D' : 'T');
  }
  return states;
}

std::vector<QRectF> barRects(const QString& states, double x, double y) {
  std::vector<QRectF> rects;
  rects.reserve(size_t(states.size()));
  // Every bar covers the tracker. 'F' and 'A' reach up to 0, and 'F' and 'D' reach down to the
  // full height; with the header's sizes the tracker runs from 0.0485 to 0.0965 inch.
  const double trackerBottom = kTrackerTop + kTrackerHeight;
  for (int i = 0; i < states.size(); ++i) {
    const char s = states[i].toLatin1();
    const double top = (s == 'F' || s == 'A') ? 0.0 : kTrackerTop;
    const double bottom = (s == 'F' || s == 'D') ? kFullBarHeight : trackerBottom;
    // Bars step by 1/22 inch. Bar 64 starts at x + 64/22 ≈ x + 2.909 and ends 0.020 later, which
    // is kLength.
    const double left = x + i * kBarPitch;
    rects.emplace_back(QPointF(left, y + top), QPointF(left + kBarWidth, y + bottom));
  }
  return rects;
}

QString trackingCode(const QString& barcodeIdentifier, const QString& serviceType,
                     const QString& mailerId, qint64 serial) {
  // The code is 2 + 3 digits, the mailer ID and the padded serial; with a 6-digit ID, serial 42
  // becomes 000000042, for 20 digits in all. With an ID of another length the width is 0, and the
  // serial is neither padded nor cut.
  return barcodeIdentifier + serviceType + mailerId +
         QString::number(serial).rightJustified(serialDigits(mailerId), QLatin1Char('0'));
}

// Both 6 + 9 and 9 + 6 make 15 digits after the identifier and service type.
int serialDigits(const QString& mailerId) {
  if (mailerId.size() == 6) return 9;
  if (mailerId.size() == 9) return 6;
  return 0;
}

qint64 serialLimit(const QString& mailerId) {
  qint64 limit = 1;
  for (int i = 0; i < serialDigits(mailerId); ++i) limit *= 10;
  // A 9-digit mailer ID gives 6 digits and a limit of 1000000; an ID of another length gives 0,
  // not the loop's 1.
  return serialDigits(mailerId) ? limit : 0;
}

bool routingCode(const QString& zip, const QString& address, bool withDeliveryPoint,
                 QString* routing) {
  // The same ZIP texts as a POSTNET code accepts.
  const auto type =
      withDeliveryPoint ? TPostNetBarCodeType::pnbc11Digit : TPostNetBarCodeType::pnbc9Digit;
  const QString coded = PostnetCode::codedDigits(zip, address, type);
  // With no coded digits there is no routing code.
  if (coded.isEmpty()) return false;
  *routing = coded.left(coded.size() - 1);  // without POSTNET's check digit
  // Only 5, 9 or 11 digits make a routing code; *routing is set even when false is returned.
  return routing->size() == 5 || routing->size() == 9 || routing->size() == 11;
}

QString barcodeIdentifierProblem(const QString& id) {
  // For example, "04" passes, "05" fails on its second digit and "4" fails on its length.
  if (id.size() != 2 || !allDigits(id) || id[1] > QLatin1Char('4'))
    return QStringLiteral("The barcode identifier must have 2 digits, the second of them 0 to 4.");
  return {};
}

QString serviceTypeProblem(const QString& serviceType) {
  if (serviceType.size() != 3 || !allDigits(serviceType))
    return QStringLiteral("The service type must have 3 digits.");
  return {};
}

QString mailerIdProblem(const QString& mailerId) {
  if ((mailerId.size() != 6 && mailerId.size() != 9) || !allDigits(mailerId))
    return QStringLiteral("The mailer ID must have 6 or 9 digits.");
  // The postal service gives 9-digit mailer IDs, and only those, a leading 9.
  if (mailerId.size() == 6 && mailerId[0] == QLatin1Char('9'))
    return QStringLiteral("A mailer ID of 6 digits never begins with 9.");
  if (mailerId.size() == 9 && mailerId[0] != QLatin1Char('9'))
    return QStringLiteral("A mailer ID of 9 digits always begins with 9.");
  return {};
}

QString serialNumberProblem(const QString& serial, const QString& mailerId) {
  const int digits = serialDigits(mailerId);
  // With a mailer ID of another length the width is 0, so every serial fails here; problem()
  // checks the mailer ID first and so reports that instead.
  if (serial.isEmpty() || serial.size() > digits || !allDigits(serial)) {
    return QStringLiteral("With a mailer ID of %1 digits the serial number has at most %2 digits.")
        .arg(mailerId.size())
        .arg(digits);
  }
  return {};
}

}  // namespace ImbCode

QString ImbSettings::problem() const {
  // Checked in order (mailer ID, service type, barcode identifier), and only the first problem is
  // returned; the serial number is checked only for ssFixed.
  QString p = ImbCode::mailerIdProblem(mailerId);
  if (p.isEmpty()) p = ImbCode::serviceTypeProblem(serviceType);
  if (p.isEmpty()) p = ImbCode::barcodeIdentifierProblem(barcodeIdentifier);
  if (p.isEmpty() && serialSource == TImbSerialSource::ssFixed)
    p = ImbCode::serialNumberProblem(serialNumber, mailerId);
  return p;
}

ImbSettings readImbDefaults(const data::Settings& settings) {
  const QString section = QString::fromLatin1(kImbDefaultsSection);
  ImbSettings d;
  d.mailerId = settings.readString(section, QStringLiteral("MailerId"));
  d.serviceType = settings.readString(section, QStringLiteral("ServiceType"));
  // A missing barcode identifier falls back to "00"; the other two are given no fallback here.
  d.barcodeIdentifier =
      settings.readString(section, QStringLiteral("BarcodeIdentifier"), QStringLiteral("00"));
  return d;
}

bool writeImbDefaults(data::Settings& settings, const ImbSettings& chosen) {
  // Only these three are stored; the serial source, serial number and delivery point are not.
  return settings.writeValues(QString::fromLatin1(kImbDefaultsSection),
                              {{QStringLiteral("MailerId"), chosen.mailerId},
                               {QStringLiteral("ServiceType"), chosen.serviceType},
                               {QStringLiteral("BarcodeIdentifier"), chosen.barcodeIdentifier}});
}

bool parseImbOption(const QString& text, ImbSettings* out, QString* problem) {
  // "123456:040" splits into 2 parts and keeps the default identifier "00"; "123456:040:00:1" has
  // 4 parts and is refused.
  const QStringList parts = text.split(QLatin1Char(':'));
  ImbSettings s;
  if (parts.size() < 2 || parts.size() > 3) {
    *problem =
        QStringLiteral("--imb takes MAILERID:SERVICETYPE or MAILERID:SERVICETYPE:BARCODEID.");
    return false;
  }
  // Spaces around each part are dropped before the checks.
  s.mailerId = parts[0].trimmed();
  s.serviceType = parts[1].trimmed();
  if (parts.size() == 3) s.barcodeIdentifier = parts[2].trimmed();
  *problem = s.problem();
  if (!problem->isEmpty()) return false;
  *out = s;
  return true;
}

bool registerImbBarcodeClass(const QString& className) {
  if (className != QLatin1String("TGIMBarCode")) return false;
  // The factory makes a new object with the default settings each time.
  registerLayoutClass(className, [] { return std::make_unique<TGIMBarCode>(); });
  return true;
}

// --- TGIMBarCode ------------------------------------------------------------------------------

TGIMBarCode::TGIMBarCode() {
  const int ppi = screenPixelsPerInch();
  // kLength (about 2.929 inches) by 0.145 inch, rounded up to whole pixels: at 96 ppi that is 282
  // by 14.
  setSizeQuietly(int(std::ceil(ImbCode::kLength * ppi)),
                 int(std::ceil(ImbCode::kFullBarHeight * ppi)));
}

// The same checks as ImbSettings::problem, returning only whether every one passes.
bool TGIMBarCode::settingsValid() const {
  if (!ImbCode::barcodeIdentifierProblem(barcodeIdentifier_).isEmpty() ||
      !ImbCode::serviceTypeProblem(serviceType_).isEmpty() ||
      !ImbCode::mailerIdProblem(mailerId_).isEmpty())
    return false;
  return serialSource_ == TImbSerialSource::ssCounter ||
         ImbCode::serialNumberProblem(serialNumber_, mailerId_).isEmpty();
}

ImbSettings TGIMBarCode::settings() const {
  ImbSettings s;
  s.barcodeIdentifier = barcodeIdentifier_;
  s.serviceType = serviceType_;
  s.mailerId = mailerId_;
  s.serialSource = serialSource_;
  s.serialNumber = serialNumber_;
  // The delivery point has no field of its own: it is on exactly when an address field is set.
  s.deliveryPoint = !addressField_.isEmpty();
  return s;
}

void TGIMBarCode::applySettings(const ImbSettings& chosen) {
  barcodeIdentifier_ = chosen.barcodeIdentifier;
  serviceType_ = chosen.serviceType;
  mailerId_ = chosen.mailerId;
  serialSource_ = chosen.serialSource;
  // A counter drops any fixed serial, so none is written with the design.
  serialNumber_ =
      chosen.serialSource == TImbSerialSource::ssFixed ? chosen.serialNumber : QString();
  // An existing address field is kept; switching the option on without one picks the field name
  // "STREET".
  if (!chosen.deliveryPoint) {
    addressField_.clear();
  } else if (addressField_.isEmpty()) {
    addressField_ = QStringLiteral("STREET");
  }
  // Fetches the record's texts again, because the address field may have changed.
  refreshData();
  changed();
}

QString TGIMBarCode::barsFor(qint64 serial) const {
  QString routing;
  // No bars when a setting is wrong or the texts give no routing code of 5, 9 or 11 digits; bars
  // can also come back empty when libzint refuses the data.
  if (!settingsValid() ||
      !ImbCode::routingCode(zipText_, addressText_, !addressField_.isEmpty(), &routing))
    return {};
  return ImbCode::bars(ImbCode::trackingCode(barcodeIdentifier_, serviceType_, mailerId_, serial),
                       routing);
}

void TGIMBarCode::refreshData() {
  ObjectHost* h = host();
  data::RecordCursor* cursor = h ? h->dataSet() : nullptr;
  // Any missing piece (no field name, cursor, record or field) gives an empty text.
  auto value = [cursor](const QString& field) {
    if (field.isEmpty() || !cursor || !cursor->hasRecord() || cursor->fieldIndex(field) < 0)
      return QString();
    return cursor->text(field);
  };
  zipText_ = value(zipCodeField_);
  addressText_ = value(addressField_);
  if (!(h && h->isPrinting())) repaint();
}

void TGIMBarCode::printObject(platform::PrintCanvas& canvas, double left, double top) {
  QString routing;
  if (!settingsValid() ||
      !ImbCode::routingCode(zipText_, addressText_, !addressField_.isEmpty(), &routing))
    return;
  const bool counting = serialSource_ == TImbSerialSource::ssCounter;
  // With a fixed serial, settingsValid above has already limited the text to at most 9 digits.
  qint64 serial = counting ? 0 : serialNumber_.toLongLong();
  MailerSerials* serials = host() ? host()->mailerSerials() : nullptr;
  // Without the host's MailerSerials, a counter barcode prints serial 0 and advances nothing.
  if (counting && serials) {
    QString problem;
    if (!serials->next(mailerId_, &serial, &problem)) {
      // When next fails, the run ends with its text instead of printing this piece.
      host()->failPrinting(problem);
      return;
    }
  }
  const QString states = barsFor(serial);
  // A refused encoding prints nothing, and with the counter it takes no serial.
  if (states.isEmpty()) return;
  const double x = left + toInches(this->left());
  const double y = top + toInches(this->top());
  canvas.fillBars(ImbCode::barRects(states, x, y), Qt::black);
  // The serial is taken only after the bars are filled, so a piece that printed nothing uses no
  // number.
  if (counting && serials) serials->take(mailerId_);
}

void TGIMBarCode::paint(QPainter& p) {
  // The bars as they print, at the zoom shown: the current record's code
  // when it has one, else a code without routing, so that the object is
  // always visible on the design.
  const int ppi = screenPixelsPerInch();
  // The size is reset on every paint, so the object always has the barcode's fixed size.
  setSizeQuietly(int(std::ceil(ImbCode::kLength * ppi)),
                 int(std::ceil(ImbCode::kFullBarHeight * ppi)));
  // Painting never advances the counter: a counter barcode, or one with wrong settings, shows
  // serial 0.
  const qint64 sample = serialSource_ == TImbSerialSource::ssFixed && settingsValid()
                            ? serialNumber_.toLongLong()
                            : 0;
  QString states = barsFor(sample);
  if (states.isEmpty()) {
    // Data of all zeros with no routing code, used only so that something is drawn.
    states = ImbCode::bars(ImbCode::trackingCode(QStringLiteral("00"), QStringLiteral("000"),
                                                 QStringLiteral("000000"), 0),
                           QString());
  }
  // Converts inches to screen pixels at the current zoom: 96 ppi at scale 1.5 gives 144 pixels per
  // inch, so a 0.020-inch bar is 2.88 pixels wide.
  const double pixels = ppi * double(scale());
  const QRect shown = displayRect();
  p.save();
  // Antialiasing is off so that fractional edges are not blended. Each bar is at least 1 pixel
  // wide and high, so none vanishes at small zooms.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const QRectF& r : ImbCode::barRects(states, 0, 0)) {
    p.fillRect(QRectF(shown.left() + r.left() * pixels, shown.top() + r.top() * pixels,
                      std::max(1.0, r.width() * pixels), std::max(1.0, r.height() * pixels)),
               Qt::black);
  }
  p.restore();
}

void TGIMBarCode::addMenuItems(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(QStringLiteral("Intelligent Mail Barcode Settings"), [this] { editSettings(); });
}

void TGIMBarCode::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  // Empty texts are left out, and on reading they stay at the members' empty defaults.
  auto text = [&w](const char* path, const QString& value) {
    if (value.isEmpty()) return;
    w.writeProperty(path);
    w.writeString(value);
  };
  text("ZipCodeField", zipCodeField_);
  text("AddressField", addressField_);
  // Always written: an empty one must not read back as the default "00".
  w.writeProperty("BarcodeIdentifier");
  w.writeString(barcodeIdentifier_);
  text("ServiceType", serviceType_);
  text("MailerId", mailerId_);
  writeEnum(w, "SerialSource", serialSource_, kSerialSourceNames);
  text("SerialNumber", serialNumber_);
}

bool TGIMBarCode::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "ZipCodeField") {
    zipCodeField_ = r.readString(kMaxNameLength);
  } else if (path == "AddressField") {
    addressField_ = r.readString(kMaxNameLength);
  } else if (path == "BarcodeIdentifier") {
    // kMaxSettingLength caps the read; a value within the cap can still fail settingsValid and
    // then print nothing.
    barcodeIdentifier_ = r.readString(kMaxSettingLength);
  } else if (path == "ServiceType") {
    serviceType_ = r.readString(kMaxSettingLength);
  } else if (path == "MailerId") {
    mailerId_ = r.readString(kMaxSettingLength);
  } else if (path == "SerialSource") {
    serialSource_ = readEnum(r, kSerialSourceNames, serialSource_);
  } else if (path == "SerialNumber") {
    serialNumber_ = r.readString(kMaxSettingLength);
  } else {
    return TGGraphicControl::readProperty(path, r);
  }
  return true;
}

}  // namespace layout
