// A calibration page printed into a PDF and read back by independent tools
// (poppler's pdftotext, pdftoppm and pdfinfo): texts land within a hundredth
// of an inch of where they were asked, rectangles, fills and line widths
// measure right in the rendered page, text in rectangles turns about its
// corner and stays inside them (in the PDF and in the preview alike), device
// rectangles count from the sheet's corner whatever the printer cannot
// reach, and every paper comes out at its size.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>

#include "platform/canvas_painter.h"
#include "platform/canvas_preview.h"
#include "platform/canvas_test_page.h"
#include "platform/logging_canvas.h"
#include "platform/page_sizes.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"
#include "platform/recording_canvas.h"

namespace platform {
namespace {

constexpr double kTolerance = 0.01;  // inches
constexpr int kRasterDpi = 300;

QByteArray runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed (poppler-utils installed?): "
                  << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

struct Word {
  QString text;
  QRectF box;  // inches
};

// The words of page 1 with their boxes, from pdftotext -bbox-layout.
std::vector<Word> pdfWords(const QString& pdf) {
  const QByteArray xhtml = runTool("pdftotext", {"-bbox-layout", "-f", "1", "-l", "1", pdf, "-"});
  std::vector<Word> words;
  QXmlStreamReader xml(xhtml);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word")) {
      continue;
    }
    const auto a = xml.attributes();
    const QRectF box(QPointF(a.value("xMin").toDouble() / 72, a.value("yMin").toDouble() / 72),
                     QPointF(a.value("xMax").toDouble() / 72, a.value("yMax").toDouble() / 72));
    words.push_back({xml.readElementText(), box});
  }
  return words;
}

// Where a text's glyph box lies: from its start along the baseline, the
// font's ascent above and descent below, turned with the text.
QRectF expectedBox(QPointF start, const QString& text, const FontSettings& font) {
  const double w = textWidthInches(text, font);
  const double up = fontAscentInches(font);
  const double down = fontDescentInches(font);
  const double a = font.angle * M_PI / 180;
  const QPointF along(std::cos(a), -std::sin(a));
  const QPointF below(std::sin(a), std::cos(a));
  QPolygonF corners;
  for (double s : {0.0, w}) {
    for (double t : {-up, down}) corners << start + along * s + below * t;
  }
  return corners.boundingRect();
}

struct TextCase {
  QString text;
  QString font;
  double points;
  TextAlign align;
  double x;
  double y;
  double angle;
  bool bold;
};

const std::vector<TextCase> kTexts = {
    {"LeftAtHalf", "Arial", 10, TextAlign::Left, 0.50, 0.75, 0, false},
    {"Centered", "Times New Roman", 14, TextAlign::Center, 4.25, 1.25, 0, false},
    {"RightAtEight", "Courier New", 12, TextAlign::Right, 8.00, 1.75, 0, false},
    {"BoldOdd", "Arial", 24, TextAlign::Left, 1.23, 2.47, 0, true},
    {"Tiny", "Arial", 6, TextAlign::Left, 6.01, 2.99, 0, false},
    {"Up90", "Arial", 12, TextAlign::Left, 1.00, 5.00, 90, false},
    {"Down270", "Arial", 12, TextAlign::Left, 2.00, 4.00, 270, false},
    {"Flip180", "Arial", 12, TextAlign::Left, 5.00, 3.50, 180, false},
    {"CenterUp", "Arial", 12, TextAlign::Center, 7.00, 4.50, 90, false},
};

// The tab table: three cells from 1 inch, the first and last shaded.
constexpr double kTableBaseline = 6.0;

