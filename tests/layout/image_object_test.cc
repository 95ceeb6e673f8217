// Pictures: every kind of file loads (bitmaps of each depth and
// compression, Windows and enhanced metafiles, icons, and photos turned into
// bitmaps no larger than the object needs), damaged data is refused with
// nothing changed, the screen picture, printing (the test canvas and a PDF
// rendered by poppler), the stream, and the picture object's options.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>

#include "layout/design_surface.h"
#include "layout/image_object.h"
#include "layout/layout_picture.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "layout/metafile_pictures.h"
#include "layout/shape_objects.h"
#include "platform/logging_canvas.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"

namespace layout {
namespace {

const QString kPictures = QStringLiteral(QP_FIXTURES "/pictures/");

QByteArray fixture(const QString& name) {
  QFile f(kPictures + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// A 1 x 1 GIF whose one pixel is red (the smallest image the format holds).
const QByteArray kRedGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
    ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    35);

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&buffer, format).write(image));
  return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class ImageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerShapeObjectClass("TGImage"); }
  void SetUp() override {
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(dir.isValid());
  }
  QTemporaryDir dir;
};

TEST_F(ImageTest, BitmapsOfEveryDepthAndCompressionLoad) {
  const QColor red(255, 0, 0), blue(0, 0, 255);
  for (const char* name : {"bits1.bmp", "bits4.bmp", "bits8.bmp", "bits16.bmp", "bits24.bmp",
                           "bits32.bmp", "rle4.bmp", "rle8.bmp", "topdown24.bmp"}) {
    LayoutPicture picture;
    ASSERT_TRUE(picture.loadFromFile(kPictures + name, {1, 1})) << name;
    EXPECT_EQ(picture.kind(), LayoutPicture::Kind::Bitmap);
    EXPECT_EQ(picture.stored().className, "TBitmap");
    EXPECT_EQ(picture.stored().data, fixture(name)) << name;  // kept as it was
    EXPECT_EQ(picture.naturalSize(), QSize(4, 2));
    const QImage img = picture.image();
    // top: red red blue blue; bottom: blue red red red
    const QColor expected[2][4] = {{red, red, blue, blue}, {blue, red, red, red}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        // Five-bit channels widen to 248, as on the system the files come from.
        EXPECT_LE(std::abs(img.pixelColor(x, y).red() - expected[y][x].red()) +
                      std::abs(img.pixelColor(x, y).blue() - expected[y][x].blue()) +
                      img.pixelColor(x, y).green(),
                  8)
            << name << " " << x << "," << y;
  }
}

TEST_F(ImageTest, MetafilesConvertAndKeepTheirSizeInInches) {
  const struct {
    const char* name;
    QSize natural;
    bool clips;
  } cases[] = {
      {"clip.wmf", {192, 96}, false},  // 200 x 100 units at 100 a inch
      {"clip.emf", {200, 100}, true},  // the frame: 200 x 100 pixels at 96
  };
  for (const auto& c : cases) {
    LayoutPicture picture;
    ASSERT_TRUE(picture.loadFromFile(kPictures + c.name, {1, 1})) << c.name;
    EXPECT_EQ(picture.kind(), LayoutPicture::Kind::Metafile);
    EXPECT_EQ(picture.stored().className, "TMetafile");
    EXPECT_EQ(picture.stored().data, fixture(c.name));
    EXPECT_EQ(picture.naturalSize(), c.natural) << c.name;
    EXPECT_TRUE(picture.svg().contains("<svg")) << c.name;
    EXPECT_EQ(picture.needsClipping(), c.clips) << c.name;

    // On screen: the frame is blue and the ellipse red on the left half.
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    picture.draw(p, img.rect());
    p.end();
    const QColor left = img.pixelColor(50, 50);
    EXPECT_GT(left.red(), 200) << c.name;
    EXPECT_LT(left.green(), 60) << c.name;
    bool framed = false;  // the frame's stroke width differs between converters
    for (int x = 0; x < 4; ++x) {
      const QColor edge = img.pixelColor(x, 20);
      framed = framed || edge.blue() > edge.red() + 100;
    }
    EXPECT_TRUE(framed) << c.name;
    if (c.clips) {  // the clip rectangle holds on screen
      EXPECT_EQ(img.pixelColor(150, 50), QColor(Qt::white)) << c.name;
    }
  }
}

TEST_F(ImageTest, PhotosBecomeBitmapsNoLargerThanTheObjectAtThreeHundredDpi) {
  QImage big(1200, 600, QImage::Format_RGB32);
  big.fill(QColor(0, 128, 0));
  QImage small(40, 30, QImage::Format_ARGB32);
  small.fill(Qt::transparent);  // transparency lands on white
  const struct {
    const char* file;
    QByteArray bytes;
    QSize stored;
    QColor pixel;
  } cases[] = {
      {"big.png", encoded(big, "png"), {300, 150}, QColor(0, 128, 0)},
      {"BIG.JPG", encoded(big, "jpeg"), {300, 150}, QColor(0, 128, 0)},
      {"small.PNG", encoded(small, "png"), {40, 30}, QColor(Qt::white)},
      {"red.gif", kRedGif, {1, 1}, QColor(Qt::red)},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.file);
    ASSERT_TRUE(writeFile(path, c.bytes));
    LayoutPicture picture;
    ASSERT_TRUE(picture.loadFromFile(path, {1.0, 1.0})) << c.file;  // a one-inch object
    EXPECT_EQ(picture.stored().className, "TBitmap");
    EXPECT_TRUE(picture.stored().data.startsWith("BM"));
    EXPECT_EQ(picture.naturalSize(), c.stored) << c.file;
    const QColor got = picture.image().pixelColor(0, 0);
    EXPECT_NEAR(got.green(), c.pixel.green(), 6) << c.file;
    EXPECT_NEAR(got.red(), c.pixel.red(), 6) << c.file;
  }
  EXPECT_TRUE(LayoutPicture::matchesMask("photo.JpEg"));
  EXPECT_FALSE(LayoutPicture::matchesMask("notes.txt"));
}

