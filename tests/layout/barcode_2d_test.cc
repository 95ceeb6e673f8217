// The general barcode object: the modules it prints are zint's, at the
// module size chosen; it codes a record's field or a fixed text; the
// stream; the "Barcode" dialog's refusals; and a QR Code printed into a PDF
// reads back with zbarimg as the record's value.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "layout/barcode_2d.h"
#include "layout/barcode_2d_dialog.h"
#include "layout/barcode_reference.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "platform/logging_canvas.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"

namespace layout {
namespace {

// Checks TGBarCode2D, the general barcode object. The object is printed into a logging canvas, and
// printedModules collects the bar rectangles it draws. moduleRows maps those rectangles back onto
// a grid of module bits, so they can be compared row by row with zint's rows for the same text.
// The fixture opens a new address file with one posted record and adopts the barcode object into
// the test host with fixed bounds; choose() applies settings before each check. Other tests cover
// field versus fixed text, the layout stream round trip and its refusal of out-of-range module
// sizes, the Barcode dialog's messages, and a printed PDF read back by pdftoppm and zbarimg.
std::vector<QRectF> printedModules(TGGraphicControl& o, double left, double top) {
  platform::LoggingCanvas canvas;
  o.printObject(canvas, left, top);
  std::vector<QRectF> out;
  for (const auto& page : canvas.pages) {
    for (const auto& op : page) {
      if (const auto* bars = std::get_if<platform::BarsOp>(&op))
        out.insert(out.end(), bars->bars.begin(), bars->bars.end());
    }
  }
  return out;
}

// The printed rectangles as rows of module bits, as zint's dump gives
// them (rows of rowHeight inches).
std::vector<QString> moduleRows(const std::vector<QRectF>& rects, double x0, double y0,
                                double module, double rowHeight, int rows, int width) {
  // Every row starts as all '0' bits, width characters long; only the cells a rectangle covers
  // become '1'.
  std::vector<QString> out(size_t(rows), QString(width, '0'));
  for (const QRectF& r : rects) {
    // The row comes from the rectangle's top, measured from y0 and rounded. With module 0.02 and
    // rowHeight 0.02, a top of 1.54 against y0 1.5 gives row 2.
    const int row = int(std::lround((r.top() - y0) / rowHeight));
    // Each rectangle must be exactly one row high; a bar spanning several module rows would fail
    // here.
    EXPECT_NEAR(r.height(), rowHeight, 1e-9);
    // The columns run from the left edge up to but not including the right edge. With x0 0.75 and
    // module 0.02, left 0.79 and right 0.83 give columns 2 and 3.
    const int from = int(std::lround((r.left() - x0) / module));
    const int to = int(std::lround((r.right() - x0) / module));
    for (int c = from; c < to; ++c) out[size_t(row)][c] = '1';
  }
  return out;
}

class Barcode2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pixel bounds convert to inches at 96 per inch, so the bounds set below give the object's
    // place in inches.
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("LNAME", "Adams"));
    ASSERT_TRUE(cursor.setText("EMAIL", "https://example.org/members/4711"));
    ASSERT_TRUE(cursor.post());
    host.adopt(code);
    code.setBounds(48, 96, 48, 48);  // half an inch, one inch
  }
  // The module size is in thousandths of an inch: the default of 20 is 0.02 inch, as the first
  // test divides by 1000.
  void choose(TBarcodeSymbology s, const QString& field, const QString& text, int module = 20) {
    Barcode2DSettings settings;
    settings.symbology = s;
    settings.dataFieldName = field;
    settings.text = text;
    settings.moduleSize = module;
    code.applySettings(settings);
  }

  QTemporaryDir dir;
  TestHost host;
  data::RecordCursor cursor;
  // Declared after the cursor, so the engine is built from an already constructed cursor.
  data::Apollo engine{&cursor};
  TGBarCode2D code;
};

