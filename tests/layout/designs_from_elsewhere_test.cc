// Label designs that come from elsewhere, printed by quillpost-batch labels
// as a script prints them (the real program in a new program folder): a
// picture whose metafile text tries to show a file of the machine prints
// that text and nothing else, and a design that asks for more than a label
// can show is refused with the stream's message and prints nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "labels/label_definition.h"
#include "layout/image_object.h"
#include "layout/layout_stream.h"
#include "layout/metafile_builder.h"
#include "layout/text_objects.h"
#include "platform/scripted_ui.h"

namespace layout {
namespace {

struct BatchRun {
  int exitCode;
  QString messages;
};

class DesignsFromElsewhereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(home.isValid());
    // The first run sets up the program folder, then finds no such design.
    ASSERT_EQ(labels("nothing").exitCode, 1);
  }

  BatchRun labels(const QString& design) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLPOST_HOME", home.path());
    env.insert("QUILLPOST_SHARE", QP_SHARE_DIR);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(QP_BATCH_TOOL,
            {"labels", "--file", "SAMPLE.DBF", "--design", design, "--current", "1", "--pdf", pdf});
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
  }

  // A row of LABEL.DBF called description whose layout file holds bytes.
  void addDesign(const QString& description, const QString& file, const QByteArray& bytes) {
    platform::ScriptedUi ui;
    data::SystemTables tables(home.filePath("sysdata"), ui);
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    ASSERT_TRUE(tables.openLabelTable(cursor, engine));
    labels::LabelDefinition def = labels::newLabelDefinition();
    def.description = description;
    def.binary = file;
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(labels::writeLabelDefinition(cursor, def));
    ASSERT_TRUE(cursor.post());
    cursor.close();
    QFile f(home.filePath("sysdata/" + file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // The first page at 48 dots an inch.
  QImage firstPage() {
    QProcess p;
    const QString prefix = home.filePath("page");
    p.start("pdftoppm", {"-r", "48", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(prefix + ".ppm");
  }

  QTemporaryDir home;
  QString pdf = home.filePath("out.pdf");
};

int redPixels(const QImage& img) {
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
  return red;
}

TEST_F(DesignsFromElsewhereTest, MetafileTextThatNamesAFilePrintsAsText) {
  QImage red(400, 200, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString secret = home.filePath("secret.png");
  ASSERT_TRUE(red.save(secret));
  const QString text = QStringLiteral(
                           "]]></text><image x=\"0\" y=\"0\" width=\"200\" height=\"100\" "
                           "xlink:href=\"%1\"/><text><![CDATA[")
                           .arg(secret);
  QFile emf(home.filePath("inject.emf"));
  ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
  emf.write(test::emfWithText(text));
  emf.close();
  TGImage image;
  image.setName("Special1");
  image.setBounds(0, 0, 240, 96);
  ASSERT_TRUE(image.loadPicture(emf.fileName(), true, false));
  addDesign("inject", "BIN00001.L", TGLabelObjectFiler::designBytes({&image}, 1.0));

  const BatchRun run = labels("inject");
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  const QImage page = firstPage();
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(redPixels(page), 0);
  int dark = 0;  // the text itself prints
  for (int y = 0; y < page.height() / 4; ++y)
    for (int x = 0; x < page.width() / 2; ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
}

TEST_F(DesignsFromElsewhereTest, ACounterOfTwoThousandMillionDigitsIsRefused) {
  // 110 bytes: one counter whose number is padded to 2,000,000,000 digits.
  LayoutWriter w;
  w.writeTag(ValueTag::List);
  w.writeRaw("TPF0");
  w.writeShortText("TGCounterLabel");
  w.writeShortText("Special1");
  for (const auto& [path, value] : {std::pair{"Left", 10},
                                    {"Top", 10},
                                    {"Width", 100},
                                    {"Height", 20},
                                    {"LeadingZeros", 2'000'000'000}}) {
    w.writeProperty(path);
    w.writeInteger(value);
  }
  for (int i = 0; i < 3; ++i) w.writeTag(ValueTag::End);
  ASSERT_LE(w.bytes().size(), 110);
  addDesign("zeros", "BIN00002.L", w.bytes());

  const BatchRun run = labels("zeros");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.messages.contains("Invalid property value")) << run.messages.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace layout