// A photo of noise, which compresses worse than any bitmap made of it.
QImage noise(int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  quint32 seed = 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      img.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  return img;
}

quint32 le32At(const QByteArray& b, int at) {
  return qFromLittleEndian<quint32>(b.constData() + at);
}

TEST_F(ImageTest, APhotoLargerThanItsBitmapKeepsOnlyTheBitmap) {
  // 1200 x 600 into a one-inch object: 300 x 150 pixels of three bytes,
  // rows of 900 bytes, after the 54 bytes of the headers.
  const qsizetype bitmapSize = 54 + 900 * 150;
  for (const char* format : {"png", "jpeg"}) {
    const QByteArray photo = encoded(noise(1200, 600), format);
    ASSERT_GT(photo.size(), 2 * bitmapSize) << format;
    const QString path = dir.filePath(QStringLiteral("noise.") + format);
    ASSERT_TRUE(writeFile(path, photo));
    LayoutPicture picture;
    ASSERT_TRUE(picture.loadFromFile(path, {1.0, 1.0})) << format;
    const QByteArray& bmp = picture.stored().data;
    EXPECT_EQ(bmp.size(), bitmapSize) << format;
    EXPECT_EQ(le32At(bmp, 2), static_cast<quint32>(bmp.size())) << format;  // the file's own size

    TGImage image;
    image.setBounds(0, 0, 96, 96);
    ASSERT_TRUE(image.loadPicture(path, true, false));
    EXPECT_LT(TGLabelObjectFiler::designBytes({&image}, 1.0).size(), bitmapSize + 200) << format;
  }
}

// Damaged pictures of every kind.
std::vector<std::pair<const char*, QByteArray>> damagedPictures() {
  const QByteArray bmp = fixture("bits24.bmp");
  const QByteArray wmf = fixture("clip.wmf");
  const QByteArray emf = fixture("clip.emf");
  QByteArray emfLongRecord = emf;
  emfLongRecord[88 + 4] = '\x7F';  // the first record after the header runs past the end
  QByteArray wmfHugeRecord = wmf;
  wmfHugeRecord[22 + 18] = '\x50';  // a record larger than the header's largest
  QByteArray bmpHuge = bmp;
  bmpHuge[18] = '\xFF';  // 65535 x 65535 pixels promised by 78 bytes
  bmpHuge[19] = '\xFF';
  bmpHuge[22] = '\xFF';
  bmpHuge[23] = '\xFF';
  QByteArray emfHugeFrame = emf;
  emfHugeFrame[32 + 2] = '\x10';  // a frame 400 inches wide: wider than any design
  return {
      {"wide.bmp", encoded(QImage(40000, 1, QImage::Format_RGB32), "bmp")},
      {"frame.emf", emfHugeFrame},
      {"cut.bmp", bmp.left(40)},
      {"huge.bmp", bmpHuge},
      {"cut.wmf", wmf.left(wmf.size() - 8)},
      {"record.wmf", wmfHugeRecord},
      {"cut.emf", emf.left(120)},
      {"record.emf", emfLongRecord},
      {"cut.png", encoded(QImage(50, 50, QImage::Format_RGB32), "png").left(60)},
      {"text.gif", QByteArray("not a picture at all")},
      {"empty.bmp", QByteArray()},
  };
}