TEST_F(Barcode2DTest, PrintsZintsModulesAtTheModuleSize) {
  const struct {
    TBarcodeSymbology symbology;
    const char* zintName;  // and its options for the same symbol
    QStringList options;
    const char* text;
    int module;
  } cases[] = {
      // Error correction M, and square Data Matrix symbols.
      {TBarcodeSymbology::bsQRCode, "QRCODE", {"--secure=2"}, "QUILLPOST 4711", 20},
      {TBarcodeSymbology::bsDataMatrix, "DATAMATRIX", {"--square"}, "Member 4711", 15},
      {TBarcodeSymbology::bsCode128, "CODE128", {}, "AB-4711", 10},
  };
  for (const auto& c : cases) {
    choose(c.symbology, QString(), c.text, c.module);
    EXPECT_EQ(code.value(), c.text);
    // zint's own rows for the same symbol are the reference. An empty result stops the case, since
    // there is nothing to compare against.
    const auto reference = zintRows(c.zintName, c.text, c.options);
    ASSERT_FALSE(reference.empty()) << c.text;
    const bool linear = c.symbology == TBarcodeSymbology::bsCode128;
    const double module = c.module / 1000.0;
    // A Code 128 bar fills the object's height: 48 pixels at 96 per inch is 0.5 inch. 2D symbols
    // have square modules.
    const double rowHeight = linear ? 0.5 : module;  // Code 128: the object's height
    const int width = int(reference[0].size());
    // Printed at (0.25, 0.5), the symbol begins at the object's own offset added on. The left is
    // 0.25 + 48/96 = 0.75 and the top is 0.5 + 96/96 = 1.5.
    const auto rows = moduleRows(printedModules(code, 0.25, 0.5), 0.75, 1.5, module, rowHeight,
                                 int(reference.size()), width);
    for (size_t r = 0; r < reference.size(); ++r)
      EXPECT_EQ(rows[r].toStdString(), reference[r].toStdString()) << c.text << " row " << r;
  }
}

TEST_F(Barcode2DTest, CodesTheRecordsFieldAndNothingWhenThereIsNothingToCode) {
  // A chosen field wins over the fixed text, so the value is the record's address, not "ignored".
  choose(TBarcodeSymbology::bsQRCode, "EMAIL", "ignored");
  EXPECT_EQ(code.value(), "https://example.org/members/4711");
  EXPECT_FALSE(printedModules(code, 0, 0).empty());
  // An empty field and a field the table lacks both print no modules at all.
  choose(TBarcodeSymbology::bsQRCode, "PHONE", QString());  // an empty field
  EXPECT_TRUE(printedModules(code, 0, 0).empty());
  choose(TBarcodeSymbology::bsQRCode, "NOSUCHFIELD", QString());
  EXPECT_TRUE(printedModules(code, 0, 0).empty());
  // A euro sign is no character Code 128 has.
  choose(TBarcodeSymbology::bsCode128, QString(), QString::fromUtf8("5 \u20ac"));
  // Text the symbology cannot code prints nothing rather than a partial symbol.
  EXPECT_TRUE(printedModules(code, 0, 0).empty());
  // The fields the dialog offers are the record's visible text fields.
  bool email = false;
  // selectableFields yields pairs of field name and label. Only the name is compared here.
  for (const auto& [name, label] : code.selectableFields()) email = email || name == "EMAIL";
  EXPECT_TRUE(email);
}

TEST_F(Barcode2DTest, SettingsSurviveTheStreamAndBadValuesAreRefused) {
  // Registering the class under its stream name lets the reader create a TGBarCode2D when it meets
  // one.
  registerBarcode2DClass("TGBarCode2D");
  Barcode2DSettings s;
  s.symbology = TBarcodeSymbology::bsDataMatrix;
  s.dataFieldName = "EMAIL";
  s.text = "fallback";
  s.moduleSize = 33;
  s.errorCorrection = TQrErrorCorrection::ecHigh;
  // Every setting is given a value that is not the default, so a setting lost in the stream shows
  // up below.
  code.setSettingsQuietly(s);
  code.setName("Special1");
  const QByteArray bytes = TGLabelObjectFiler::designBytes({&code}, 1.0);
  LayoutReader r(bytes);
  ObjectList back;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << r.error().toStdString();
  auto* read = dynamic_cast<TGBarCode2D*>(back.at(0).get());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->settings().symbology, s.symbology);
  EXPECT_EQ(read->settings().dataFieldName, "EMAIL");
  EXPECT_EQ(read->settings().text, "fallback");
  EXPECT_EQ(read->settings().moduleSize, 33);
  EXPECT_EQ(read->settings().errorCorrection, TQrErrorCorrection::ecHigh);
  read->setName("Special1");
  // Writing the read object back gives the same bytes, so every setting survives the round trip
  // unchanged.
  EXPECT_EQ(TGLabelObjectFiler::designBytes({read}, 1.0), bytes);

  // A module size no printer could make is no design of this program.
  for (int size : {kMinModuleSize - 1, kMaxModuleSize + 1}) {
    // The bytes written for module size 33 are replaced with bytes holding the out-of-range size,
    // low byte first.
    QByteArray damaged = bytes;
    const QByteArray good = QByteArray("\x0aModuleSize\x02") + char(33);
    ASSERT_TRUE(damaged.contains(good));
    damaged.replace(good, QByteArray("\x0aModuleSize\x03") + char(size & 0xff) + char(size >> 8));
    LayoutReader bad(damaged);
    ObjectList none;
    EXPECT_FALSE(TGLabelObjectFiler::readDesignList(bad, {}, &none));
    // Reading must fail with this exact message for sizes just below the minimum and just above
    // the maximum.
    EXPECT_EQ(bad.error(), "Invalid property value") << size;
  }
}

