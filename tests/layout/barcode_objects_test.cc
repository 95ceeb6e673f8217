// The postal barcodes: the digits and check digit a ZIP codes, delivery
// point digits, the bars printed in inches, the FIM patterns, the stream,
// painting and the menu, and the label surface's POSTNET tool.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "layout/barcode_objects.h"
#include "layout/design_surface.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "platform/logging_canvas.h"

namespace layout {
namespace {

using T = TPostNetBarCodeType;

// Fixture for every barcode test: the two class names are registered once for the suite, and the
// screen is pinned to 96 pixels per inch so pixel bounds convert to inches exactly (96 pixels is
// one inch, 48 is half an inch).
class BarcodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerBarcodeObjectClass("TGPostNetBarCode");
    registerBarcodeObjectClass("TGFIMBarCode");
  }
  void SetUp() override { setScreenPixelsPerInch(96); }
  // The resolution is restored after each test as well, so a test that changes it cannot change
  // the inch sizes seen by the next.
  void TearDown() override { setScreenPixelsPerInch(96); }
};

// The delivery point is the last two digits of the address's number, padded to two: "123 MAIN ST"
// gives "23" and "PO BOX 7" gives "07". An address without a number, an empty one, or one marked
// with APO or FPO as a word of its own gives "99". "NAPOLEON" only contains APO, so it still gives
// "23".
TEST_F(BarcodeTest, DeliveryPointIsTheRightmostHouseNumber) {
  const struct {
    const char* address;
    const char* digits;
  } cases[] = {
      {"123 MAIN ST", "23"},
      {"100 21ST ST", "00"},
      {"10 1/2 OAK AVE", "10"},
      {"PO BOX 7", "07"},
      {"MAIN ST", "99"},
      {"123 main st apt 4", "04"},
      {"123 NAPOLEON AVE", "23"},  // APO inside a word is no military address
      {"PSC 1234 BOX 5, APO AE", "99"},
      {"UNIT 2050 FPO", "99"},
      {"", "99"},
      {"12A ELM ST", "12"},
      {"A4 ELM ST", "04"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PostnetCode::deliveryPoint(c.address), c.digits) << c.address;
}

// The check digit makes the coded digits sum to a multiple of ten. ZIP+4 "12345-6789" sums to 45
// and delivery point "23" adds 5, giving 50 and check 0. The 9-digit code sums to 45, so its check
// is 5. The 5-digit code sums to 15, so its check is 5. "99999-9999" with "99" sums to 99, so its
// check is 1. A five-digit ZIP falls back to six coded digits even when eleven are asked for.
TEST_F(BarcodeTest, ZipsCodeTheirDigitsAndCheckDigit) {
  const struct {
    const char* zip;
    const char* address;
    T type;
    const char* coded;  // empty: no barcode
  } cases[] = {
      {"12345-6789", "123 MAIN ST", T::pnbc11Digit, "123456789230"},
      {"12345-6789", "123 MAIN ST", T::pnbc9Digit, "1234567895"},
      {"12345-6789", "123 MAIN ST", T::pnbc5Digit, "123455"},
      {"12345", "123 MAIN ST", T::pnbc11Digit, "123455"},  // no 7-digit code
      {"00000", "", T::pnbc5Digit, "000000"},
      {"99999-9999", "MAIN ST", T::pnbc11Digit, "999999999991"},
      {"1234", "1 A ST", T::pnbc11Digit, ""},
      {"ABCDE", "1 A ST", T::pnbc11Digit, ""},
      {"", "1 A ST", T::pnbc5Digit, ""},
      {"12345-67", "1 A ST", T::pnbc9Digit, ""},  // 7 digits: no POSTNET length
      {"1x345", "", T::pnbc5Digit, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PostnetCode::codedDigits(c.zip, c.address, c.type), c.coded) << c.zip;
  // Each digit becomes five bars, and one full bar frames each end: "1" is F + HHHFF + F. Twelve
  // coded digits give 12×5+2 = 62 bars, and six give 32.
  EXPECT_EQ(PostnetCode::bars("1").toStdString(), "FHHHFFF");
  EXPECT_EQ(PostnetCode::bars("123456789230").size(), 62);
  EXPECT_EQ(PostnetCode::bars("123455").size(), 32);
  EXPECT_EQ(PostnetCode::bars("0123456789"),
            "FFFHHHHHHFFHHFHFHHFFHHFHHFHFHFHHFFHHFHHHFFHHFHFHFHHF");
}

// The rectangles of a print in inches.
std::vector<QRectF> printedBars(TGGraphicControl& o, double left, double top) {
  // The logging canvas records each drawing operation per page instead of drawing it, so the exact
  // inch rectangles can be compared.
  platform::LoggingCanvas canvas;
  o.printObject(canvas, left, top);
  std::vector<QRectF> out;
  for (const auto& page : canvas.pages) {
    for (const auto& op : page) {
      // One BarsOp carries a whole POSTNET code, and its rectangles are appended in bar order. An
      // op of any other kind falls through to the ShapeOp check below.
      if (const auto* bars = std::get_if<platform::BarsOp>(&op)) {
        EXPECT_EQ(bars->color, QColor(Qt::black));
        out.insert(out.end(), bars->bars.begin(), bars->bars.end());
      }
      // Each FIM bar arrives as its own ShapeOp, which must be a solid black fill. Ops that are
      // neither bars nor shapes add nothing.
      const auto* shape = std::get_if<platform::ShapeOp>(&op);
      if (!shape) continue;
      EXPECT_EQ(shape->brush.color, QColor(Qt::black));
      EXPECT_EQ(shape->brush.style, platform::BrushStyle::Solid);
      out.push_back(shape->rect);
    }
  }
  return out;
}

// A POSTNET object on an address file with one record.
class PostnetPrintTest : public BarcodeTest {
 protected:
  // Opens a fresh address file in the temporary directory and posts one record with ZIP and
  // STREET. The barcode is then adopted by the host and bound to those two fields.
  void SetUp() override {
    BarcodeTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("ZIP", "12345-6789"));
    ASSERT_TRUE(cursor.setText("STREET", "123 Main St"));
    ASSERT_TRUE(cursor.post());
    host.adopt(code);
    code.setZipCodeField("ZIP");
    code.setAddressField("STREET");
    code.setBounds(48, 96, 270, 16);  // half an inch, one inch
  }

  // Members are built in this order and destroyed in reverse. The directory therefore outlives the
  // file, and the cursor exists before engine takes its address.
  QTemporaryDir dir;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  TestHost host;
  TGPostNetBarCode code;
};

TEST_F(PostnetPrintTest, BarsHaveThePostalDimensions) {
  // Until refreshData reads the record, the object has no ZIP to code and prints nothing.
  EXPECT_TRUE(printedBars(code, 0.25, 0.5).empty());  // before the record is read
  code.refreshData();
  EXPECT_EQ(code.zipText(), "12345-6789");
  EXPECT_EQ(code.addressText(), "123 Main St");
  // This print is logged separately to count the items on its page. printedBars would flatten that
  // count.
  platform::LoggingCanvas canvas;
  code.printObject(canvas, 0.25, 0.5);
  const auto bars = printedBars(code, 0.25, 0.5);
  const QString expected = PostnetCode::bars("123456789230");
  ASSERT_EQ(bars.size(), 62u);
  for (size_t i = 0; i < bars.size(); ++i) {
    const bool full = expected[int(i)] == 'F';
    EXPECT_NEAR(bars[i].left(), 0.75 + 0.046 * i, 1e-9) << i;
    EXPECT_NEAR(bars[i].width(), 0.015, 1e-9) << i;
    EXPECT_NEAR(bars[i].bottom(), 1.5 + 0.125, 1e-9) << i;  // one baseline
    EXPECT_NEAR(bars[i].height(), full ? 0.125 : 0.055, 1e-9) << i;
  }
  // One item for the whole code, filled black without an outline.
  ASSERT_EQ(canvas.pages[0].size(), 1u);
  EXPECT_EQ(std::get<platform::BarsOp>(canvas.pages[0][0]).color, QColor(Qt::black));

  // Five digits plus a check digit give six coded digits, 6×5+2 = 32 bars.
  code.setBarCodeType(T::pnbc5Digit);
  EXPECT_EQ(printedBars(code, 0, 0).size(), 32u);
}

// Each invalid ZIP is edited into the record and re-read. Four digits, letters, an empty value and
// seven digits must all print nothing. Field names the file lacks then leave both texts empty.
TEST_F(PostnetPrintTest, InvalidZipsAndMissingFieldsPrintNothing) {
  for (const char* zip : {"1234", "ABCDE", "", "12345-67"}) {
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(cursor.setText("ZIP", zip));
    ASSERT_TRUE(cursor.post());
    code.refreshData();
    EXPECT_TRUE(printedBars(code, 0, 0).empty()) << zip;
  }
  code.setZipCodeField("NOSUCH");
  code.setAddressField("NOSUCH");
  code.refreshData();
  EXPECT_TRUE(code.zipText().isEmpty());
  EXPECT_TRUE(code.addressText().isEmpty());
  EXPECT_TRUE(printedBars(code, 0, 0).empty());
}

// Every non-default property written by designBytes must read back unchanged. Writing the read
// objects again must reproduce the same bytes.
TEST_F(BarcodeTest, NonDefaultPropertiesSurviveTheStream) {
  TGPostNetBarCode code;
  code.setName("Special1");
  code.setBounds(5, 6, 270, 16);
  code.setZipCodeField("ZIPCODE");
  code.setAddressField("ADDRESS2");
  code.setBarCodeType(T::pnbc9Digit);
  TGFIMBarCode fim;
  fim.setName("Special2");
  fim.setFimType(TFIMBarCodeType::fimTypeC);
  const QByteArray bytes = TGLabelObjectFiler::designBytes({&code, &fim}, 1.0);
  LayoutReader r(bytes);
  ObjectList back;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << r.error().toStdString();
  ASSERT_EQ(back.size(), 2u);
  // The read list keeps the written order, with the POSTNET code first and the FIM second.
  auto* code2 = dynamic_cast<TGPostNetBarCode*>(back[0].get());
  auto* fim2 = dynamic_cast<TGFIMBarCode*>(back[1].get());
  ASSERT_TRUE(code2 && fim2);
  EXPECT_EQ(code2->zipCodeField(), "ZIPCODE");
  EXPECT_EQ(code2->addressField(), "ADDRESS2");
  EXPECT_EQ(code2->barCodeType(), T::pnbc9Digit);
  EXPECT_EQ(code2->boundsRect(), QRect(5, 6, 270, 16));
  EXPECT_EQ(fim2->fimType(), TFIMBarCodeType::fimTypeC);
  code2->setName("Special1");  // names are the surface's to give
  fim2->setName("Special2");
  EXPECT_EQ(TGLabelObjectFiler::designBytes({code2, fim2}, 1.0), bytes);
}

// The defaults come from a freshly built object. Painting at a scale then sets the design bounds
// to the sample's size, 270 by 16, while the display rect is scaled: 270×1.5 = 405 and 16×1.5 =
// 24. The FIM becomes 60 by 60 and is shown at 120 by 120 when doubled.
TEST_F(BarcodeTest, NewObjectsAndTheirScreenPictures) {
  TGPostNetBarCode code;
  EXPECT_EQ(code.boundsRect(), QRect(0, 0, 249, 12));  // 2.6 x 0.125 inch
  EXPECT_EQ(code.barCodeType(), T::pnbc11Digit);
  TGFIMBarCode fim;
  EXPECT_EQ(fim.boundsRect(), QRect(0, 0, 60, 54));
  EXPECT_EQ(fim.fimType(), TFIMBarCodeType::fimTypeA);

  QImage img(400, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  code.setScale(1.5f);
  code.paint(p);
  // Shown at 1.5 times the sample's size; the design keeps the sample's.
  EXPECT_EQ(code.displayRect(), QRect(0, 0, 405, 24));
  EXPECT_EQ(code.boundsRect(), QRect(0, 0, 270, 16));
  p.end();
  fim.setScale(2.0f);
  img = QImage(130, 130, QImage::Format_RGB32);
  img.fill(Qt::white);
  p.begin(&img);
  fim.paint(p);
  p.end();
  EXPECT_EQ(fim.displayRect(), QRect(0, 0, 120, 120));
  EXPECT_EQ(fim.boundsRect(), QRect(0, 0, 60, 60));
  // Type A at 6 pixels a position: bars at positions 1 and 3, none at 2,
  // and 108 pixels high.
  EXPECT_EQ(img.pixelColor(2, 50), QColor(Qt::black));
  // Pixel 8 lies in position 2 (pixels 6 to 11), which type A leaves empty. Pixel 14 lies in
  // position 3.
  EXPECT_EQ(img.pixelColor(8, 50), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(14, 50), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(2, 107), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(2, 109), QColor(Qt::white));
}

// The menu action is found by its text. Triggering it sets type B and reports exactly one change
// to the host. menuOpening then brings the action's checked state up to date.
TEST_F(BarcodeTest, TheFimMenuSetsAndChecksTheType) {
  TestHost host;
  TGFIMBarCode fim;
  host.adopt(fim);
  QMenu* menu = fim.objectMenu();
  QAction* typeB = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "Set FIM to Type B") typeB = a;
  ASSERT_TRUE(typeB);
  typeB->trigger();
  EXPECT_EQ(fim.fimType(), TFIMBarCodeType::fimTypeB);
  EXPECT_EQ(host.changes, 1);
  fim.menuOpening();
  EXPECT_TRUE(typeB->isChecked());
}

// In the POSTNET state, CreateObject places one code whose corner is at the rectangle's top-left,
// bound to ZIP and STREET as eleven digits. Only the corner of the 5 by 5 rectangle is checked.
TEST_F(BarcodeTest, ThePostnetToolPlacesAnElevenDigitCodeOfZipAndStreet) {
  QTemporaryDir dir;
  platform::ScriptedUi ui;
  Design design;
  TGLabelPanel surface(design, &ui, dir.filePath("Clipbrd.tmp"));
  surface.setPanelState(TLPanelState::psPostNetBarCode);
  surface.CreateObject(QRect(10, 20, 5, 5));
  ASSERT_EQ(surface.objects().size(), 1u);
  auto* code = dynamic_cast<TGPostNetBarCode*>(surface.objects()[0].get());
  ASSERT_TRUE(code);
  EXPECT_EQ(code->zipCodeField(), "ZIP");
  EXPECT_EQ(code->addressField(), "STREET");
  EXPECT_EQ(code->barCodeType(), T::pnbc11Digit);
  EXPECT_EQ(code->boundsRect().topLeft(), QPoint(10, 20));
}

// The FIM spans 17 positions of 1/32 inch each. Bounds x = 96 is one inch, so with the 0.5 origin
// position n starts at 1.5 + (n−1)/32. Type A's bars at positions 1, 3, 9, 15 and 17 start at 1.5,
// 1.5625, 1.75, 1.9375 and 2.0. The height 0.5625 is 54 pixels / 96.
TEST_F(BarcodeTest, FimBarsStandOnTheirPositions) {
  TGFIMBarCode fim;
  fim.setBounds(96, 0, 60, 54);
  platform::LoggingCanvas thick;
  // A red 20-pixel pen is left on this canvas before the FIM prints, to show the bars set their
  // own pen.
  thick.setLinePen(Qt::red, platform::PenStyle::Solid, platform::PenMode::Copy, 20);
  for (auto type :
       {TFIMBarCodeType::fimTypeA, TFIMBarCodeType::fimTypeB, TFIMBarCodeType::fimTypeC}) {
    fim.setFimType(type);
    const auto bars = printedBars(fim, 0.5, 0.25);
    const QString pattern = TGFIMBarCode::pattern(type);
    std::vector<int> expected;
    for (int n = 1; n <= 17; ++n)
      if (pattern[n - 1] == '1') expected.push_back(n);
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(bars[i].left(), 1.5 + 0.03125 * (expected[i] - 1), 1e-9);
      EXPECT_NEAR(bars[i].width(), 0.03125, 1e-9);
      EXPECT_NEAR(bars[i].top(), 0.25, 1e-9);
      EXPECT_NEAR(bars[i].height(), 0.5625, 1e-9);
    }
  }
  EXPECT_EQ(TGFIMBarCode::pattern(TFIMBarCodeType::fimTypeA), "10100000100000101");
  EXPECT_EQ(TGFIMBarCode::pattern(TFIMBarCodeType::fimTypeB), "10001010001010001");
  EXPECT_EQ(TGFIMBarCode::pattern(TFIMBarCodeType::fimTypeC), "10100010001000101");
  // A pen left by an earlier object does not colour or widen the bars.
  fim.printObject(thick, 0, 0);
  // The FIM's last operation must be a shape drawn without an outline, whatever pen was set
  // before.
  const auto* shape = std::get_if<platform::ShapeOp>(&thick.pages.back().back());
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->pen.style, platform::PenStyle::Clear);
}

}  // namespace
}  // namespace layout
