// Rich-text pages: every line on exactly one page, page breaks, the paper's
// height, indents and fonts measured in points whatever draws the page, the
// same start drawing the same page, and the canvas's text page item in a
// PDF file (real text in its fonts, inside its rectangle), in a recording
// replayed, in the preview's painting and in the test log.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/canvas_painter.h"
#include "platform/logging_canvas.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"
#include "platform/recording_canvas.h"
#include "platform/text_pages.h"

namespace platform {
namespace {

constexpr PageLayout kLetter{};
constexpr PageLayout kLegal{12240, 20160, 1440, 1440, 1440, 1440};

QTextCharFormat font(const QString& family, double points, bool bold = false) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{family});
  f.setFontPointSize(points);
  if (bold) f.setFontWeight(QFont::Bold);
  return f;
}

// paragraphs numbered paragraphs of different lengths, long ones wrapping
// over several lines.
void fill(QTextDocument& doc, int paragraphs) {
  QTextCursor c(&doc);
  for (int i = 0; i < paragraphs; ++i) {
    if (i > 0) c.insertBlock();
    QString text = QString("Paragraph%1").arg(i);
    for (int w = 0; w < (i * 7) % 60; ++w) text += QString(" word%1").arg(w);
    c.insertText(text, font(i % 3 ? "Liberation Serif" : "Liberation Sans", 10 + i % 5));
  }
}

// Every page of doc drawn into an image, from start 0 on, and the starts.
struct Drawn {
  std::vector<int> starts;
  std::vector<QImage> images;
};

QImage drawPage(const QTextDocument& doc, const PageLayout& page, int start, int* next) {
  const QSizeF area = textAreaPoints(page);
  QImage image(qRound(area.width()), qRound(area.height()), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  *next = renderTextPage(doc, page, start, p, QRectF(QPointF(0, 0), area));
  return image;
}

Drawn drawAll(const QTextDocument& doc, const PageLayout& page) {
  Drawn d;
  int start = 0;
  do {
    int next = 0;
    d.starts.push_back(start);
    d.images.push_back(drawPage(doc, page, start, &next));
    EXPECT_TRUE(next == 0 || next > start) << "pages must move on";
    start = next;
  } while (start > 0 && d.starts.size() < 200);
  return d;
}

TEST(TextPagesTest, ThePagesHoldEveryLineExactlyOnce) {
  QTextDocument doc;
  fill(doc, 120);
  const TextPages pages(doc, kLetter);
  ASSERT_GE(pages.pageCount(), 4);
  QString joined;
  for (int i = 0; i < pages.pageCount(); ++i) joined += pages.pageText(pages.pageStart(i));
  EXPECT_EQ(joined, doc.toPlainText());
  // The starts the renderer hands back are the same pages.
  const Drawn drawn = drawAll(doc, kLetter);
  ASSERT_EQ(static_cast<int>(drawn.starts.size()), pages.pageCount());
  for (int i = 0; i < pages.pageCount(); ++i) EXPECT_EQ(drawn.starts[i], pages.pageStart(i));
  // Some page boundary falls inside a wrapped paragraph: lines, not
  // paragraphs, are what pages share out.
  bool midParagraph = false;
  for (int i = 1; i < pages.pageCount(); ++i) {
    midParagraph |= doc.findBlock(pages.pageStart(i)).position() != pages.pageStart(i);
  }
  EXPECT_TRUE(midParagraph);
}

TEST(TextPagesTest, TheSameStartDrawsTheSamePage) {
  QTextDocument doc;
  fill(doc, 60);
  const Drawn first = drawAll(doc, kLetter);
  ASSERT_GE(first.starts.size(), 2u);
  int next = 0;
  EXPECT_EQ(drawPage(doc, kLetter, first.starts[1], &next), first.images[1]);
  EXPECT_NE(first.images[0], first.images[1]);
  // A position inside a page draws the page that holds it.
  EXPECT_EQ(drawPage(doc, kLetter, first.starts[1] + 5, &next), first.images[1]);
}

TEST(TextPagesTest, APageBreakStartsANewPage) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("Before", font("Liberation Serif", 12));
  QTextBlockFormat breaks;
  breaks.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.insertBlock(breaks);
  c.insertText("After", font("Liberation Serif", 12));
  const TextPages pages(doc, kLetter);
  ASSERT_EQ(pages.pageCount(), 2);
  EXPECT_EQ(pages.pageText(0), "Before\n");
  EXPECT_EQ(pages.nextStart(0), 7);
  EXPECT_EQ(pages.pageText(7), "After");
  EXPECT_EQ(pages.nextStart(7), 0);
  // A document that opens with a break has no blank page before it.
  QTextDocument opening;
  QTextCursor o(&opening);
  o.setBlockFormat(breaks);
  o.insertText("Only");
  EXPECT_EQ(TextPages(opening, kLetter).pageCount(), 1);
}

