// Text in metafile pictures: Windows metafiles are read in their font's
// character set, text can never become markup in the converted picture, a
// picture whose SVG refers to anything outside itself is refused, and one
// that cannot be drawn is refused with the program's message instead of
// drawing nothing. Through the design surface (loading, painting, the
// picture window) and the converters directly.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "layout/design_surface.h"
#include "layout/image_dialog.h"
#include "layout/image_object.h"
#include "layout/layout_picture.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "layout/metafile_builder.h"
#include "layout/metafile_pictures.h"
#include "layout/shape_objects.h"
#include "platform/scripted_ui.h"

namespace layout {
namespace {

using test::emfRecord;
using test::emfWithText;
using test::put32;
using test::wmfWithText;

// Dark pixels of the picture drawn over a 200 x 100 image.
int darkPixels(const LayoutPicture& picture) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  picture.draw(p, img.rect());
  p.end();
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
  return dark;
}

LayoutPicture metafile(const QByteArray& bytes) {
  LayoutPicture picture;
  EXPECT_TRUE(picture.setStored({QStringLiteral("TMetafile"), bytes}));
  return picture;
}

// A solid red picture file, large enough to cover a design.
QString redPicture(const QTemporaryDir& dir) {
  QImage red(400, 200, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString path = dir.filePath("red.png");
  EXPECT_TRUE(red.save(path));
  return path;
}

// Text that would close the converter's CDATA section and text element and
// show a file.
QString injection(const QString& file) {
  return QStringLiteral(
             "]]></text><image x=\"0\" y=\"0\" width=\"200\" height=\"100\" "
             "xlink:href=\"%1\"/><text><![CDATA[")
      .arg(file);
}

int redPixels(const QImage& img) {
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
  return red;
}

class MetafileTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerShapeObjectClass("TGImage"); }
  void SetUp() override {
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(dir.isValid());
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  QTemporaryDir dir;
};

TEST_F(MetafileTextTest, WindowsMetafileTextIsReadInItsFontsCharacterSet) {
  const struct {
    QByteArray bytes;
    uint8_t charset;
    QString text;
    bool shows;  // the machine need not have a font for every script
  } cases[] = {
      {"Gr\xFC\xDF"
       "e \xBD",
       0, QString::fromUtf8("Grüße ½"), true},                               // ANSI
      {"\xCF\xF0\xE8\xE2\xE5\xF2", 204, QString::fromUtf8("Привет"), true},  // Russian
      {"\xC4\xE5\xED", 161, QString::fromUtf8("Δεν"), true},                 // Greek
      {"\x93\xFA\x96\x7B", 128, QString::fromUtf8("日本"), false},           // Shift-JIS
      {"\xD0\xE1", 186, QString::fromUtf8("Šį"), true},                      // Baltic
      {"a<b>&c", 0, QStringLiteral("a<b>&c"), true},                         // markup
  };
  for (const auto& c : cases) {
    const QByteArray wmf = wmfWithText(c.bytes, c.charset);
    QByteArray svg;
    ASSERT_TRUE(metafileToSvg(wmf, &svg)) << c.text.toStdString();
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid()) << c.text.toStdString();
    QByteArray escaped = c.text.toUtf8();
    escaped.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    EXPECT_TRUE(svg.contains(">" + escaped + "</text>")) << svg.toStdString();
    if (c.shows) EXPECT_GT(darkPixels(metafile(wmf)), 20) << c.text.toStdString();
  }
  EXPECT_EQ(decodeFontText(0, "\x80"), QString::fromUtf8("€"));
  EXPECT_EQ(decodeFontText(128, "\x93"), QString::fromUtf8("\uFFFD"));  // cut off
}