void drawCalibrationPage(PrintCanvas& c) {
  for (const TextCase& t : kTexts) {
    c.setTextFont(t.font, t.points);
    c.setTextBold(t.bold);
    c.setTextAngle(t.angle);
    c.setTextPosition(0, t.y);
    switch (t.align) {
      case TextAlign::Left:
        c.printLeftAt(t.text, t.x);
        break;
      case TextAlign::Center:
        c.printCenteredAt(t.text, t.x);
        break;
      case TextAlign::Right:
        c.printRightAt(t.text, t.x);
        break;
    }
  }
  c.setTextFont("Arial", 12);
  c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -1);
  c.clearTabs();
  c.addTab(1.0, TabJustify::Left, 1.5, 5, BoxAll, 20);
  c.addTab(PrintCanvas::kAfterPrevious, TabJustify::Center, 2.0, 0, BoxAll, 0);
  c.addTab(PrintCanvas::kAfterPrevious, TabJustify::Right, 1.5, 10, BoxAll, 50);
  c.setTextPosition(0, kTableBaseline);
  c.printText("\tNAME\tCITY\tZIP");

  c.setFillBrush(Qt::white, BrushStyle::Clear);
  c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -5);
  c.drawRectangle(1, 7, 3, 8);
  for (auto [hundredths, y] : {std::pair{1, 7.2}, {2, 7.5}, {5, 7.8}}) {
    c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -hundredths);
    c.moveToPoint(4, y);
    c.lineToPoint(7, y);
  }
  c.setLinePen(Qt::black, PenStyle::Clear, PenMode::Copy, 1);
  c.setFillBrush(Qt::black, BrushStyle::Solid);
  c.drawRectangle(4, 8.5, 6, 9.5);

  // Text in a grey rectangle that is too narrow for it.
  c.setTextFont("Arial", 14);
  c.setFillBrush(QColor(100, 100, 100), BrushStyle::Solid);
  c.drawTextInRect(c.toDeviceRect(6.5, 8.5, 7.5, 8.8), 6.55, 8.52, "ClippedTextRunsOn");
}

class PdfExactnessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString printPdf(const QString& name, const PrintCanvas::Event& draw, int code = 1,
                   QPageLayout::Orientation o = QPageLayout::Portrait, double w = 0, double h = 0) {
    QtPrinters printers;
    PrinterCanvas canvas(printers);
    EXPECT_TRUE(canvas.selectPrinter("PDF file"));
    EXPECT_TRUE(canvas.setPaperSize(code, w, h));
    canvas.setOrientation(o);
    const QString path = dir.filePath(name);
    canvas.setPdfFileName(path);
    canvas.onPrint = draw;
    const JobResult r = canvas.runPrintJob();
    EXPECT_TRUE(r.completed()) << r.error.toStdString();
    sheetInches = QSizeF(canvas.pageWidthInches(), canvas.pageHeightInches());
    return path;
  }

  QImage render(const QString& pdf) {
    const QString prefix = dir.filePath("page");
    runTool("pdftoppm", {"-r", QString::number(kRasterDpi), "-gray", "-singlefile", "-f", "1", "-l",
                         "1", pdf, prefix});
    QImage image(prefix + ".pgm");
    EXPECT_FALSE(image.isNull());
    return image.convertToFormat(QImage::Format_Grayscale8);
  }

  QTemporaryDir dir;
  QSizeF sheetInches;
};

bool dark(const QImage& img, int x, int y) {
  return qGray(img.pixel(x, y)) < 128;
}

// The dark run through (x, y) along a row (or a column): its first and last
// pixel, in inches.
std::pair<double, double> darkRun(const QImage& img, double xIn, double yIn, bool alongRow) {
  int x = qRound(xIn * kRasterDpi), y = qRound(yIn * kRasterDpi);
  if (!dark(img, x, y)) return {-1, -1};
  int lo = alongRow ? x : y, hi = lo;
  const int limit = alongRow ? img.width() : img.height();
  auto at = [&](int i) { return alongRow ? dark(img, i, y) : dark(img, x, i); };
  while (lo > 0 && at(lo - 1)) --lo;
  while (hi + 1 < limit && at(hi + 1)) ++hi;
  return {double(lo) / kRasterDpi, double(hi + 1) / kRasterDpi};
}