TEST_F(ImageTest, DamagedFilesAreRefusedAndTheObjectKeepsItsPicture) {
  TestHost host;
  TGImage image;
  host.adopt(image);
  image.setBounds(10, 10, 96, 96);
  ASSERT_TRUE(image.loadPicture(kPictures + "bits8.bmp", true, false));
  const StoredPicture before = image.picture().stored();
  const int changes = host.changes;
  for (const auto& [name, bytes] : damagedPictures()) {
    const QString path = dir.filePath(name);
    ASSERT_TRUE(writeFile(path, bytes));
    LayoutPicture picture;
    EXPECT_FALSE(picture.loadFromFile(path, {1, 1})) << name;
    EXPECT_TRUE(picture.isEmpty()) << name;
    EXPECT_FALSE(image.loadPicture(path, false, true)) << name;
    EXPECT_EQ(image.picture().stored().data, before.data) << name;
    EXPECT_TRUE(image.stretch()) << name;
    EXPECT_FALSE(image.autoSize()) << name;
    EXPECT_EQ(image.boundsRect(), QRect(10, 10, 96, 96));
  }
  EXPECT_EQ(host.changes, changes);
  EXPECT_FALSE(checkMetafileRecords(fixture("clip.wmf").left(30)));
  EXPECT_TRUE(checkMetafileRecords(fixture("clip.wmf")));
  EXPECT_TRUE(checkMetafileRecords(fixture("clip.emf")));
}

TEST_F(ImageTest, DamagedPicturesInADesignStopTheRead) {
  for (const auto& [name, bytes] : damagedPictures()) {
    const char* kind = QByteArray(name).endsWith("mf") ? "TMetafile" : "TBitmap";
    StoredPicture stored{QString::fromLatin1(kind), bytes};
    LayoutWriter w;
    w.writeTag(ValueTag::List);
    w.writeRaw("TPF0");
    w.writeShortText("TGImage");
    w.writeShortText("Special1");
    w.writeProperty("Picture.Data");
    w.writeBinary(encodePicture(stored));
    w.writeTag(ValueTag::End);
    w.writeTag(ValueTag::End);
    w.writeTag(ValueTag::End);
    LayoutReader r(w.bytes());
    ObjectList back;
    EXPECT_FALSE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << name;
    EXPECT_EQ(r.error(), kInvalidPropertyValue) << name;
    EXPECT_TRUE(back.empty()) << name;
  }
}

TEST_F(ImageTest, EveryKindOfPictureSurvivesTheStream) {
  // An icon made here: Qt writes the format.
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  const QString iconPath = dir.filePath("blue.ico");
  ASSERT_TRUE(writeFile(iconPath, encoded(icon, "ico")));
  for (const QString& path :
       {kPictures + "rle8.bmp", kPictures + "clip.wmf", kPictures + "clip.emf", iconPath}) {
    TGImage image;
    image.setName("Special1");
    image.setBounds(5, 6, 70, 80);
    ASSERT_TRUE(image.loadPicture(path, false, false)) << path.toStdString();
    const QByteArray bytes = TGLabelObjectFiler::designBytes({&image}, 1.0);
    LayoutReader r(bytes);
    ObjectList back;
    ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << r.error().toStdString();
    auto* copy = dynamic_cast<TGImage*>(back[0].get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->picture().stored().className, image.picture().stored().className);
    EXPECT_EQ(copy->picture().stored().data, image.picture().stored().data);
    EXPECT_FALSE(copy->stretch());
    EXPECT_EQ(copy->boundsRect(), QRect(5, 6, 70, 80));
    copy->setName("Special1");
    EXPECT_EQ(TGLabelObjectFiler::designBytes({copy}, 1.0), bytes);
  }
  // Without a picture and with the defaults only the bounds are written.
  TGImage plain;
  LayoutWriter w;
  plain.writeProperties(w);
  EXPECT_FALSE(w.bytes().contains("Picture") || w.bytes().contains("Stretch") ||
               w.bytes().contains("AutoSize"));
}

