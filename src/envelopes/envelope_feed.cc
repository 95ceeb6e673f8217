/*
 * Reads and writes the envelope feed and envelope printer settings, and works out what a feed
 * means for printing: where the design sits on the printer's sheet, the paper and orientation
 * asked of the canvas, the sheet-mismatch test and the feed in words. loadEnvelopePreferences
 * pushes the stored printer, bin, paper and orientation into the canvas, and
 * saveEnvelopePreferences writes the canvas's current ones back with the feed. Sizes are compared
 * through cutTo in whole tenths or hundredths of an inch, so a decimal size is not lost to binary
 * rounding.
 */
#include "envelopes/envelope_feed.h"

#include <cmath>

#include "data/settings.h"
#include "platform/page_sizes.h"
#include "platform/print_canvas.h"
#include "platform/printers.h"

namespace envelopes {

namespace {

// Inches in whole tenths or hundredths, the fraction cut off. A size given
// to the hundredth (4.1) must not lose a tenth to the binary fraction.
int cutTo(double inches, int parts) {
  // 4.1 * 100 comes out as 409.99999999999994 in binary; adding 1e-6 before the floor gives 410,
  // not 409.
  return int(std::floor(inches * parts + 1e-6));
}

// A stored value below 0 or above last reads as defaultValue; for example, Facing stored as 5
// reads as kFaceDown.
int readChoice(const data::Settings& s, const char* key, int defaultValue, int last) {
  const int v = s.readInt(kFeedSection, QString::fromLatin1(key), defaultValue);
  return v < 0 || v > last ? defaultValue : v;
}

}  // namespace

EnvelopeFeed readEnvelopeFeed(const data::Settings& s) {
  EnvelopeFeed feed;
  feed.orientation = readChoice(s, "Orientation", kLandscapeFeed, kLandscapeFeed);
  feed.facing = readChoice(s, "Facing", kFaceDown, kFaceDown);
  feed.position = readChoice(s, "Position", kFeedCenter, kFeedCenter);
  feed.clockwise = s.readBool(kFeedSection, QStringLiteral("ClockWiseRotation"), false);
  return feed;
}

QString printerNameBeforeOn(const QString& stored) {
  // Only the first " ON ", in any case, counts: "Office on Port" gives "Office".
  const int on = int(stored.indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive));
  return on < 0 ? stored : stored.left(on);
}

