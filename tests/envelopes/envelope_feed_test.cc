// The envelope sizes at their true measure, the feed and printer settings in
// the settings file, the place of the design on the printer's sheet for
// every feed, the paper asked of the printer and the sheet warning.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/settings.h"
#include "envelopes/envelope_feed.h"
#include "envelopes/envelope_sizes.h"
#include "platform/fake_printers.h"
#include "platform/logging_canvas.h"
#include "platform/page_sizes.h"
#include "platform/printer_canvas.h"

namespace envelopes {
namespace {

// The list holds sixteen sizes in ascending code order, with no entries for codes 24 to 26 or 29.
// Each entry's width exceeds its height. The entry texts are compared whole, so the trailing space
// of C5 and the doubled space of C4 are part of the stored text.
TEST(EnvelopeSizes, SixteenSizesInListOrderWithTheLongSideFirst) {
  const auto& sizes = envelopeSizes();
  ASSERT_EQ(sizes.size(), 16u);
  QList<int> codes;
  for (const EnvelopeSize& s : sizes) {
    codes << s.code;
    EXPECT_GT(s.width, s.height) << s.entry.toStdString();
  }
  EXPECT_EQ(codes, (QList<int>{19, 20, 21, 22, 23, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
  EXPECT_EQ(sizes[1].entry, "Envelope #10 4 1/8 x 9 1/2 inches");
  EXPECT_EQ(sizes[6].entry, "Envelope C5 162 x 229 mm ");
  EXPECT_EQ(sizes[7].entry, "Envelope C4  229 x 324 mm");
  EXPECT_EQ(sizes[15].entry, "6 3/4 Envelope 3 5/8 x 6 1/2 inches");
}

// Each code must name a paper size the platform knows. That paper may be reported in either
// orientation, so its larger side is compared with the width and its smaller side with the height,
// each within 0.005 inch.
TEST(EnvelopeSizes, EverySizeIsThePaperThePrinterIsAskedFor) {
  // The paper of the same code, long side first.
  for (const EnvelopeSize& s : envelopeSizes()) {
    const auto page = platform::pageSizeForCode(s.code);
    ASSERT_TRUE(page.has_value()) << s.code;
    const QSizeF paper = platform::pageSizeInches(*page);
    EXPECT_NEAR(s.width, std::max(paper.width(), paper.height()), 0.005) << s.entry.toStdString();
    EXPECT_NEAR(s.height, std::min(paper.width(), paper.height()), 0.005) << s.entry.toStdString();
  }
}

TEST(EnvelopeSizes, MetricSizesAreTrueToTheMillimetre) {
  struct Case {
    int code;
    double width, height;
  } cases[] = {{27, 8.66, 4.33}, {35, 6.93, 4.92}, {30, 12.76, 9.02}, {20, 9.5, 4.125}};
  for (const Case& c : cases) {
    EXPECT_NEAR(envelopeWidth(c.code), c.width, 0.005) << c.code;
    EXPECT_NEAR(envelopeHeight(c.code), c.height, 0.005) << c.code;
  }
  // An unknown code, such as 24 from the gap or 0, gives -1 for either side. List positions count
  // from zero: 27 is the sixth code, so 5. An unknown code falls back to position 0.
  EXPECT_EQ(envelopeWidth(24), -1);
  EXPECT_EQ(envelopeHeight(0), -1);
  EXPECT_EQ(envelopeListPosition(27), 5);
  EXPECT_EQ(envelopeListPosition(99), 0);
}

// Lookup takes a bare code or an entry compared without regard to case or surrounding spaces. The
// C5 text without its stored trailing space still finds 28. A code outside the list or a partial
// entry gives nullptr.
TEST(EnvelopeSizes, ASizeIsGivenByItsCodeOrItsEntry) {
  EXPECT_EQ(envelopeSizeFromText("20")->code, 20);
  EXPECT_EQ(envelopeSizeFromText(" envelope dl 110 x 220 MM ")->code, 27);
  EXPECT_EQ(envelopeSizeFromText("Envelope C5 162 x 229 mm")->code, 28);
  EXPECT_EQ(envelopeSizeFromText("24"), nullptr);
  EXPECT_EQ(envelopeSizeFromText("Envelope #13"), nullptr);
}

// dir is declared before settings, so the temporary folder already exists when its path is formed.
// SetUp then checks that the folder was really made. Each test gets a fresh QUILLP.ini.
class FeedSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QTemporaryDir dir;
  data::Settings settings{dir.filePath("QUILLP.ini")};
};

// The file exists but has no Envelope Feed section, so all four feed fields take their defaults.
TEST_F(FeedSettingsTest, WithoutTheSectionEnvelopesGoInLandscapeFaceDownCentred) {
  ASSERT_TRUE(settings.writeString("Misc", "GettingStarted", "1"));
  const EnvelopeFeed feed = readEnvelopeFeed(settings);
  EXPECT_EQ(feed.orientation, kLandscapeFeed);
  EXPECT_EQ(feed.facing, kFaceDown);
  EXPECT_EQ(feed.position, kFeedCenter);
  EXPECT_FALSE(feed.clockwise);
  // Values the dialog cannot give read as the defaults.
  ASSERT_TRUE(settings.writeValues("Envelope Feed",
                                   {{"Orientation", "7"}, {"Facing", "-1"}, {"Position", "x"}}));
  // An orientation of 7, a negative facing and a non-numeric position each fall back to their own
  // default. The result is equal to a default-constructed feed.
  EXPECT_EQ(readEnvelopeFeed(settings), EnvelopeFeed());
}

// Saving stores the feed as numbers: portrait 0, face up 0, right 1, clockwise 1. The canvas's
// landscape orientation is stored as 1 under Envelope Printer.
TEST_F(FeedSettingsTest, PreferencesAreSavedAndTakenBack) {
  platform::FakePrinters printers({"Laser Jet", "Inkjet"}, "Inkjet");
  platform::LoggingCanvas canvas;
  canvas.setOrientation(QPageLayout::Landscape);
  const EnvelopeFeed feed{kPortraitFeed, kFaceUp, kFeedRight, true};
  ASSERT_TRUE(saveEnvelopePreferences(settings, canvas, feed));
  EXPECT_EQ(settings.readString("Envelope Feed", "Orientation"), "0");
  EXPECT_EQ(settings.readString("Envelope Feed", "Facing"), "0");
  EXPECT_EQ(settings.readString("Envelope Feed", "Position"), "1");
  EXPECT_EQ(settings.readString("Envelope Feed", "ClockWiseRotation"), "1");
  EXPECT_EQ(settings.readString("Envelope Printer", "Orientation"), "1");
  EXPECT_EQ(settings.readString("Envelope Printer", "Printer"), "");
  platform::LoggingCanvas other;
  // Loading into a fresh canvas returns the same feed and also sets that canvas's orientation from
  // the stored value.
  EXPECT_EQ(loadEnvelopePreferences(settings, other), feed);
  EXPECT_EQ(other.orientation(), QPageLayout::Landscape);
}

// The stored name is cut at its first " on ", in any case, and then matched against the installed
// names without regard to case. An unmatched or empty name leaves the current printer selected.
TEST_F(FeedSettingsTest, AStoredPrinterIsFoundByTheNameBeforeOn) {
  struct Case {
    QString stored;
    QString selected;
  } cases[] = {{"Laser Jet on LPT1:", "Laser Jet"},
               {"LASER JET ON NE01:", "Laser Jet"},
               {"inkjet", "Inkjet"},
               {"Salon printer", "Inkjet"},  // unknown: the current one stays
               {"", "Inkjet"}};
  for (const Case& c : cases) {
    platform::FakePrinters printers({"Laser Jet", "Inkjet", "Salon"}, "Inkjet");
    platform::PrinterCanvas canvas(printers);
    ASSERT_TRUE(settings.writeString("Envelope Printer", "Printer", c.stored));
    loadEnvelopePreferences(settings, canvas);
    EXPECT_EQ(printers.currentPrinter(), c.selected) << c.stored.toStdString();
  }
  // Without " on " the whole text comes back. With several, only the first one counts, so "Front
  // ON Ne02: ON x" gives "Front".
  EXPECT_EQ(printerNameBeforeOn("Salon printer"), "Salon printer");
  EXPECT_EQ(printerNameBeforeOn("Front ON Ne02: ON x"), "Front");
}

// Placements are compared as text made with QString::arg's default number format, so 2.1875 and
// 0.75 appear in full.
QString at(const QPointF& p) {
  return QString("%1, %2").arg(p.x()).arg(p.y());
}

TEST(EnvelopePlacement, EveryFeedPutsTheEnvelopeWhereThePrinterTakesItIn) {
  constexpr int up = kFaceUp, down = kFaceDown, left = kFeedLeft, right = kFeedRight,
                centre = kFeedCenter;
  struct Case {
    int facing, orientation, position;
    bool clockwise;
    double pw, ph;
    QString expected;
  } cases[] = {
      // A #10 envelope (9.5 x 4.125) on a letter sheet reporting 8.5 x 11:
      // centred would lie left of the sheet, and is put at its edge.
      {up, kPortraitFeed, centre, false, 8.5, 11, "0, 0"},
      // Face down, landscape, not clockwise, centred, on 11 x 8.5.
      {down, kLandscapeFeed, centre, false, 11, 8.5, "1.5, 2.1875"},
      {down, kLandscapeFeed, left, false, 11, 8.5, "1.5, 4.375"},
      {down, kLandscapeFeed, right, false, 11, 8.5, "1.5, 0"},
      {down, kLandscapeFeed, left, true, 11, 8.5, "0, 4.375"},
      {up, kLandscapeFeed, left, false, 11, 8.5, "1.5, 0"},
      {up, kLandscapeFeed, right, false, 11, 8.5, "1.5, 4.375"},
      {up, kLandscapeFeed, centre, true, 11, 8.5, "0, 2.1875"},
      // Portrait on a sheet wider than the envelope (11 x 17).
      {up, kPortraitFeed, left, false, 11, 17, "0, 0"},
      {up, kPortraitFeed, right, false, 11, 17, "1.5, 0"},
      {up, kPortraitFeed, centre, true, 11, 17, "0.75, 0"},
      {down, kPortraitFeed, left, false, 11, 17, "1.5, 0"},
      {down, kPortraitFeed, right, false, 11, 17, "0, 0"},
      {down, kPortraitFeed, centre, false, 11, 17, "0.75, 0"},
  };
  // The feed fields are given in the order orientation, facing, position, clockwise, which differs
  // from the order of the case fields.
  for (const Case& c : cases) {
    const EnvelopeFeed feed{c.orientation, c.facing, c.position, c.clockwise};
    EXPECT_EQ(at(envelopePlacement(feed, c.pw, c.ph, 9.5, 4.125)), c.expected)
        << c.facing << c.orientation << c.position << c.clockwise;
  }
}

// All 24 feeds (2 orientations × 2 facings × 3 positions × 2 rotations) must put the design at the
// corner. The second sheet is off by 0.04 across and 0.065 down, which is taken as the envelope's
// own size. The third checks that millimetre sizes converted to inches agree with the DL entry.
TEST(EnvelopePlacement, ASheetOfTheEnvelopesSizeTakesItAtTheCornerWhateverTheFeed) {
  for (int o = 0; o < 2; ++o) {
    for (int f = 0; f < 2; ++f) {
      for (int p = 0; p < 3; ++p) {
        for (bool cw : {false, true}) {
          const EnvelopeFeed feed{o, f, p, cw};
          EXPECT_EQ(at(envelopePlacement(feed, 9.5, 4.125, 9.5, 4.125)), "0, 0");
          // The same to a tenth of an inch.
          EXPECT_EQ(at(envelopePlacement(feed, 9.54, 4.19, 9.5, 4.125)), "0, 0");
          // DL as the PDF printer reports it, in millimetres.
          EXPECT_EQ(at(envelopePlacement(feed, 220 / 25.4, 110 / 25.4, envelopeWidth(27),
                                         envelopeHeight(27))),
                    "0, 0");
        }
      }
    }
  }
}

// The check is strictly greater than an inch, so 8.5 x 5.125, exactly 1.0 each way, passes. The
// case 10.51 is 1.01 wider than 9.5 and is warned.
TEST(EnvelopeSheetWarning, MoreThanAnInchEitherWayIsWarnedOf) {
  struct Case {
    double pw, ph;
    bool warned;
  } cases[] = {{8.5, 11, true},      // letter in portrait: 1.0 across passes, 6.875 down not
               {11, 8.5, true},      // letter in landscape: 4.375 down
               {9.5, 4.125, false},  // the envelope
               {8.5, 5.125, false},  // exactly an inch each way
               {10.5, 5.13, true},   // 1.01 down
               {10.51, 4.125, true}};
  for (const Case& c : cases)
    EXPECT_EQ(envelopeSheetMismatch(9.5, 4.125, c.pw, c.ph), c.warned) << c.pw << " x " << c.ph;
}

// Lines are joined by CR LF in the order position, orientation, facing. A Clockwise Rotation line
// is inserted before facing only when that flag is set.
TEST(EnvelopeFeedWords, TheDescriptionNamesEachSetting) {
  EXPECT_EQ(feedDescription(EnvelopeFeed()),
            "Position: Center\r\nOrientation : Landscape\r\nFacing Down");
  EXPECT_EQ(feedDescription({kPortraitFeed, kFaceUp, kFeedLeft, true}),
            "Position: Left\r\nOrientation : Portrait\r\nClockwise Rotation\r\nFacing Up");
  EXPECT_EQ(feedDescription({kLandscapeFeed, kFaceUp, kFeedRight, false}),
            "Position: Right\r\nOrientation : Landscape\r\nFacing Up");
}

// A portrait feed asks for the short side across, 4.125 x 9.5. The default landscape feed asks for
// DL long side first, 8.661 x 4.331.
TEST(EnvelopePaper, ThePrinterIsAskedForTheEnvelopeInTheFeedsOrientation) {
  platform::LoggingCanvas canvas;
  requestEnvelopePaper(canvas, 20, {kPortraitFeed, kFaceUp, kFeedCenter, false});
  EXPECT_DOUBLE_EQ(canvas.pageWidthInches(), 4.125);
  EXPECT_DOUBLE_EQ(canvas.pageHeightInches(), 9.5);
  requestEnvelopePaper(canvas, 27, EnvelopeFeed());
  EXPECT_NEAR(canvas.pageWidthInches(), 8.661, 0.001);
  EXPECT_NEAR(canvas.pageHeightInches(), 4.331, 0.001);
}

// With the PDF printer the page takes the envelope's width and height, long side first, even
// though the feed here is portrait.
TEST(EnvelopePaper, ThePdfPrinterTakesTheEnvelopesOwnPaperWhateverTheFeed) {
  platform::FakePrinters printers({platform::kPdfPrinterName}, platform::kPdfPrinterName);
  platform::PrinterCanvas canvas(printers);
  for (int code : {20, 35, 38}) {
    requestEnvelopePaper(canvas, code, {kPortraitFeed, kFaceUp, kFeedLeft, false});
    EXPECT_NEAR(canvas.pageWidthInches(), envelopeWidth(code), 0.001) << code;
    EXPECT_NEAR(canvas.pageHeightInches(), envelopeHeight(code), 0.001) << code;
  }
}

}  // namespace
}  // namespace envelopes