TEST(TextPagesTest, ALegalPageHoldsMoreThanALetterPage) {
  QTextDocument doc;
  fill(doc, 120);
  const TextPages letter(doc, kLetter);
  const TextPages legal(doc, kLegal);
  EXPECT_GT(legal.pageStart(1), letter.pageStart(1));
  EXPECT_LT(legal.pageCount(), letter.pageCount());
  // 9 inches of text against 12: about three letter pages to four legal.
  EXPECT_NEAR(double(letter.pageStart(1)) / legal.pageStart(1), 0.75, 0.1);
}

TEST(TextPagesTest, IndentsAndFontsAreMeasuredInPointsOnAnyDevice) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextBlockFormat indented;
  indented.setLeftMargin(72);  // an inch
  c.setBlockFormat(indented);
  c.insertText("MMMM", font("Liberation Sans", 36));
  // Drawn at 96 pixels to the inch: the text's ink starts an inch in, and a
  // 36 point capital stands about half an inch high.
  const QSizeF area = textAreaPoints(kLetter);
  QImage image(qRound(area.width() * 96 / 72), qRound(area.height() * 96 / 72),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  renderTextPage(doc, kLetter, 0, p, QRectF(QPointF(0, 0), image.size()));
  p.end();
  int left = image.width(), top = image.height(), bottom = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_NEAR(left, 96, 6);
  EXPECT_NEAR((bottom - top) / 96.0, 36 * 0.72 / 72, 0.06);  // cap height is about 0.72 em
}

TEST(TextPagesTest, ADocumentIsLaidOutAgainOnlyWhenItChanges) {
  QTextDocument doc;
  fill(doc, 40);
  const auto first = textPagesOf(doc, kLetter);
  EXPECT_EQ(textPagesOf(doc, kLetter), first);
  // Formats alone change the pages.
  QTextCursor all(&doc);
  all.select(QTextCursor::Document);
  QTextCharFormat big;
  big.setFontPointSize(30);
  all.mergeCharFormat(big);
  const auto bigger = textPagesOf(doc, kLetter);
  EXPECT_NE(bigger, first);
  EXPECT_GT(bigger->pageCount(), first->pageCount());
  const auto legal = textPagesOf(doc, kLegal);
  EXPECT_NE(legal, bigger);
  // So do a paragraph's format alone and the default font.
  QTextCursor third(doc.findBlockByNumber(2));
  QTextBlockFormat breaks;
  breaks.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  third.mergeBlockFormat(breaks);
  const auto broken = textPagesOf(doc, kLegal);
  EXPECT_NE(broken, legal);
  EXPECT_EQ(broken->pageStart(1), doc.findBlockByNumber(2).position());
  QFont font = doc.defaultFont();
  font.setPointSize(font.pointSize() + 1);
  doc.setDefaultFont(font);
  EXPECT_NE(textPagesOf(doc, kLegal), broken);
  const auto same = textPagesOf(doc, kLegal);
  EXPECT_EQ(textPagesOf(doc, kLegal), same);
  // Another document with the same text and formats is laid out on its own.
  QTextDocument other;
  fill(other, 40);
  QTextCursor otherAll(&other);
  otherAll.select(QTextCursor::Document);
  otherAll.mergeCharFormat(big);
  EXPECT_NE(textPagesOf(other, kLegal), same);
}

TEST(TextPagesTest, AnEmptyDocumentIsOnePage) {
  QTextDocument doc;
  const TextPages pages(doc, kLetter);
  EXPECT_EQ(pages.pageCount(), 1);
  EXPECT_EQ(pages.nextStart(0), 0);
  EXPECT_EQ(pages.pageText(0), "");
}

// --- The canvas's rich-text page --------------------------------------------

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A two-page letter in two fonts: a serif body and a bold sans heading.
void twoPageLetter(QTextDocument& doc) {
  QTextCursor c(&doc);
  c.insertText("Heading", font("Liberation Sans", 16, true));
  for (int i = 0; i < 70; ++i) {
    c.insertBlock();
    c.insertText(QString("Line%1 of the letter body").arg(i), font("Liberation Serif", 12));
  }
}

const QRectF kInches(1.25, 1.5, 6, 8.5);  // left, top, width, height

// Draws every page of doc into kInches, one sheet each.
void drawLetter(PrintCanvas& canvas, const QTextDocument& doc) {
  int start = 0;
  do {
    if (start > 0) canvas.newPage();
    start = canvas.drawTextPage(doc, kLetter, start, kInches);
  } while (start > 0);
}

class TextPageCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(printers.selectPrinter(kPdfPrinterName));
    twoPageLetter(doc);
  }
  QString printPdf(const std::function<void(PrintCanvas&)>& draw, const QString& name) {
    PrinterCanvas canvas(printers);
    canvas.setPdfFileName(dir.filePath(name));
    canvas.onPrint = draw;
    EXPECT_TRUE(canvas.runPrintJob().completed());
    return dir.filePath(name);
  }

  QTemporaryDir dir;
  QtPrinters printers;
  QTextDocument doc;
};

TEST_F(TextPageCanvasTest, APdfHoldsThePagesAsTextInTheirFontsInsideTheRectangle) {
  const QString pdf = printPdf([this](PrintCanvas& c) { drawLetter(c, doc); }, "letter.pdf");
  const QString info = run("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
  const QString fonts = run("pdffonts", {pdf});
  EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains("LiberationSerif")) << fonts.toStdString();

  // Every word lies inside the rectangle (in points from the sheet corner),
  // and each line is on exactly one of the two pages.
  const QString bbox = run("pdftotext", {"-bbox", pdf, "-"});
  const QRegularExpression word(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<");
  const QRectF points(kInches.x() * 72, kInches.y() * 72, kInches.width() * 72,
                      kInches.height() * 72);
  QStringList words;
  for (auto m = word.globalMatch(bbox); m.hasNext();) {
    const auto w = m.next();
    const QRectF box(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                     QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
    EXPECT_TRUE(points.adjusted(-1, -1, 1, 1).contains(box)) << w.captured(5).toStdString();
    words << w.captured(5);
  }
  EXPECT_EQ(words.first(), "Heading");
  for (int i = 0; i < 70; ++i) EXPECT_EQ(words.count(QString("Line%1").arg(i)), 1) << i;
}

TEST_F(TextPageCanvasTest, ARecordingReplaysAsTheSamePdfText) {
  const QString direct = printPdf([this](PrintCanvas& c) { drawLetter(c, doc); }, "direct.pdf");
  RecordingCanvas recorder;
  recorder.onPrint = [this](PrintCanvas& c) { drawLetter(c, doc); };
  ASSERT_TRUE(recorder.runPrintJob().completed());
  const auto recording = recorder.recording();
  ASSERT_EQ(recording->pageCount(), 2);
  doc.clear();  // the recording keeps its own copy of the pages

  PrinterCanvas target(printers);
  target.setPdfFileName(dir.filePath("replayed.pdf"));
  ASSERT_TRUE(replayRecording(*recording, target).completed());
  const QStringList layout{"-layout"};
  EXPECT_EQ(run("pdftotext", layout + QStringList{dir.filePath("replayed.pdf"), "-"}),
            run("pdftotext", layout + QStringList{direct, "-"}));

  // The preview paints a recorded page as the page renderer draws it.
  QTextDocument again;
  twoPageLetter(again);
  const double ppi = 50;
  QImage painted(qRound(8.5 * ppi), 11 * ppi, QImage::Format_RGB32);
  painted.fill(Qt::white);
  {
    QPainter p(&painted);
    OpPainter(p, ppi, ppi).paintPage(recording->pages[1]);
  }
  QImage expected(painted.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter p(&expected);
    const int second = TextPages(again, kLetter).pageStart(1);
    renderTextPage(again, kLetter, second, p,
                   QRectF(kInches.x() * ppi, kInches.y() * ppi, kInches.width() * ppi,
                          kInches.height() * ppi));
  }
  EXPECT_EQ(painted, expected);
}

TEST_F(TextPageCanvasTest, TheTestLogHasALinePerPageWithItsRectangleStartsAndText) {
  LoggingCanvas log;
  log.onPrint = [this](PrintCanvas& c) { drawLetter(c, doc); };
  ASSERT_TRUE(log.runPrintJob().completed());
  const int second = TextPages(doc, kLetter).pageStart(1);
  ASSERT_EQ(log.log.size(), 5) << log.log.join('|').toStdString();
  EXPECT_EQ(log.log[0], "begin");
  EXPECT_TRUE(log.log[1].startsWith(
      QString("textpage 1.250 1.500 7.250 10.000 from 0 next %1 \"Heading\\nLine0 of").arg(second)))
      << log.log[1].toStdString();
  EXPECT_EQ(log.log[2], "page 2");
  EXPECT_TRUE(log.log[3].startsWith(
      QString("textpage 1.250 1.500 7.250 10.000 from %1 next 0 \"").arg(second)))
      << log.log[3].toStdString();
  EXPECT_TRUE(log.log[3].endsWith("Line69 of the letter body\"")) << log.log[3].toStdString();
  EXPECT_EQ(log.log[4], "end");
}

}  // namespace
}  // namespace platform