EnvelopeFeed loadEnvelopePreferences(const data::Settings& s, platform::PrintCanvas& canvas) {
  const EnvelopeFeed feed = readEnvelopeFeed(s);
  const QString printer =
      printerNameBeforeOn(s.readString(kEnvelopePrinterSection, QStringLiteral("Printer")));
  const QString bin = s.readString(kEnvelopePrinterSection, QStringLiteral("Bin"));
  const QString paper = s.readString(kEnvelopePrinterSection, QStringLiteral("Paper"));
  const QString orientation =
      s.readString(kEnvelopePrinterSection, QStringLiteral("Orientation")).trimmed();
  // The canvas's own spelling of the matching name is selected. When no name matches, the canvas
  // keeps its current printer.
  if (!printer.isEmpty()) {
    for (const QString& name : canvas.printerNames()) {
      if (name.compare(printer, Qt::CaseInsensitive) == 0) {
        canvas.selectPrinter(name);
        break;
      }
    }
  }
  // Bin and paper are given to the canvas after any printer change.
  if (!bin.isEmpty()) canvas.selectBin(bin);
  if (!paper.isEmpty()) canvas.selectPaper(paper);
  if (!orientation.isEmpty()) {
    // Any nonzero number means landscape. Text that does not parse leaves value at 0 and gives
    // portrait.
    int value = 0;
    data::parseSettingsNumber(orientation, &value);
    canvas.setOrientation(value != 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  return feed;
}

bool saveEnvelopePreferences(data::Settings& s, const platform::PrintCanvas& canvas,
                             const EnvelopeFeed& feed) {
  const bool landscape = canvas.orientation() == QPageLayout::Landscape;
  // The && stops before the feed section when the printer section could not be written, and the
  // result is false.
  return s.writeValues(kEnvelopePrinterSection,
                       {{QStringLiteral("Printer"), canvas.printerName()},
                        {QStringLiteral("Bin"), canvas.binName()},
                        {QStringLiteral("Paper"), canvas.paperName()},
                        {QStringLiteral("Orientation"), landscape ? "1" : "0"}}) &&
         s.writeValues(kFeedSection,
                       {{QStringLiteral("Orientation"), QString::number(feed.orientation)},
                        {QStringLiteral("Facing"), QString::number(feed.facing)},
                        {QStringLiteral("Position"), QString::number(feed.position)},
                        {QStringLiteral("ClockWiseRotation"), feed.clockwise ? "1" : "0"}});
}

// Example: a portrait feed on a sheet 8.5 wide with an envelope 6.5 wide. Centre gives x 1.0. Left
// face up gives 0 and face down 2.0, since the turned envelope's side is mirrored; y stays 0. In
// landscape x goes to 0 (clockwise) or the far side, and position sets y the same way. Negative
// offsets from an envelope larger than the sheet are clamped to 0.
QPointF envelopePlacement(const EnvelopeFeed& feed, double pw, double ph, double w, double h) {
  if (cutTo(pw, 10) == cutTo(w, 10) && cutTo(ph, 10) == cutTo(h, 10)) return {0, 0};
  double x = 0;
  double y = 0;
  const bool up = feed.facing == kFaceUp;
  if (!feed.landscape()) {
    switch (feed.position) {
      case kFeedLeft:
        x = up ? 0 : pw - w;
        break;
      case kFeedRight:
        x = up ? pw - w : 0;
        break;
      default:
        x = (pw - w) / 2;
        break;
    }
  } else {
    x = feed.clockwise ? 0 : pw - w;
    switch (feed.position) {
      case kFeedLeft:
        y = up ? 0 : ph - h;
        break;
      case kFeedRight:
        y = up ? ph - h : 0;
        break;
      default:
        y = (ph - h) / 2;
        break;
    }
  }
  return {std::max(x, 0.0), std::max(y, 0.0)};
}

// Example: an envelope 9.5 wide on an 8.5 sheet gives 950 against 850, a difference of exactly
// 100, which is not a mismatch; on an 8.49 sheet it gives 101, which is.
bool envelopeSheetMismatch(double w, double h, double pw, double ph) {
  return std::abs(cutTo(w, 100) - cutTo(pw, 100)) > 100 ||
         std::abs(cutTo(h, 100) - cutTo(ph, 100)) > 100;
}

void requestEnvelopePaper(platform::PrintCanvas& canvas, int sizeCode, const EnvelopeFeed& feed) {
  canvas.setPaperSize(sizeCode);
  setFeedOrientation(canvas, sizeCode, feed);
}

void setFeedOrientation(platform::PrintCanvas& canvas, int sizeCode, const EnvelopeFeed& feed) {
  bool landscape = feed.landscape();
  // For the PDF printer the feed's orientation is ignored. The sheet is turned when the paper
  // stands (narrower than tall). An unknown code gives an invalid QSizeF of -1 x -1, which reads
  // as portrait.
  if (platform::Printers::isPdfPrinter(canvas.printerName())) {
    // Most envelope papers are defined standing up, B6 lying down: the
    // sheet is turned only when it stands.
    const auto paper = platform::pageSizeForCode(sizeCode);
    const QSizeF size = paper ? platform::pageSizeInches(*paper) : QSizeF();
    landscape = size.width() < size.height();
  }
  canvas.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QString feedDescription(const EnvelopeFeed& feed) {
  static const char* const kPositions[] = {"Position: Left\r\n", "Position: Right\r\n",
                                           "Position: Center\r\n"};
  // The position is clamped, so a value below 0 reads as Left and one above 2 as Center. The lines
  // are joined with CRLF, and the last line has none.
  QString s = QString::fromLatin1(kPositions[std::clamp(feed.position, 0, 2)]);
  s += feed.landscape() ? QStringLiteral("Orientation : Landscape\r\n")
                        : QStringLiteral("Orientation : Portrait\r\n");
  if (feed.clockwise) s += QStringLiteral("Clockwise Rotation\r\n");
  s += feed.facing == kFaceUp ? QStringLiteral("Facing Up") : QStringLiteral("Facing Down");
  return s;
}

}  // namespace envelopes