TEST_F(PdfExactnessTest, TextsLandWhereAsked) {
  const QString pdf = printPdf("texts.pdf", drawCalibrationPage);
  const std::vector<Word> words = pdfWords(pdf);

  auto check = [&](const QString& text, const QRectF& expected) {
    auto it =
        std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
    ASSERT_NE(it, words.end()) << text.toStdString() << " not found in the PDF";
    EXPECT_NEAR(it->box.left(), expected.left(), kTolerance) << text.toStdString();
    EXPECT_NEAR(it->box.top(), expected.top(), kTolerance) << text.toStdString();
    EXPECT_NEAR(it->box.right(), expected.right(), kTolerance) << text.toStdString();
    EXPECT_NEAR(it->box.bottom(), expected.bottom(), kTolerance) << text.toStdString();
  };

  for (const TextCase& t : kTexts) {
    FontSettings f;
    f.name = t.font;
    f.points = t.points;
    f.bold = t.bold;
    f.angle = t.angle;
    const double w = textWidthInches(t.text, f);
    const double back = t.align == TextAlign::Left ? 0 : t.align == TextAlign::Center ? w / 2 : w;
    const double a = t.angle * M_PI / 180;
    check(t.text,
          expectedBox(QPointF(t.x - back * std::cos(a), t.y + back * std::sin(a)), t.text, f));
  }

  FontSettings clipped;
  clipped.points = 14;
  const double baseline = 8.52 + fontAscentInches(clipped);
  check("ClippedTextRunsOn", expectedBox(QPointF(6.55, baseline), "ClippedTextRunsOn", clipped));

  FontSettings cell;
  cell.name = "Arial";
  cell.points = 12;
  check("NAME", expectedBox(QPointF(1.0 + 0.05, kTableBaseline), "NAME", cell));
  const double cityWidth = textWidthInches("CITY", cell);
  check("CITY", expectedBox(QPointF(3.5 - cityWidth / 2, kTableBaseline), "CITY", cell));
  const double zipWidth = textWidthInches("ZIP", cell);
  check("ZIP", expectedBox(QPointF(6.0 - 0.10 - zipWidth, kTableBaseline), "ZIP", cell));
}

TEST_F(PdfExactnessTest, ShapesLinesAndShadingMeasureRight) {
  const QImage page = render(printPdf("shapes.pdf", drawCalibrationPage));
  ASSERT_EQ(page.width(), qRound(8.5 * kRasterDpi));

  // The rectangle's outline, 0.05 inch wide, is centred on its edges.
  auto [outerLeft, innerLeft] = darkRun(page, 1.0, 7.5, true);
  EXPECT_NEAR(outerLeft, 0.975, kTolerance);
  EXPECT_NEAR(innerLeft, 1.025, kTolerance);
  auto [outerTop, innerTop] = darkRun(page, 2.0, 7.0, false);
  EXPECT_NEAR(outerTop, 6.975, kTolerance);
  EXPECT_NEAR(innerTop, 7.025, kTolerance);
  auto [innerRight, outerRight] = darkRun(page, 3.0, 7.5, true);
  EXPECT_NEAR(innerRight, 2.975, kTolerance);
  EXPECT_NEAR(outerRight, 3.025, kTolerance);

  // Lines of 1, 2 and 5 hundredths: thickness within half a hundredth.
  for (auto [width, y] : {std::pair{0.01, 7.2}, {0.02, 7.5}, {0.05, 7.8}}) {
    auto [top, bottom] = darkRun(page, 5.5, y, false);
    EXPECT_NEAR(bottom - top, width, 0.005) << "line at " << y;
    EXPECT_NEAR((top + bottom) / 2, y, kTolerance) << "line at " << y;
    auto [start, end] = darkRun(page, 5.5, y, true);
    EXPECT_NEAR(start, 4.0, kTolerance);
    EXPECT_NEAR(end, 7.0, kTolerance);
  }

  // The filled rectangle without outline covers exactly its rectangle.
  auto [fillLeft, fillRight] = darkRun(page, 5.0, 9.0, true);
  EXPECT_NEAR(fillLeft, 4.0, kTolerance);
  EXPECT_NEAR(fillRight, 6.0, kTolerance);
  auto [fillTop, fillBottom] = darkRun(page, 5.0, 9.0, false);
  EXPECT_NEAR(fillTop, 8.5, kTolerance);
  EXPECT_NEAR(fillBottom, 9.5, kTolerance);

  // Text in a rectangle: the fill fills it, the text stops at its edge.
  auto [clipLeft, clipRight] = darkRun(page, 6.51, 8.78, true);
  EXPECT_NEAR(clipLeft, 6.5, kTolerance);
  EXPECT_NEAR(clipRight, 7.5, kTolerance);
  for (double y = 8.5; y < 8.8; y += 0.01) {
    EXPECT_FALSE(dark(page, qRound(7.52 * kRasterDpi), qRound(y * kRasterDpi))) << y;
  }

  // Tab cells: 20 % and 50 % grey behind the first and last, none in the
  // middle, box lines at the cell edges.
  auto greyAt = [&](double x, double y) {
    return qGray(page.pixel(qRound(x * kRasterDpi), qRound(y * kRasterDpi)));
  };
  const double cellMiddle = kTableBaseline - 0.05;
  EXPECT_NEAR(greyAt(2.4, cellMiddle), 204, 8);
  EXPECT_NEAR(greyAt(3.0, cellMiddle), 255, 8);
  EXPECT_NEAR(greyAt(4.6, cellMiddle), 128, 8);
  for (double edge : {1.0, 2.5, 4.5, 6.0}) {
    auto [left, right] = darkRun(page, edge, cellMiddle, true);
    EXPECT_NEAR((left + right) / 2, edge, kTolerance) << "box line at " << edge;
  }
}

