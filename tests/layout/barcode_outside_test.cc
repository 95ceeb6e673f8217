// The postal barcodes checked against tools that know nothing of ours: the
// POSTNET bar sequences equal what zint encodes for the same digits, the FIM
// patterns equal zint's, and a POSTNET code printed into a PDF and rendered by
// poppler's pdftoppm has bars of the postal width, height and pitch.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "layout/barcode_objects.h"
#include "layout/barcode_reference.h"
#include "layout/layout_test_host.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"

namespace layout {
namespace {

// zint's POSTNET: the top row holds the full bars only, the bottom row every
// bar; bars stand on every second module. Returns 'F' full, 'H' half per bar.
QString zintPostnetBars(const QString& digits) {
  const auto rows = zintRows("POSTNET", digits);
  if (rows.size() != 2) {
    ADD_FAILURE() << "zint gave " << rows.size() << " rows for " << digits.toStdString();
    return {};
  }
  QString bars;
  for (int i = 0; i < rows[1].size(); i += 2) {
    if (rows[1][i] != '1') break;
    bars += rows[0][i] == '1' ? 'F' : 'H';
  }
  return bars;
}

TEST(BarcodeOutside, PostnetBarsEqualZints) {
  using T = TPostNetBarCodeType;
  struct Case {
    const char* zip;
    const char* street;
    T type;
    const char* coded;  // without the check digit, as zint is given it
  } cases[] = {
      {"12345", "", T::pnbc5Digit, "12345"},
      {"12345-6789", "", T::pnbc5Digit, "12345"},
      {"12345-6789", "", T::pnbc9Digit, "123456789"},
      {"12345-6789", "123 MAIN ST", T::pnbc11Digit, "12345678923"},
      {"12345-6789", "18 ELM ST APT 4", T::pnbc11Digit, "12345678904"},
      {"12345-6789", "123 NAPOLEON AVE", T::pnbc11Digit, "12345678923"},
      {"00000", "", T::pnbc5Digit, "00000"},
      {"99999-9999", "PO BOX 7", T::pnbc11Digit, "99999999907"},
      // The delivery point goes only onto a ZIP+4: seven digits are no
      // POSTNET length, so a 5-digit ZIP codes five.
      {"12345", "123 MAIN ST", T::pnbc11Digit, "12345"},
  };
  for (const Case& c : cases) {
    const QString coded = PostnetCode::codedDigits(c.zip, c.street, c.type);
    ASSERT_EQ(coded.left(coded.size() - 1).toStdString(), c.coded) << c.zip << " " << c.street;
    const QString ours = PostnetCode::bars(coded);
    EXPECT_EQ(ours.toStdString(), zintPostnetBars(c.coded).toStdString())
        << c.zip << " " << c.street;
    EXPECT_TRUE(ours.size() == 32 || ours.size() == 52 || ours.size() == 62);
  }
  // What zint makes of seven digits (with its warning) is no length ours
  // ever prints.
  EXPECT_EQ(zintPostnetBars("1234567").size(), 42);
}

TEST(BarcodeOutside, FimPatternsEqualZints) {
  const std::pair<TFIMBarCodeType, const char*> types[] = {
      {TFIMBarCodeType::fimTypeA, "A"},
      {TFIMBarCodeType::fimTypeB, "B"},
      {TFIMBarCodeType::fimTypeC, "C"},
  };
  for (const auto& [type, letter] : types) {
    const auto rows = zintRows("FIM", letter);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TGFIMBarCode::pattern(type).toStdString(), rows[0].left(17).toStdString()) << letter;
  }
}

// A ZIP+4 code with its delivery point, printed into a PDF at (0.25, 0.5)
// with the object half an inch and an inch inside: bars from 0.75 inch across,
// standing on a baseline at 1.625 inches down.
TEST(BarcodeOutside, PdfBarsHaveThePostalDimensions) {
  setScreenPixelsPerInch(96);
  QTemporaryDir dir;
  TestHost host;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
  ASSERT_TRUE(cursor.append());
  ASSERT_TRUE(cursor.setText("ZIP", "12345-6789"));
  ASSERT_TRUE(cursor.setText("STREET", "123 Main St"));
  ASSERT_TRUE(cursor.post());
  registerBarcodeObjectClass("TGPostNetBarCode");
  TGPostNetBarCode code;
  host.adopt(code);
  code.setZipCodeField("ZIP");
  code.setAddressField("STREET");
  code.setBounds(48, 96, 270, 16);
  code.refreshData();

  platform::QtPrinters printers;
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  platform::PrinterCanvas canvas(printers);
  const QString pdf = dir.filePath("postnet.pdf");
  canvas.setPdfFileName(pdf);
  canvas.onPrint = [&code](platform::PrintCanvas& c) { code.printObject(c, 0.25, 0.5); };
  ASSERT_TRUE(canvas.runPrintJob().completed());

  // Render the strip from (0.5, 1.25) inch, 3.5 by 0.5 inch, at 1200 dpi.
  constexpr int kDpi = 1200;
  constexpr double kX0 = 0.5, kY0 = 1.25;
  const QImage strip = renderPdfArea(pdf, 1, kDpi, kX0, kY0, 3.5, 0.5, dir.filePath("strip"));
  ASSERT_FALSE(strip.isNull());

  // Bars as runs of dark pixels along a row through the half bars.
  std::vector<RenderedBar> bars = renderedBars(strip, kDpi, int((1.625 - 0.03 - kY0) * kDpi));
  for (RenderedBar& b : bars) {
    b.left += kX0;
    b.top += kY0;
    b.bottom += kY0;
  }
  const QString expected = PostnetCode::bars("123456789230");
  ASSERT_EQ(bars.size(), size_t(expected.size()));
  constexpr double kTolerance = 0.003;
  for (size_t i = 0; i < bars.size(); ++i) {
    const bool full = expected[int(i)] == 'F';
    EXPECT_NEAR(bars[i].left, 0.75 + 0.046 * double(i), kTolerance) << i;
    EXPECT_NEAR(bars[i].width, 0.015, kTolerance) << i;
    EXPECT_NEAR(bars[i].bottom, 1.625, kTolerance) << i;
    EXPECT_NEAR(bars[i].bottom - bars[i].top, full ? 0.125 : 0.055, kTolerance) << i;
  }
}

}  // namespace
}  // namespace layout
