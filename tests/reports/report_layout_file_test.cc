// The report layout file: a new report's settings, the bands and settings
// written and read back exactly at one resolution and in the same inches at
// another, the paper a page size is taken for, and files that cannot be
// read.
#include "reports/report_layout_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "layout/layout_stream.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"

namespace reports {
namespace {

// Tests writing and reading report designs: the settings of a new report, BandStyle shading, a
// fully changed design saved and loaded again, the raw lengths in the file, the one-pixel
// tolerance of matchPaper, and load on missing, cut-short or invalid files. Each test works in its
// own temporary directory, and path() names a file there, BIN00001.R unless another name is given.
// Tests that change the screen resolution through layout::setScreenPixelsPerInch rely on TearDown
// setting it back to 0, so that the next test does not inherit it.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override { layout::setScreenPixelsPerInch(0); }
  QString path(const QString& name = "BIN00001.R") const { return dir.filePath(name); }

  QTemporaryDir dir;
};

TEST_F(ReportFileTest, NewReportStartsOnLetterPortraitWithHeaderAndDetail) {
  // At 96 pixels an inch, Letter is 8.5 x 96 = 816 by 11 x 96 = 1056 pixels, and each 48-pixel
  // margin is half an inch.
  const ReportVars v = ReportVars::newReport(96);
  EXPECT_EQ(v.pageWidth, 816);
  EXPECT_EQ(v.pageHeight, 1056);
  for (int m : {v.leftMargin, v.topMargin, v.rightMargin, v.bottomMargin}) EXPECT_EQ(m, 48);
  EXPECT_EQ(v.headerHeight, 33);
  EXPECT_EQ(v.detailHeight, 33);
  EXPECT_EQ(v.footerHeight, 33);
  EXPECT_TRUE(v.useHeader);
  EXPECT_TRUE(v.useDetail);
  EXPECT_FALSE(v.useMemo);
  EXPECT_FALSE(v.useFooter);
  EXPECT_EQ(v.memoFontName, "Arial");
  EXPECT_EQ(v.memoFontSize, 10);
  EXPECT_EQ(v.memoAlignment, 0);
  EXPECT_EQ(v.defaultFontName, "Arial");
  EXPECT_EQ(v.defaultFontSize, 10);
  for (const BandStyle& b : v.bands) EXPECT_EQ(b, BandStyle());
  const PaperMatch m = matchPaper(v.pageWidth, v.pageHeight, 96);
  EXPECT_EQ(m.paper, ReportPaper::Letter);
  EXPECT_FALSE(m.landscape);
}

TEST_F(ReportFileTest, ShadeLightensTheColourTowardsWhite) {
  BandStyle s;
  s.shadeColor = layout::clRed;  // $0000FF: red 255
  const struct {
    int percent;
    QColor expected;
  } cases[] = {
      {0, QColor(255, 255, 255)},
      {100, QColor(255, 0, 0)},
      {40, QColor(255, 153, 153)},  // 0 + 60 * 255 / 100
      {250, QColor(255, 0, 0)},     // capped at 100
  };
  for (const auto& c : cases) {
    // The expected colours follow channel + (100 - percent) x (255 - channel) / 100. So 0% gives
    // white, 100% gives the colour itself, and percents above 100 act as 100.
    s.shadePercent = c.percent;
    EXPECT_EQ(s.shade(), c.expected) << c.percent;
  }
}

// Every setting different from a new report's, and an object on each band.
void fillReport(ReportDesign& r, int ppi) {
  // Every field starts from a new report and is then changed, so a field that save or load dropped
  // would differ from the saved value and fail the comparison.
  r.vars = ReportVars::newReport(ppi);
  setPaper(r.vars, ReportPaper::A4, true, ppi);
  r.vars.leftMargin = 75;
  r.vars.topMargin = 101;
  r.vars.rightMargin = 63;
  r.vars.bottomMargin = 119;
  r.vars.headerHeight = 41;
  r.vars.detailHeight = 97;
  r.vars.footerHeight = 29;
  r.vars.useHeader = false;
  r.vars.useMemo = true;
  r.vars.useFooter = true;
  r.vars.memoFontName = "Times New Roman";
  r.vars.memoFontSize = 13;
  r.vars.memoBold = true;
  r.vars.memoAlignment = 2;
  r.vars.defaultFontName = "Courier New";
  r.vars.defaultFontSize = 9;
  r.vars.defaultItalic = true;
  // Each of the four band styles gets its own mix of sides, a line width of 1 to 3, a shade
  // percent of 0 to 60 and a colour, so a load that swapped or repeated band styles would not
  // compare equal.
  for (int i = 0; i < 4; ++i) {
    BandStyle& b = r.vars.bands[i];
    b.left = i % 2 == 0;
    b.top = i != 1;
    b.right = i == 3;
    b.bottom = true;
    b.lineWidth = 1 + i % 3;
    b.shadePercent = 20 * i;
    b.shadeColor = 0x123456 + i;
  }
  // The memo band gets no object; the header, detail and footer each get an object of a different
  // class.
  auto text = std::make_unique<layout::TGPLabel>();
  text->setCaption("Members");
  r.header().placeObject(std::move(text), {10, 4, 120, 20});
  auto field = std::make_unique<layout::TGPDLabel>();
  field->setDataFieldName("LNAME");
  field->setDataFieldDescript("Last Name");
  r.detail().placeObject(std::move(field), {0, 8, 150, 20});
  auto box = std::make_unique<layout::Trpshapes>();
  r.footer().placeObject(std::move(box), {5, 2, 60, 16});
}

// Describes each object by class name, position and size, so that two designs can be compared as
// string lists in the order objectPointers returns them.
QStringList objects(const layout::Design& d) {
  QStringList out;
  for (const auto* o : d.objectPointers()) {
    const QRect b = o->boundsRect();
    out << QString("%1 %2,%3 %4x%5")
               .arg(o->className())
               .arg(b.x())
               .arg(b.y())
               .arg(b.width())
               .arg(b.height());
  }
  return out;
}

TEST_F(ReportFileTest, RoundTripAtOneResolutionIsExact) {
  for (int ppi : {96, 120, 144}) {
    layout::setScreenPixelsPerInch(ppi);
    ReportDesign saved;
    fillReport(saved, ppi);
    QString error;
    ASSERT_TRUE(saved.save(path(), ppi, &error)) << error.toStdString();
    ReportDesign read;
    ASSERT_TRUE(read.load(path(), ppi, &error)) << error.toStdString();
    // Saving and loading at the same resolution must give back every setting exactly, even lengths
    // that are not whole thousandths of an inch, such as the 75-pixel left margin.
    EXPECT_EQ(read.vars, saved.vars) << ppi;
    for (BandKind k : {BandKind::Header, BandKind::Detail, BandKind::Footer}) {
      EXPECT_EQ(objects(read.band(k)), objects(saved.band(k))) << ppi;
    }
  }
}

TEST_F(ReportFileTest, LengthsAreStoredInThousandthsOfAnInch) {
  ReportDesign r;
  r.vars = ReportVars::newReport(96);
  r.vars.leftMargin = 75;  // 781.25 thousandths
  QString error;
  ASSERT_TRUE(r.save(path(), 96, &error));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Three empty band lists, then the settings list.
  ASSERT_EQ(bytes.left(4), QByteArray("\x01\x00\x01\x00", 4));
  // The reader is built on the bytes from offset 6 on, so readTag consumes the list tag. The
  // integers after it are the page width, page height, left margin and top margin.
  const QByteArray settings = bytes.mid(6);
  layout::LayoutReader reader(settings);
  ASSERT_EQ(bytes.at(6), char(layout::ValueTag::List));
  reader.readTag();
  // 816 / 96 x 1000 = 8500 and 1056 / 96 x 1000 = 11000: Letter in thousandths of an inch.
  EXPECT_EQ(reader.readInteger(), 8500);
  EXPECT_EQ(reader.readInteger(), 11000);
  // 75 / 96 x 1000 = 781.25 is stored as the whole number 781, and the unchanged 48-pixel top
  // margin as 500.
  EXPECT_EQ(reader.readInteger(), 781);
  EXPECT_EQ(reader.readInteger(), 500);
}

TEST_F(ReportFileTest, A4LandscapeSavedAt96IsA4LandscapeAtOtherResolutions) {
  ReportDesign r;
  r.vars = ReportVars::newReport(96);
  setPaper(r.vars, ReportPaper::A4, true, 96);
  QString error;
  ASSERT_TRUE(r.save(path(), 96, &error));
  for (int ppi : {96, 120, 144}) {
    ReportDesign read;
    // Each load converts the stored thousandths to pixels at its own resolution, so the half-inch
    // margin reads back as 48, 60 and 72.
    ASSERT_TRUE(read.load(path(), ppi, &error));
    const PaperMatch m = matchPaper(read.vars.pageWidth, read.vars.pageHeight, ppi);
    EXPECT_EQ(m.paper, ReportPaper::A4) << ppi;
    EXPECT_TRUE(m.landscape) << ppi;
    EXPECT_EQ(read.vars.leftMargin, ppi / 2) << ppi;
  }
}

TEST_F(ReportFileTest, PaperMatchAllowsOnePixelAndNoMore) {
  const struct {
    int width, height;
    ReportPaper paper;
    bool landscape;
  } cases[] = {
      {816, 1056, ReportPaper::Letter, false}, {1056, 816, ReportPaper::Letter, true},
      {793, 1121, ReportPaper::A4, false},     {1121, 793, ReportPaper::A4, true},
      {794, 1122, ReportPaper::A4, false},     {795, 1121, ReportPaper::Other, false},
      {600, 400, ReportPaper::Other, true},
  };
  // At 96 pixels an inch, a size within one pixel of a paper in either orientation matches that
  // paper: 793x1121 and 794x1122 are both A4, but 795x1121 is Other. A size that matches no paper
  // is still marked landscape when it is wider than tall.
  for (const auto& c : cases) {
    const PaperMatch m = matchPaper(c.width, c.height, 96);
    EXPECT_EQ(m.paper, c.paper) << c.width << "x" << c.height;
    EXPECT_EQ(m.landscape, c.landscape) << c.width << "x" << c.height;
  }
  EXPECT_EQ(layoutText(ReportPaper::A4, true), "A4 Size, Landscape");
  EXPECT_EQ(layoutText(ReportPaper::Letter, false), "Letter Size, Portrait");
}

TEST_F(ReportFileTest, AMissingFileLeavesTheSettingsAndEmptyBands) {
  ReportDesign r;
  fillReport(r, 96);
  const ReportVars before = r.vars;
  QString error;
  // A missing file is not an error. load returns true, keeps the settings already in vars, and
  // empties the bands that fillReport had filled.
  EXPECT_TRUE(r.load(path("BIN00009.R"), 96, &error));
  EXPECT_EQ(r.vars, before);
  EXPECT_TRUE(r.header().isEmpty());
  EXPECT_TRUE(r.detail().isEmpty());
}

TEST_F(ReportFileTest, ADamagedFileIsNamedAndKeepsTheSettings) {
  ReportDesign good;
  fillReport(good, 96);
  QString error;
  ASSERT_TRUE(good.save(path(), 96, &error));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  // The file cut short in the footer band's style.
  bytes.truncate(bytes.size() - 3);
  f.resize(0);
  f.write(bytes);
  f.close();
  ReportDesign read;
  read.vars = ReportVars::newReport(96);
  // The error carries the description given to load and the file's bare name. vars still equal a
  // new report afterwards, so settings read before the cut are not kept.
  EXPECT_FALSE(read.load(path(), 96, &error, "Members"));
  EXPECT_TRUE(error.startsWith("The design \"Members\" (BIN00001.R) cannot be read:"))
      << error.toStdString();
  EXPECT_EQ(read.vars, ReportVars::newReport(96));
}

TEST_F(ReportFileTest, ABadValueInTheSettingsIsRefused) {
  const struct {
    const char* what;
    std::function<void(layout::LayoutWriter&)> write;
  } cases[] = {
      {"negative length", [](layout::LayoutWriter& w) { w.writeInteger(-5); }},
      {"text for a length", [](layout::LayoutWriter& w) { w.writeString("wide"); }},
      {"huge length", [](layout::LayoutWriter& w) { w.writeInteger(5000000); }},
  };
  for (const auto& c : cases) {
    layout::LayoutWriter w;
    // Three empty design lists come first, as in a saved file, so that the reader reaches the
    // settings list, where the bad value is the first length.
    for (int i = 0; i < 3; ++i) layout::TGLabelObjectFiler::writeDesignList(w, {});
    w.writeTag(layout::ValueTag::List);
    c.write(w);
    w.writeTag(layout::ValueTag::End);
    QString error;
    ASSERT_TRUE(layout::TGLabelObjectFiler::writeFile(path(), w.bytes(), &error));
    ReportDesign read;
    read.vars = ReportVars::newReport(96);
    // Each case must fail with an error ending in Invalid property value and must leave vars
    // exactly as they were before the load.
    EXPECT_FALSE(read.load(path(), 96, &error)) << c.what;
    EXPECT_TRUE(error.endsWith("Invalid property value")) << c.what << error.toStdString();
    EXPECT_EQ(read.vars, ReportVars::newReport(96)) << c.what;
  }
}

}  // namespace
}  // namespace reports

namespace reports {
namespace {

// The fuzz target's seeds are report files that read, so that mutations
// start from files that reach the run.
TEST(ReportFuzzSeeds, EverySeedReads) {
  const QDir seeds(QStringLiteral(QP_SOURCE_DIR "/fuzz/corpus/reports"));
  const QStringList names = seeds.entryList(QDir::Files);
  // The folder must not be empty, or the test would pass without reading a single seed.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    ReportDesign r;
    QString error;
    EXPECT_TRUE(r.load(seeds.filePath(name), 96, &error))
        << name.toStdString() << ": " << error.toStdString();
  }
}

}  // namespace
}  // namespace reports