TEST_F(PdfExactnessTest, TheTestPageNumbersItsRulersAtTheirInches) {
  const std::vector<Word> words = pdfWords(printPdf("testpage.pdf", drawTestPage));
  FontSettings label;
  label.points = 8;
  for (int inch = 1; inch <= 8; ++inch) {
    const QString n = QString::number(inch);
    const QRectF expected =
        expectedBox(QPointF(inch - textWidthInches(n, label) / 2, 1.2), n, label);
    const bool found = std::any_of(words.begin(), words.end(), [&](const Word& w) {
      return w.text == n && std::abs(w.box.center().x() - expected.center().x()) < kTolerance &&
             std::abs(w.box.bottom() - expected.bottom()) < kTolerance;
    });
    EXPECT_TRUE(found) << "ruler label " << inch;
  }
  EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const Word& w) {
    return w.text == "Quillpost" && std::abs(w.box.left() - 1.0) < kTolerance;
  }));
}

// Text in rectangles at each angle: the text's top-left corner goes where a
// text object puts it (the rectangle's top-left at 0, bottom-left at 90,
// bottom-right at 180, top-right at 270), and the text must come out turned
// about it, inside the rectangle.
struct TurnedCase {
  double angle;
  QRectF rect;  // inches
  QPointF corner;
};

const std::vector<TurnedCase> kTurned = {
    {0, QRectF(1, 1, 2, 0.4), QPointF(1, 1)},
    {90, QRectF(4, 1, 0.4, 2), QPointF(4, 3)},
    {180, QRectF(1, 4, 2, 0.4), QPointF(3, 4.4)},
    {270, QRectF(5, 4, 0.4, 2), QPointF(5.4, 4)},
};
const QString kHead = "Head";
const QString kTail = "Tail";

// Reading upwards from (6.5, 2) in a rectangle half an inch high: the text
// is three times longer than that.
const QRectF kClipRect(6.5, 1.5, 0.4, 0.5);

void drawTurnedTexts(PrintCanvas& c) {
  c.setFillBrush(Qt::white, BrushStyle::Clear);
  c.setTextFont("Arial", 14);
  for (const TurnedCase& t : kTurned) {
    c.setTextAngle(t.angle);
    const QRectF& r = t.rect;
    c.drawTextInRect(c.toDeviceRect(r.left(), r.top(), r.right(), r.bottom()), t.corner.x(),
                     t.corner.y(), kHead + " " + kTail);
  }
  c.setTextAngle(90);
  const QRectF& r = kClipRect;
  c.drawTextInRect(c.toDeviceRect(r.left(), r.top(), r.right(), r.bottom()), r.left(), r.bottom(),
                   "ClippedWhereItLeavesItsBox");
}

// The box around the dark pixels inside an area, in inches; empty when
// there are none.
QRectF inkBox(const QImage& img, const QRectF& area, double ppi) {
  int left = img.width(), top = img.height(), right = -1, bottom = -1;
  const int x0 = std::max(0, qRound(area.left() * ppi));
  const int x1 = std::min(img.width(), qRound(area.right() * ppi));
  const int y0 = std::max(0, qRound(area.top() * ppi));
  const int y1 = std::min(img.height(), qRound(area.bottom() * ppi));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (qGray(img.pixel(x, y)) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right < 0) return {};
  return QRectF(QPointF(left / ppi, top / ppi), QPointF(right / ppi, bottom / ppi));
}

