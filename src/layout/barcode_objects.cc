/*
 * Prints two postal barcodes. TGPostNetBarCode codes a ZIP, optionally with ZIP+4 and
 * delivery-point digits, as full and half bars, and TGFIMBarCode prints one of three fixed bar
 * patterns. PostnetCode turns a ZIP and a street address into coded digits and then into a string
 * of F and H bars, which printObject lays out in inches. The design shows a fixed sample picture
 * rather than the current record's code. Both classes save their choices through enum name tables
 * and register by class name.
 */
#include "layout/barcode_objects.h"

#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

#include "data/record_cursor.h"
#include "layout/layout_stream.h"
#include "platform/print_canvas.h"

namespace layout {
namespace {

const char* const kPostNetTypeNames[] = {"pnbc5Digit", "pnbc9Digit", "pnbc11Digit"};
const char* const kFimTypeNames[] = {"fimTypeA", "fimTypeB", "fimTypeC"};

// The five bars of each digit, two full and three half, as the standard
// orders them.
const char* const kDigitBars[] = {"FFHHH", "HHHFF", "HHFHF", "HHFFH", "HFHHF",
                                  "HFHFH", "HFFHH", "FHHHF", "FHHFH", "FHFHH"};

// Inches, from the postal standard.
constexpr double kBarWidth = 0.015;
// A bar starts every kBarPitch inches and is kBarWidth wide. A half bar runs from kHalfBarTop down
// to the full bar's bottom.
constexpr double kFullBarHeight = 0.125;
constexpr double kHalfBarTop = 0.070;  // a half bar is 0.055 high on the same baseline
constexpr double kBarPitch = 0.046;
constexpr double kFimBarWidth = 0.03125;
constexpr double kFimBarHeight = 0.5625;
constexpr double kFimSide = 0.625;

// Keeps only ASCII digits, so 12345-6789 gives 123456789.
QString digitsOf(const QString& s) {
  QString out;
  for (QChar c : s) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  }
  return out;
}

// The barcode picture designs show: the object stands for the code of any
// record, so the picture is the same for all.
const QImage& postnetPicture() {
  // Built once on first use and shared. The sample ZIP+4 12345-6789 with street 123 codes as
  // 12345678923 plus check digit 0, which makes 62 bars spread over the width.
  static const QImage picture = [] {
    QImage img(270, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QString sample = PostnetCode::bars(
        PostnetCode::codedDigits("12345-6789", "123", TPostNetBarCodeType::pnbc11Digit));
    for (int i = 0; i < sample.size(); ++i) {
      // Bars are spaced evenly from x = 4. An F bar covers rows 1 to 14, and an H bar covers rows
      // 8 to 14.
      const int x = 4 + i * 262 / sample.size();
      const int top = sample[i] == QLatin1Char('F') ? 1 : 8;
      p.fillRect(x, top, 2, 15 - top, Qt::black);
    }
    return img;
  }();
  return picture;
}

}  // namespace

// --- PostnetCode ---------------------------------------------------------------------------------

namespace PostnetCode {

QString deliveryPoint(const QString& address) {
  // Only ASCII letters are raised, so the patterns below match whatever the input's case.
  QString up = address;
  for (QChar& c : up) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  // Military addresses carry APO or FPO as a word of their own; the same
  // letters inside a street name (NAPOLEON) do not make one.
  static const QRegularExpression military(QStringLiteral("(^|[^A-Z])(APO|FPO)([^A-Z]|$)"));
  if (military.match(up).hasMatch()) return QStringLiteral("99");

  QChar tens = QLatin1Char(' '), units = QLatin1Char(' ');
  bool afterSlash = false, ordinal = false, first = false, second = false;
  // Scans backwards for the last word holding a house number and keeps its last two digits. For
  // example, 123 21ST ST gives 23, 12 1/2 MAIN gives 12, 1A2 gives 02 and 5 MAIN gives 05.
  for (qsizetype i = up.size() - 1; i >= 0; --i) {
    const QChar c = up[i];
    const QString two = up.mid(i, 2);
    if (c.isDigit() && c.unicode() <= '9') {
      // Digits of a fraction or an ordinal, and any digits beyond the first two found, are passed
      // over.
      if (afterSlash || ordinal || (first && second)) continue;
      if (!first) {
        units = c;
        first = true;
      } else {
        tens = c;
        second = true;
      }
    } else if (c == QLatin1Char(' ')) {
      // Once a digit is kept, a space ends the scan. Before that, a space clears the fraction and
      // ordinal marks so the next word is judged afresh.
      if (first) break;
      afterSlash = ordinal = false;
    } else if (c == QLatin1Char('/') && first) {
      // The numbers of a fraction such as 1/2 are no house number.
      tens = units = QLatin1Char(' ');
      first = second = false;
      afterSlash = true;
    } else if (first && !second) {
      tens = QLatin1Char('0');
      second = true;
    } else if (two == QLatin1String("ST") || two == QLatin1String("ND") ||
               two == QLatin1String("RD") || two == QLatin1String("TH")) {
      ordinal = true;  // the digits of 21ST name a street, not a house
    }
  }
  // No digit kept (MAIN ST, or 1/2 alone) gives 99; a single digit gets tens 0.
  if (!first) return QStringLiteral("99");
  if (!second) tens = QLatin1Char('0');
  return QString(tens) + units;
}

int checkDigit(const QString& digits) {
  int sum = 0;
  for (QChar c : digits) sum += c.unicode() - '0';
  // The digit that brings the sum to a multiple of ten: 12345 sums to 15, giving 5, and a sum of
  // 50 gives 0.
  return (10 - sum % 10) % 10;
}

QString codedDigits(const QString& zip, const QString& address, TPostNetBarCodeType type) {
  // A screen by string order: fewer than five characters, or text sorting before 00000 or after
  // 99999-9999 (such as text starting with a letter), gives no code.
  if (zip.size() < 5 || zip < QLatin1String("00000") || zip > QLatin1String("99999-9999"))
    return {};
  const QString zipDigits = digitsOf(zip);
  QString digits;
  switch (type) {
    case TPostNetBarCodeType::pnbc5Digit:
      // Uses the first five digits, even of a ZIP+4.
      digits = zipDigits.left(5);
      break;
    case TPostNetBarCodeType::pnbc9Digit:
      digits = zipDigits;
      break;
    case TPostNetBarCodeType::pnbc11Digit:
      // Delivery point digits only complete a ZIP+4; after a 5-digit ZIP
      // they would make a 7-digit code, which sorting machines reject.
      digits = zipDigits.size() == 9 ? zipDigits + deliveryPoint(address) : zipDigits;
      break;
  }
  // Any other count, such as the six digits of 123456, gives no code; 12345 as a 5-digit code
  // becomes 123455.
  if (digits.size() != 5 && digits.size() != 9 && digits.size() != 11) return {};
  return digits + QChar('0' + checkDigit(digits));
}

QString bars(const QString& codedDigits) {
  // Expects only digits, as codedDigits returns, and frames them with one full bar on each side: a
  // 6-digit code gives 32 bars.
  QString out = QStringLiteral("F");
  for (QChar c : codedDigits) out += QLatin1String(kDigitBars[c.unicode() - '0']);
  return out + QLatin1Char('F');
}

}  // namespace PostnetCode

bool registerBarcodeObjectClass(const QString& className) {
  if (className == QLatin1String("TGPostNetBarCode")) {
    registerLayoutClass(className, [] { return std::make_unique<TGPostNetBarCode>(); });
  } else if (className == QLatin1String("TGFIMBarCode")) {
    registerLayoutClass(className, [] { return std::make_unique<TGFIMBarCode>(); });
  } else {
    return false;
  }
  return true;
}

// --- TGPostNetBarCode ----------------------------------------------------------------------------

TGPostNetBarCode::TGPostNetBarCode() {
  const int ppi = screenPixelsPerInch();
  setSizeQuietly(static_cast<int>(2.6 * ppi), static_cast<int>(kFullBarHeight * ppi));
}

void TGPostNetBarCode::refreshData() {
  ObjectHost* h = host();
  data::RecordCursor* cursor = h ? h->dataSet() : nullptr;
  auto value = [cursor](const QString& field) {
    // A missing host, record or field reads as empty, which codedDigits turns into no code.
    if (!cursor || !cursor->hasRecord() || cursor->fieldIndex(field) < 0) return QString();
    return cursor->text(field);
  };
  zipText_ = value(zipCodeField_);
  addressText_ = value(addressField_);
  if (!(h && h->isPrinting())) repaint();
}

void TGPostNetBarCode::printObject(platform::PrintCanvas& canvas, double left, double top) {
  const QString code = PostnetCode::codedDigits(zipText_, addressText_, barCodeType_);
  if (code.isEmpty()) return;
  double x = left + toInches(this->left());
  const double y = top + toInches(this->top());
  std::vector<QRectF> bars;
  const QString pattern = PostnetCode::bars(code);
  bars.reserve(pattern.size());
  for (QChar bar : pattern) {
    // Every bar ends on the same baseline; an H bar starts kHalfBarTop lower. A 5-digit ZIP codes
    // 6 digits as 32 bars, spanning 31 × 0.046 + 0.015 = 1.441 inches.
    const double barTop = bar == QLatin1Char('F') ? y : y + kHalfBarTop;
    bars.emplace_back(QPointF(x, barTop), QPointF(x + kBarWidth, y + kFullBarHeight));
    x += kBarPitch;
  }
  canvas.fillBars(bars, Qt::black);
}

void TGPostNetBarCode::paint(QPainter& p) {
  // The design shows a sample code at its own size, stretched to the zoom.
  const QImage& picture = postnetPicture();
  // The object takes the sample's pixel size whatever the record holds, so the design outline does
  // not follow the ZIP's length.
  setSizeQuietly(picture.width(), picture.height());
  p.drawImage(displayRect(), picture);
}

void TGPostNetBarCode::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  if (!zipCodeField_.isEmpty()) {
    w.writeProperty("ZipCodeField");
    w.writeString(zipCodeField_);
  }
  if (!addressField_.isEmpty()) {
    w.writeProperty("AddressField");
    w.writeString(addressField_);
  }
  writeEnum(w, "BarCodeType", barCodeType_, kPostNetTypeNames);
}