TEST_F(Barcode2DTest, DialogRefusesTextItCannotCode) {
  const struct {
    int symbology;  // index in the list
    QString text;
    const char* message;
  } wrong[] = {
      {0, "", "Type the text the barcode codes, or choose a field."},
      {0, QString::fromUtf8("\u65e5\u672c"),
       "The character \"\u65e5\" cannot be stored in a design."},
      {2, QString::fromUtf8("5 \u20ac"), "A Code 128 cannot hold this text."},
      {2, QString(200, 'X'), "A Code 128 cannot hold this text."},
  };
  // This stays true only if the dialog is still visible after every refused click on OK.
  bool stayedOpen = true;
  QStringList sources;
  whenShown(
      [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Barcode");
        auto* symbology = d->findChild<QComboBox*>("SymbologyCombo");
        auto* source = d->findChild<QComboBox*>("SourceCombo");
        auto* text = d->findChild<QLineEdit*>("TextEdit");
        for (int i = 0; i < source->count(); ++i) sources << source->itemText(i);
        // Index 0 of the source list is "Fixed text", as checked after the dialog closes, so the
        // typed text is what gets coded.
        source->setCurrentIndex(0);
        for (const auto& w : wrong) {
          symbology->setCurrentIndex(w.symbology);
          text->setText(w.text);
          d->findChild<QPushButton*>("OkButton")->click();
          stayedOpen = stayedOpen && d->isVisible();
          // The newest info message must match the refusal expected for this input.
          EXPECT_EQ(host.scripted.infoTexts().value(host.scripted.infoTexts().size() - 1),
                    QString::fromUtf8(w.message));
        }
        // Error correction is QR Code's alone.
        EXPECT_FALSE(d->findChild<QComboBox*>("ErrorCorrectionCombo")->isEnabled());
        symbology->setCurrentIndex(0);
        EXPECT_TRUE(d->findChild<QComboBox*>("ErrorCorrectionCombo")->isEnabled());
        // Index 3 becomes ecHigh, as the check after the dialog closes confirms.
        d->findChild<QComboBox*>("ErrorCorrectionCombo")->setCurrentIndex(3);
        d->findChild<QSpinBox*>("ModuleSizeSpin")->setValue(25);
        text->setText("Quillpost");
      },
      "OkButton");
  // editSettings returns true once the dialog is accepted with the valid values set above.
  ASSERT_TRUE(code.editSettings());
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(sources.value(0), "Fixed text");
  EXPECT_TRUE(sources.contains("Last Name"));
  EXPECT_EQ(code.settings().text, "Quillpost");
  EXPECT_EQ(code.settings().moduleSize, 25);
  EXPECT_EQ(code.settings().errorCorrection, TQrErrorCorrection::ecHigh);
  EXPECT_EQ(code.value(), "Quillpost");

  // A field needs no text: each record has its own.
  whenShown(
      [](QDialog* d) {
        auto* source = d->findChild<QComboBox*>("SourceCombo");
        source->setCurrentIndex(source->findText("Last Name"));
        // The text is cleared to show that a field source is accepted with no fixed text.
        d->findChild<QLineEdit*>("TextEdit")->clear();
      },
      "OkButton");
  ASSERT_TRUE(code.editSettings());
  EXPECT_EQ(code.settings().dataFieldName, "LNAME");
  // The value now comes from the record's last name field, not from the earlier fixed text.
  EXPECT_EQ(code.value(), "Adams");
}

// A QR Code of the record's web address, printed into a PDF, rendered by
// pdftoppm and read by zbarimg.
TEST_F(Barcode2DTest, PrintedQrCodeReadsBackAsTheRecordsValue) {
  choose(TBarcodeSymbology::bsQRCode, "EMAIL", QString(), 20);
  platform::QtPrinters printers;
  // The PDF printer writes the job to the file named below instead of a physical printer.
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  platform::PrinterCanvas canvas(printers);
  const QString pdf = dir.filePath("qr.pdf");
  canvas.setPdfFileName(pdf);
  // The object is printed at the same offset the module test uses.
  canvas.onPrint = [this](platform::PrintCanvas& c) { code.printObject(c, 0.25, 0.5); };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  const QString stem = dir.filePath("page");
  // The page is rendered at 300 dots per inch and cropped to 1200 by 1200 pixels, a 4-inch square
  // from the top left.
  runTool("pdftoppm", {"-r", "300", "-png", "-singlefile", "-W", "1200", "-H", "1200", pdf, stem});
  // --raw prints only the decoded data and -q keeps zbarimg's other output out, so the trimmed
  // result can be compared directly.
  const QString read = QString::fromUtf8(runTool("zbarimg", {"--raw", "-q", stem + ".png"}));
  EXPECT_EQ(read.trimmed(), "https://example.org/members/4711");
}

}  // namespace
}  // namespace layout