TEST_F(PdfExactnessTest, TextInARectangleTurnsAboutItsCornerAndStaysInside) {
  const QString pdf = printPdf("turned.pdf", drawTurnedTexts);
  const std::vector<Word> words = pdfWords(pdf);
  FontSettings f;
  f.points = 14;
  for (const TurnedCase& t : kTurned) {
    f.angle = t.angle;
    const double a = t.angle * M_PI / 180;
    const QPointF along(std::cos(a), -std::sin(a));
    const QPointF below(std::sin(a), std::cos(a));
    const QPointF start = t.corner + below * fontAscentInches(f);
    // Where each word lies tells both the place and the reading direction.
    const std::pair<QString, QRectF> expected[] = {
        {kHead, expectedBox(start, kHead, f)},
        {kTail, expectedBox(start + along * textWidthInches(kHead + " ", f), kTail, f)},
    };
    for (const auto& [text, box] : expected) {
      const std::string what = text.toStdString() + " at " + std::to_string(int(t.angle));
      EXPECT_TRUE(t.rect.contains(box)) << what;
      auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) {
        return w.text == text && t.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box.center());
      });
      ASSERT_NE(it, words.end()) << what << " not found in its rectangle";
      EXPECT_NEAR(it->box.left(), box.left(), kTolerance) << what;
      EXPECT_NEAR(it->box.top(), box.top(), kTolerance) << what;
      EXPECT_NEAR(it->box.right(), box.right(), kTolerance) << what;
      EXPECT_NEAR(it->box.bottom(), box.bottom(), kTolerance) << what;
    }
  }

  // The long text shows inside its rectangle and nowhere above it.
  const QImage page = render(pdf);
  const QRectF clipped = inkBox(page, kClipRect.adjusted(-0.2, -1.5, 0.2, 0.2), kRasterDpi);
  ASSERT_FALSE(clipped.isEmpty());
  EXPECT_NEAR(clipped.top(), kClipRect.top(), kTolerance);
  EXPECT_LE(clipped.bottom(), kClipRect.bottom() + kTolerance);
  EXPECT_GE(clipped.left(), kClipRect.left() - kTolerance);
  EXPECT_LE(clipped.right(), kClipRect.left() + 0.25);
}

TEST_F(PdfExactnessTest, ThePreviewOfARecordingShowsTurnedTextWhereThePdfHasIt) {
  const QImage printed = render(printPdf("turned.pdf", drawTurnedTexts));
  RecordingCanvas recorder;
  recorder.onPrint = drawTurnedTexts;
  ASSERT_TRUE(recorder.runPrintJob().completed());
  const QImage preview = renderRecordedPage(*recorder.recording(), 1, kRasterDpi);
  std::vector<QRectF> areas = {kClipRect};
  for (const TurnedCase& t : kTurned) areas.push_back(t.rect);
  for (const QRectF& rect : areas) {
    // Searched beyond the rectangle: ink outside it is a fault too.
    const QRectF area = rect.adjusted(-0.5, -0.5, 0.5, 0.5);
    const QRectF want = inkBox(printed, area, kRasterDpi);
    const QRectF got = inkBox(preview, area, kRasterDpi);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_TRUE(rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(got));
    EXPECT_NEAR(got.left(), want.left(), 0.02) << rect.left() << " " << rect.top();
    EXPECT_NEAR(got.top(), want.top(), 0.02) << rect.left() << " " << rect.top();
    EXPECT_NEAR(got.right(), want.right(), 0.02) << rect.left() << " " << rect.top();
    EXPECT_NEAR(got.bottom(), want.bottom(), 0.02) << rect.left() << " " << rect.top();
  }
}

// A block of lines printed the way multi-line objects print: the object's
// device rectangle, one band of a line height per line, each line clipped
// to its band and placed at the band's top turned back into inches, with
// the offset the algorithm would take from the printer's unprintable border.
void drawBandedLines(PrintCanvas& c) {
  c.setFillBrush(Qt::white, BrushStyle::Clear);
  c.setTextFont("Arial", 12);
  const QRect r = c.toDeviceRect(2, 3, 5, 3.5);
  const int h = qRound(c.currentLineHeight() * c.deviceDpiY());
  int y = r.top();
  for (const QString& line : {QString("FirstBand"), QString("SecondBand")}) {
    const QRect band(r.left(), y, r.width(), std::min(h, r.top() + r.height() - y));
    c.drawTextInRect(band, c.deviceOffsetLeft() + 2.0 + 0.25,
                     c.deviceOffsetTop() + double(y) / c.deviceDpiY(), line);
    y += h;
  }
}