bool TGPostNetBarCode::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "ZipCodeField") {
    zipCodeField_ = r.readString(kMaxNameLength);
  } else if (path == "AddressField") {
    addressField_ = r.readString(kMaxNameLength);
  } else if (path == "BarCodeType") {
    barCodeType_ = readEnum(r, kPostNetTypeNames, barCodeType_);
  } else {
    return TGGraphicControl::readProperty(path, r);
  }
  return true;
}

// --- TGFIMBarCode --------------------------------------------------------------------------------

TGFIMBarCode::TGFIMBarCode() {
  const int ppi = screenPixelsPerInch();
  setSizeQuietly(static_cast<int>(kFimSide * ppi), static_cast<int>(kFimBarHeight * ppi));
}

// Each character is one bar position kFimBarWidth wide, 17 in all (0.53125 inch); a 1 prints a bar
// and a 0 leaves a gap.
QString TGFIMBarCode::pattern(TFIMBarCodeType t) {
  switch (t) {
    case TFIMBarCodeType::fimTypeA:
      return QStringLiteral("10100000100000101");
    case TFIMBarCodeType::fimTypeB:
      return QStringLiteral("10001010001010001");
    case TFIMBarCodeType::fimTypeC:
      return QStringLiteral("10100010001000101");
  }
  return {};
}