TEST_F(ImageTest, StretchAndAutoSizeExcludeEachOther) {
  TestHost host;
  TGImage image;
  host.adopt(image);
  EXPECT_EQ(image.boundsRect().size(), QSize(105, 105));
  EXPECT_TRUE(image.stretch());
  EXPECT_FALSE(image.autoSize());
  QMenu* menu = image.objectMenu();
  QAction *stretch = nullptr, *autoSize = nullptr, *load = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->text() == "Stretch to Fit") stretch = a;
    if (a->text() == "AutoSize") autoSize = a;
    if (a->text() == "Load Image From Disk") load = a;
  }
  ASSERT_TRUE(stretch && autoSize && load);
  ASSERT_TRUE(image.loadPicture(kPictures + "clip.emf", true, false));
  autoSize->trigger();  // the object takes the picture's size
  EXPECT_TRUE(image.autoSize());
  EXPECT_FALSE(image.stretch());
  EXPECT_EQ(image.boundsRect().size(), QSize(200, 100));
  image.menuOpening();
  EXPECT_TRUE(autoSize->isChecked());
  EXPECT_FALSE(stretch->isChecked());
  stretch->trigger();
  EXPECT_TRUE(image.stretch());
  EXPECT_FALSE(image.autoSize());
  image.menuOpening();
  EXPECT_TRUE(stretch->isChecked());
  EXPECT_FALSE(autoSize->isChecked());
}

TEST_F(ImageTest, SmallBitmapShowsAtNaturalSizeButPrintsStretched) {
  TGImage image;
  image.setBounds(96, 48, 96, 48);
  QImage screen(250, 150, QImage::Format_RGB32);
  screen.fill(Qt::white);
  QPainter p(&screen);
  image.paint(p);  // no picture: an outline
  EXPECT_EQ(screen.pixelColor(96, 48), QColor(Qt::black));
  ASSERT_TRUE(image.loadPicture(kPictures + "bits24.bmp", false, false));
  screen.fill(Qt::white);
  image.paint(p);
  EXPECT_EQ(screen.pixelColor(96, 48), QColor(Qt::red));
  EXPECT_EQ(screen.pixelColor(98, 48), QColor(Qt::blue));
  EXPECT_EQ(screen.pixelColor(110, 60), QColor(Qt::white));  // beyond its 4 x 2 pixels
  p.end();
  image.setScale(2.0f);  // zoomed: stretched over the object, shown at (192, 96, 192, 96)
  screen = QImage(400, 200, QImage::Format_RGB32);
  p.begin(&screen);
  image.paint(p);
  EXPECT_EQ(screen.pixelColor(200, 100), QColor(Qt::red));
  EXPECT_EQ(screen.pixelColor(370, 110), QColor(Qt::blue));
  p.end();

  image.setScale(1.0f);
  image.setBounds(96, 48, 96, 48);
  platform::LoggingCanvas canvas;
  image.printObject(canvas, 0.5, 0.25);
  ASSERT_EQ(canvas.pages.size(), 1u);
  const auto& op = std::get<platform::BitmapOp>(canvas.pages[0][0]);
  EXPECT_EQ(op.rect, QRectF(1.5, 0.75, 1.0, 0.5));
  EXPECT_EQ(op.image.size(), QSize(4, 2));
}