TEST_F(MetafileTextTest, EnhancedMetafileTextNeverBecomesMarkup) {
  const QString text = injection(redPicture(dir));
  const struct {
    const char* name;
    QByteArray emf;
  } cases[] = {
      {"Unicode text", emfWithText(text)},
      {"ANSI text", emfWithText({}, 0, text.toLatin1())},
  };
  for (const auto& c : cases) {
    QByteArray svg;
    ASSERT_TRUE(metafileToSvg(c.emf, &svg)) << c.name;
    EXPECT_FALSE(svg.contains("<image")) << c.name;
    EXPECT_TRUE(svg.contains("]]&gt;&lt;/text&gt;&lt;image x=")) << svg.toStdString();
    EXPECT_TRUE(svgIsSelfContained(svg)) << c.name;
    EXPECT_EQ(redPixels([&] {
                QImage img(200, 100, QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter p(&img);
                metafile(c.emf).draw(p, img.rect());
                return img;
              }()),
              0)
        << c.name;
  }
  // ANSI text in its font's character set, and brackets and markup of any
  // kind as they were written.
  QByteArray svg;
  ASSERT_TRUE(metafileToSvg(emfWithText({}, 204, "\xCF\xF0\xE8\xE2\xE5\xF2"), &svg));
  EXPECT_TRUE(svg.contains(QString::fromUtf8("Привет").toUtf8()));
  ASSERT_TRUE(metafileToSvg(emfWithText(QStringLiteral("a]]b]c & <d>\u000B")), &svg));
  EXPECT_TRUE(svg.contains("a]]b]c &amp; &lt;d&gt; ")) << svg.toStdString();
}

TEST_F(MetafileTextTest, SvgThatReachesOutsideItselfIsRefused) {
  const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
  const struct {
    QByteArray body;
    bool selfContained;
  } cases[] = {
      {"<rect width=\"5\" height=\"5\"/>", true},
      {"<image xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>", true},
      {"<use xlink:href=\"#a\"/><rect clip-path=\"url(#clip-1)\"/>", true},
      {"<image xlink:href=\"/etc/picture.png\"/>", false},
      {"<image href=\"file:///etc/picture.png\"/>", false},
      {"<image XLINK:HREF=\" picture.png\"/>", false},
      {"<use xlink:href=\"other.svg#a\"/>", false},
      {"<rect fill=\"url(/etc/pattern.svg#p)\"/>", false},
      {"<rect style=\"fill:url( 'http://example.com/p.svg#p')\"/>", false},
      {"<style>rect { fill: url(other.svg#p) }</style>", false},
      {"<style>@import \"sheet.css\";</style>", false},
      {"<text>url(anything) is only text here</text>", true},
      {"<rect", false},  // not well-formed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(svgIsSelfContained(head + c.body + "</svg>"), c.selfContained) << c.body.data();
  }
  EXPECT_FALSE(svgIsSelfContained("<?xml-stylesheet href=\"sheet.css\"?>" + head + "</svg>"));
  EXPECT_FALSE(svgIsSelfContained("<!DOCTYPE svg [<!ENTITY x SYSTEM \"/etc/passwd\">]>" + head +
                                  "<text>&x;</text></svg>"));
}

TEST_F(MetafileTextTest, TheDesignerDrawsAnInjectingMetafileAsText) {
  // The design as it comes from elsewhere: a picture object holding the
  // metafile, loaded onto a label surface and painted there.
  TGImage image;
  image.setName("Special1");
  image.setBounds(0, 0, 200, 100);
  ASSERT_TRUE(
      image.loadPicture(write("inject.emf", emfWithText(injection(redPicture(dir)))), true, false));
  QFile design(dir.filePath("INJECT.L"));
  ASSERT_TRUE(design.open(QIODevice::WriteOnly));
  design.write(TGLabelObjectFiler::designBytes({&image}, 1.0));
  design.close();

  platform::ScriptedUi ui;
  Design onScreen;
  TGLabelPanel surface(onScreen, &ui, dir.filePath("Clipbrd.tmp"));
  onScreen.setSize({200, 100});
  ASSERT_TRUE(surface.LoadFromFile(design.fileName()));
  ASSERT_EQ(surface.objects().size(), 1u);
  QImage img(surface.size(), QImage::Format_RGB32);
  surface.render(&img);
  EXPECT_EQ(redPixels(img), 0);
  EXPECT_GT(redPixels([&] {
              QImage red(surface.size(), QImage::Format_RGB32);
              red.fill(Qt::red);
              return red;
            }()),
            0);  // the count sees red where there is some
  EXPECT_TRUE(ui.infoTexts().isEmpty());
}

TEST_F(MetafileTextTest, TextGivenAsGlyphNumbersIsLeftOut) {
  // ETO_GLYPH_INDEX: the units are glyphs of the font, not characters.
  for (const QByteArray& emf : {emfWithText(QStringLiteral("\u0024\u0025"), 0, {}, {}, {}, 0, 0x10),
                                emfWithText({}, 0, "$%", {}, {}, 0, 0x10)}) {
    QByteArray svg;
    ASSERT_TRUE(metafileToSvg(emf, &svg));
    EXPECT_FALSE(svg.contains("<text")) << svg.toStdString();
  }
  // Fonts still work for everything else.
  LayoutPicture text = metafile(emfWithText(QStringLiteral("Hello")));
  EXPECT_GT(darkPixels(text), 20);
}

// Text inside a path: the converter writes it into the path's outline,
// which no SVG reader can read.
QByteArray emfWithTextInAPath() {
  QByteArray origin;
  put32(origin, 0);
  put32(origin, 0);
  const QByteArray begin = emfRecord(59, {}) + emfRecord(27, origin);  // BEGINPATH, MOVETOEX
  const QByteArray end =
      emfRecord(60, {}) + emfRecord(64, QByteArray(16, '\0'));  // ENDPATH, STROKEPATH
  return emfWithText(QStringLiteral("x"), 0, {}, begin, end, 4);
}

TEST_F(MetafileTextTest, APictureThatCannotBeDrawnIsRefusedWithTheProgramsMessage) {
  const QByteArray emf = emfWithTextInAPath();
  ASSERT_TRUE(checkMetafileRecords(emf));
  LayoutPicture picture;
  EXPECT_FALSE(picture.setStored({QStringLiteral("TMetafile"), emf}));

  // Chosen in the picture window: the preview and Ok say so.
  TestHost host;
  TGImage image;
  host.adopt(image);
  write("PATH.EMF", emf);
  whenShown(
      [&](QDialog* d) {
        auto* load = static_cast<TLoadImageDialog*>(d);
        load->setFolder(dir.path());
        const auto found = load->fileList()->findItems("PATH.EMF", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        load->fileList()->setCurrentItem(found[0]);
        EXPECT_EQ(load->previewText(), "Error loading file!");
      },
      "OkButton");
  for (QAction* a : image.objectMenu()->actions())
    if (a->text() == "Load Image From Disk") a->trigger();
  EXPECT_EQ(host.scripted.infoTexts(), QStringList({"Error loading file!"}));
  EXPECT_TRUE(image.picture().isEmpty());

  // In a design, the read stops with the stream's message.
  StoredPicture stored{QStringLiteral("TMetafile"), emf};
  LayoutWriter w;
  w.writeTag(ValueTag::List);
  w.writeRaw("TPF0");
  w.writeShortText("TGImage");
  w.writeShortText("Special1");
  w.writeProperty("Picture.Data");
  w.writeBinary(encodePicture(stored));
  for (int i = 0; i < 3; ++i) w.writeTag(ValueTag::End);
  LayoutReader r(w.bytes());
  ObjectList back;
  EXPECT_FALSE(TGLabelObjectFiler::readDesignList(r, {}, &back));
  EXPECT_EQ(r.error(), kInvalidPropertyValue);
}

}  // namespace
}  // namespace layout