void TGFIMBarCode::setFimType(TFIMBarCodeType t) {
  fimType_ = t;
  changed();
}

void TGFIMBarCode::addMenuItems(QMenu* menu) {
  menu->addSeparator();
  const char* const captions[] = {"Set FIM to Type A", "Set FIM to Type B", "Set FIM to Type C"};
  for (int i = 0; i < 3; ++i) {
    // Item i sets the type whose enum value is i, so the captions stay in enum order. The actions
    // are kept so that menuOpening can tick one.
    typeItems_[i] = menu->addAction(QString::fromLatin1(captions[i]),
                                    [this, i] { setFimType(static_cast<TFIMBarCodeType>(i)); });
    typeItems_[i]->setCheckable(true);
  }
}

void TGFIMBarCode::menuOpening() {
  TGGraphicControl::menuOpening();
  for (int i = 0; i < 3; ++i) {
    // Items not yet created are skipped, and exactly the current type is ticked.
    if (typeItems_[i]) typeItems_[i]->setChecked(static_cast<int>(fimType_) == i);
  }
}

void TGFIMBarCode::printObject(platform::PrintCanvas& canvas, double left, double top) {
  // The pen is set, not inherited: a thick or coloured outline left by the
  // previous object would widen or colour the bars.
  canvas.setLinePen(Qt::black, platform::PenStyle::Clear, platform::PenMode::Copy, 1);
  canvas.setFillBrush(Qt::black, platform::BrushStyle::Solid);
  const double x0 = left + toInches(this->left());
  const double y0 = top + toInches(this->top());
  const QString bars = pattern(fimType_);
  // Bar n spans from n - 1 to n bar widths across and is kFimBarHeight tall from the object's top.
  for (int n = 1; n <= bars.size(); ++n) {
    if (bars[n - 1] != QLatin1Char('1')) continue;
    canvas.drawRectangle(x0 + kFimBarWidth * (n - 1), y0, x0 + kFimBarWidth * n,
                         y0 + kFimBarHeight);
  }
}

void TGFIMBarCode::paint(QPainter& p) {
  const int side = static_cast<int>(kFimSide * screenPixelsPerInch());
  setSizeQuietly(side, side);
  // The bars as they print, in pixels at the zoom shown.
  const double ppi = screenPixelsPerInch() * static_cast<double>(scale());
  const double b = kFimBarWidth * ppi;
  // Bar widths stay fractional so the 17 positions line up at any zoom, while the height is
  // truncated to whole pixels.
  const int c = static_cast<int>(kFimBarHeight * ppi);
  const QRect shown = displayRect();
  const QString bars = pattern(fimType_);
  for (int n = 1; n <= bars.size(); ++n) {
    if (bars[n - 1] != QLatin1Char('1')) continue;
    p.fillRect(QRectF(shown.left() + b * (n - 1), shown.top(), b, c), Qt::black);
  }
}

void TGFIMBarCode::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  writeEnum(w, "FIMType", fimType_, kFimTypeNames);
}

bool TGFIMBarCode::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path != "FIMType") return TGGraphicControl::readProperty(path, r);
  fimType_ = readEnum(r, kFimTypeNames, fimType_);
  return true;
}

}  // namespace layout