TEST_F(ImageTest, MetafilesPrintIntoTheDeviceRectangleAndIconsNotAtAll) {
  const struct {
    QString path;
    const char* op;  // what reaches the canvas
  } cases[] = {
      {kPictures + "clip.wmf", "graphic"},
      {kPictures + "clip.emf", "bitmap"},  // it clips: drawn by librsvg
  };
  for (const auto& c : cases) {
    TGImage image;
    image.setBounds(96, 96, 96, 48);
    ASSERT_TRUE(image.loadPicture(c.path, true, false));
    platform::LoggingCanvas canvas;
    image.printObject(canvas, 0, 0);
    ASSERT_EQ(canvas.log.size(), 1);
    EXPECT_TRUE(canvas.log[0].startsWith(c.op)) << canvas.log[0].toStdString();
    const auto& page = canvas.pages[0];
    if (const auto* g = std::get_if<platform::GraphicOp>(&page[0])) {
      EXPECT_EQ(g->rect, QRectF(1, 1, 1, 0.5));
    } else {
      const auto& b = std::get<platform::BitmapOp>(page[0]);
      EXPECT_EQ(b.rect, QRectF(1, 1, 1, 0.5));
      // At the canvas's resolution, with the clip cut out.
      EXPECT_EQ(b.image.size(), QSize(canvas.deviceDpiX(), canvas.deviceDpiY() / 2));
      EXPECT_EQ(b.image.pixelColor(b.image.width() * 3 / 4, b.image.height() / 2),
                QColor(Qt::white));
      EXPECT_EQ(b.image.pixelColor(b.image.width() / 4, b.image.height() / 2), QColor(Qt::red));
    }
  }
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  const QString iconPath = dir.filePath("blue.ico");
  ASSERT_TRUE(writeFile(iconPath, encoded(icon, "ico")));
  TGImage image;
  ASSERT_TRUE(image.loadPicture(iconPath, true, false));
  EXPECT_EQ(image.picture().kind(), LayoutPicture::Kind::Icon);
  platform::LoggingCanvas canvas;
  image.printObject(canvas, 0, 0);
  EXPECT_TRUE(canvas.log.isEmpty());
}

// A PPM rendering of the first page of a PDF at 96 dots per inch.
QImage renderPdf(const QString& pdf, const QString& prefix) {
  QProcess p;
  p.start("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QImage(prefix + ".ppm");
}

TEST_F(ImageTest, APrintedLabelShowsFiguresAndClippedClipArtWhereTheDesignPutsThem) {
  platform::ScriptedUi ui;
  Design design;
  TGLabelPanel surface(design, &ui, dir.filePath("Clipbrd.tmp"));
  design.setSize({384, 192});
  auto figure = std::make_unique<TGLabelShapes>();
  LayoutBrush blue;
  blue.color = clBlue;
  figure->setBrush(blue);
  surface.PlaceObject(std::move(figure), {192, 96, 96, 48});
  auto art = std::make_unique<TGImage>();
  ASSERT_TRUE(art->loadPicture(kPictures + "clip.emf", true, false));
  surface.PlaceObject(std::move(art), {0, 0, 192, 96});
  auto line = std::make_unique<TGLineShape>();
  LayoutPen thick;
  thick.width = 4;
  line->setPen(thick);
  surface.PlaceObject(std::move(line), {0, 150, 384, 15});

  platform::QtPrinters printers;
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  platform::PrinterCanvas canvas(printers, &ui);
  const QString pdf = dir.filePath("label.pdf");
  canvas.setPdfFileName(pdf);
  // The label's corner one inch in and one inch down.
  canvas.onPrint = [&design](platform::PrintCanvas& c) { design.printObjects(c, 1.0, 1.0); };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  const QImage page = renderPdf(pdf, dir.filePath("page"));
  ASSERT_FALSE(page.isNull());
  auto at = [&page](int x, int y) { return page.pixelColor(96 + x, 96 + y); };
  // The figure: filled blue from (192, 96) for 96 x 48 pixels.
  EXPECT_EQ(at(240, 120).blue(), 255);
  EXPECT_LT(at(240, 120).red(), 40);
  EXPECT_GT(at(300, 120).red(), 200);  // beyond it: paper
  // The clip art: red on the left half of its ellipse, clipped on the right.
  EXPECT_GT(at(48, 48).red(), 200);
  EXPECT_LT(at(48, 48).green(), 60);
  EXPECT_GT(at(144, 48).red(), 240);
  EXPECT_GT(at(144, 48).green(), 240);
  // The line: 0.04 inch (4 pixels at 96) from one and a half pixels under
  // its top.
  EXPECT_LT(at(100, 152).red(), 60);
  EXPECT_GT(at(100, 158).red(), 200);
}

}  // namespace
}  // namespace layout