TEST_F(PdfExactnessTest, DeviceRectanglesCountFromTheSheetCornerWhateverThePrinterCannotReach) {
  // A printer that cannot reach the outer quarter inch (half an inch at the
  // bottom), at 600 dpi, against the PDF printer's whole sheet at 1200.
  LoggingCanvas bordered;
  Sheet sheet;
  sheet.unprintableLeft = sheet.unprintableRight = 0.25;
  sheet.unprintableTop = 0.3;
  sheet.unprintableBottom = 0.5;
  sheet.dpiX = sheet.dpiY = 600;
  bordered.setSheet(sheet);
  bordered.onPrint = drawBandedLines;
  ASSERT_TRUE(bordered.runPrintJob().completed());
  ASSERT_EQ(bordered.pages.size(), 1u);
  ASSERT_EQ(bordered.pages[0].size(), 2u);

  const std::vector<Word> words = pdfWords(printPdf("bands.pdf", drawBandedLines));
  FontSettings f;
  f.points = 12;
  const double lineHeight = 1.2 * 12 / 72;
  for (int i = 0; i < 2; ++i) {
    const auto& op = std::get<TextInRectOp>(bordered.pages[0][i]);
    // Where the object asked, from the sheet's corner, to a device pixel.
    EXPECT_NEAR(op.topLeft.x(), 2.25, 1e-9);
    EXPECT_NEAR(op.topLeft.y(), 3 + i * lineHeight, 1.0 / 600);
    EXPECT_NEAR(op.clip.left(), 2, 1.0 / 600);
    EXPECT_NEAR(op.clip.top(), 3 + i * lineHeight, 1.0 / 600);
    // And the PDF printer puts the text at that very place.
    auto it =
        std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == op.text; });
    ASSERT_NE(it, words.end()) << op.text.toStdString();
    const QRectF box = expectedBox(op.topLeft + QPointF(0, fontAscentInches(f)), op.text, f);
    EXPECT_NEAR(it->box.left(), box.left(), kTolerance) << op.text.toStdString();
    EXPECT_NEAR(it->box.top(), box.top(), kTolerance) << op.text.toStdString();
  }
}

struct PaperCase {
  int code;
  double width;  // points, portrait, of the paper itself
  double height;
};

// The papers' own sizes (from their standards, not from Qt).
const std::vector<PaperCase> kPapers = {
    {1, 612, 792},      {9, 595.3, 841.9},   {11, 419.5, 595.3}, {19, 279, 639},
    {20, 297, 684},     {21, 324, 747},      {22, 342, 792},     {23, 360, 828},
    {27, 311.8, 623.6}, {28, 459.2, 649.1},  {30, 649.1, 918.4}, {31, 323.1, 459.2},
    {32, 323.1, 649.1}, {33, 708.7, 1000.6}, {34, 498.9, 708.7}, {35, 498.9, 354.3},
    {36, 311.8, 652.0}, {37, 279, 540},      {38, 261, 468},
};

QSizeF pdfPageSize(const QString& pdf) {
  const QString info = QString::fromUtf8(runTool("pdfinfo", {pdf}));
  const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
  if (!m.hasMatch()) return {};
  return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST_F(PdfExactnessTest, EveryPaperComesOutAtItsSizeInBothOrientations) {
  auto dot = [](PrintCanvas& c) {
    c.setTextFont("Arial", 10);
    c.setTextPosition(0, 1);
    c.printLeftAt("x", 1);
  };
  std::vector<PaperCase> cases = kPapers;
  cases.push_back({0, 4.0 * 72, 6.0 * 72});
  cases.push_back({0, 2.63 * 72, 1.0 * 72});
  for (const PaperCase& p : cases) {
    for (auto o : {QPageLayout::Portrait, QPageLayout::Landscape}) {
      const bool land = o == QPageLayout::Landscape;
      const QString pdf = printPdf(QString("paper%1-%2.pdf").arg(p.code).arg(land), dot, p.code, o,
                                   p.width / 72, p.height / 72);
      const QSizeF size = pdfPageSize(pdf);
      const double w = land ? p.height : p.width;
      const double h = land ? p.width : p.height;
      EXPECT_NEAR(size.width(), w, 1.0) << "code " << p.code << (land ? " landscape" : "");
      EXPECT_NEAR(size.height(), h, 1.0) << "code " << p.code << (land ? " landscape" : "");
      EXPECT_NEAR(sheetInches.width() * 72, w, 1.0) << "code " << p.code;
      EXPECT_NEAR(sheetInches.height() * 72, h, 1.0) << "code " << p.code;
    }
  }
}

}  // namespace
}  // namespace platform
