// How the user's printer takes envelopes in (EnvelopeFeed, kept in the
// settings file's "Envelope Feed" section) and the printer the envelopes go
// to ("Envelope Printer"), with what follows from them: the place of the
// envelope's design on the printer's sheet, the paper asked of the printer,
// the warning when the sheet is not the envelope, and the feed's words.
#pragma once

#include <QPointF>
#include <QString>

namespace data {
class Settings;
}
namespace platform {
class PrintCanvas;
}

namespace envelopes {

enum FeedOrientation { kPortraitFeed = 0, kLandscapeFeed = 1 };
enum FeedFacing { kFaceUp = 0, kFaceDown = 1 };
enum FeedPosition { kFeedLeft = 0, kFeedRight = 1, kFeedCenter = 2 };

struct EnvelopeFeed {
  int orientation = kLandscapeFeed;
  int facing = kFaceDown;
  int position = kFeedCenter;  // where the envelope lies across the feed
  bool clockwise = false;      // a landscape envelope is turned clockwise

  bool landscape() const { return orientation != kPortraitFeed; }
  bool operator==(const EnvelopeFeed&) const = default;
};

inline const QString kFeedSection = QStringLiteral("Envelope Feed");
inline const QString kEnvelopePrinterSection = QStringLiteral("Envelope Printer");

// The feed as the settings file keeps it; values out of range read as the
// defaults (landscape, face down, centred, not clockwise).
EnvelopeFeed readEnvelopeFeed(const data::Settings& settings);

// LoadPreferences: the feed read, and the stored printer, bin, paper and
// orientation made the canvas's (each one that is stored; a printer name
// loses any text from " ON " onwards and is found whatever its case).
EnvelopeFeed loadEnvelopePreferences(const data::Settings& settings, platform::PrintCanvas& canvas);
// SavePreferences: the canvas's printer, bin, paper and orientation and the
// feed. False when the settings file could not be written.
bool saveEnvelopePreferences(data::Settings& settings, const platform::PrintCanvas& canvas,
                             const EnvelopeFeed& feed);
// A printer name as stored, without any text from " ON " (any case) onwards.
QString printerNameBeforeOn(const QString& stored);

// Where the design's top-left corner goes on a sheet of sheetWidth x
// sheetHeight inches (as the printer reports it in the orientation asked)
// for an envelope of width x height inches fed as feed says. A sheet of the
// envelope's size (to a tenth of an inch) takes it at (0, 0).
QPointF envelopePlacement(const EnvelopeFeed& feed, double sheetWidth, double sheetHeight,
                          double width, double height);

// Whether the printer's sheet differs from the envelope by more than an
// inch either way (each taken in whole hundredths of an inch).
bool envelopeSheetMismatch(double width, double height, double sheetWidth, double sheetHeight);
inline const QString kEnvelopeSheetWarning = QStringLiteral(
    "WARNING: Printer PAPER SIZE and ORIENTATION do not match selected Envelope.\r\nUse Printer "
    "Setup to correct this.");

// Asks the canvas for the envelope's paper in the feed's orientation. The
// PDF printer takes the envelope's own paper, landscape when it is wider
// than tall, so its pages are the envelopes themselves.
void requestEnvelopePaper(platform::PrintCanvas& canvas, int sizeCode, const EnvelopeFeed& feed);
// The orientation alone, as the feed (or for the PDF printer, the paper)
// has it.
void setFeedOrientation(platform::PrintCanvas& canvas, int sizeCode, const EnvelopeFeed& feed);

// The feed in words, line by line, as the pre-print dialog shows it.
QString feedDescription(const EnvelopeFeed& feed);

}  // namespace envelopes
