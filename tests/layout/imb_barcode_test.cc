// The Intelligent Mail barcode object: what it prints for a record (bars
// of the standard's sizes, no barcode for a ZIP code of another length),
// the serial numbers it takes from a design's run and the settings file,
// the stream, its menu, and its settings dialog refusing wrong settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/settings.h"
#include "layout/barcode_reference.h"
#include "layout/design.h"
#include "layout/imb_barcode.h"
#include "layout/imb_dialog.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "layout/mailer_serials.h"
#include "platform/logging_canvas.h"

namespace layout {
namespace {

// The bars one print of a design draws, in inches.
std::vector<QRectF> printedBars(Design& design) {
  platform::LoggingCanvas canvas;
  design.printObjects(canvas, 0.25, 0.5);
  std::vector<QRectF> out;
  for (const auto& page : canvas.pages) {
    for (const auto& op : page) {
      if (const auto* bars = std::get_if<platform::BarsOp>(&op))
        out.insert(out.end(), bars->bars.begin(), bars->bars.end());
    }
  }
  return out;
}

// The states of printed bars, read back from their heights and tops.
QString statesOf(const std::vector<QRectF>& bars, double top) {
  QString states;
  for (const QRectF& r : bars) {
    const bool up = std::abs(r.top() - top) < 1e-9;
    const bool down = std::abs(r.bottom() - (top + ImbCode::kFullBarHeight)) < 1e-9;
    states += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
  }
  return states;
}

class ImbObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setScreenPixelsPerInch(96);
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
    for (const char* zip : {"12345-6789", "12345", "1234"}) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("ZIP", zip));
      ASSERT_TRUE(cursor.setText("STREET", "123 Main St"));
      ASSERT_TRUE(cursor.post());
    }
    cursor.first();
    design.DataSet = &cursor;
    auto o = std::make_unique<TGIMBarCode>();
    o->setZipCodeField("ZIP");
    o->setAddressField("STREET");
    o->setMailerId("123456");
    o->setServiceType("300");
    code = static_cast<TGIMBarCode*>(design.placeObject(std::move(o), QRect(24, 48, 10, 15)));
    settingsPath = dir.filePath("QUILLP.ini");
  }

  // Prints the current record's piece.
  std::vector<QRectF> printPiece() {
    design.refreshData();
    return printedBars(design);
  }

  QTemporaryDir dir;
  TestHost host;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  Design design{DesignKind::Label};
  TGIMBarCode* code = nullptr;
  QString settingsPath;
};

TEST_F(ImbObjectTest, PrintsTheRecordsCodeWithTheStandardsSizes) {
  design.beginRun(QString());
  const std::vector<QRectF> bars = printPiece();
  ASSERT_EQ(bars.size(), 65u);
  // Object at a quarter and a half inch, printed at (0.25, 0.5).
  const double x = 0.5, y = 1.0;
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_NEAR(bars[i].left(), x + double(i) / 22.0, 1e-9) << i;
    EXPECT_NEAR(bars[i].width(), 0.020, 1e-9) << i;
  }
  const QString states = statesOf(bars, y);
  EXPECT_EQ(states, zintImbStates("00300123456000000000", "12345678923"));
  // Every kind of bar by its height.
  for (size_t i = 0; i < bars.size(); ++i) {
    const double h = bars[i].height();
    switch (states[int(i)].toLatin1()) {
      case 'F':
        EXPECT_NEAR(h, 0.145, 1e-9);
        break;
      case 'A':
      case 'D':
        EXPECT_NEAR(h, 0.0965, 1e-9);
        break;
      default:
        EXPECT_NEAR(h, 0.048, 1e-9);
    }
  }
  // Lengths the postal standard allows.
  EXPECT_GE(ImbCode::kLength, 2.667);
  EXPECT_LE(ImbCode::kLength, 3.225);
}

TEST_F(ImbObjectTest, RoutingFollowsTheZipAndANoZipRecordGetsNoBarcode) {
  design.beginRun(QString());
  code->setAddressField(QString());  // the ZIP code alone
  EXPECT_EQ(statesOf(printPiece(), 1.0), zintImbStates("00300123456000000000", "123456789"));
  cursor.next();
  EXPECT_EQ(statesOf(printPiece(), 1.0), zintImbStates("00300123456000000001", "12345"));
  cursor.next();
  EXPECT_TRUE(printPiece().empty());
  // Only printed pieces take a serial.
  EXPECT_EQ(design.serials().taken("123456"), 2);
  // Settings that make no code print nothing either.
  cursor.first();
  code->setMailerId("12345");
  EXPECT_TRUE(printPiece().empty());
}

TEST_F(ImbObjectTest, SerialsCountFromTheStoredValueAndAreStoredOnlyOnCommit) {
  data::Settings settings(settingsPath);
  ASSERT_TRUE(settings.writeString(kMailerSerialsSection, "123456", "41"));
  // A preview: serials 41 and 42 shown, nothing stored.
  design.beginRun(settingsPath);
  EXPECT_EQ(statesOf(printPiece(), 1.0), zintImbStates("00300123456000000041", "12345678923"));
  EXPECT_EQ(statesOf(printPiece(), 1.0), zintImbStates("00300123456000000042", "12345678923"));
  EXPECT_EQ(MailerSerials::storedNext(settingsPath, "123456"), 41);
  // A print of the same: the next run starts after it.
  design.beginRun(settingsPath);
  printPiece();
  printPiece();
  QString error;
  ASSERT_TRUE(design.serials().commit(&error)) << error.toStdString();
  EXPECT_EQ(MailerSerials::storedNext(settingsPath, "123456"), 43);
  design.beginRun(settingsPath);
  EXPECT_EQ(statesOf(printPiece(), 1.0), zintImbStates("00300123456000000043", "12345678923"));
  // A fixed serial takes none.
  design.beginRun(settingsPath);
  code->setSerialSource(TImbSerialSource::ssFixed);
  code->setSerialNumber("7");
  EXPECT_EQ(statesOf(printPiece(), 1.0), zintImbStates("00300123456000000007", "12345678923"));
  EXPECT_FALSE(design.serials().anyTaken());
}

TEST_F(ImbObjectTest, AMailerIdWithNoSerialLeftStopsTheRun) {
  const struct {
    const char* mailerId;
    const char* stored;
    int pieces;  // printed before the run stops
    QString message;
  } cases[] = {
      {"912345678", "999998", 2,
       "Mailer ID 912345678 has used up its serial numbers (the last is 999999). The run was "
       "stopped and nothing was printed; print with another mailer ID."},
      {"123456", "1000000000", 0,
       "Mailer ID 123456 has used up its serial numbers (the last is 999999999). The run was "
       "stopped and nothing was printed; print with another mailer ID."},
      {"123456", "12x", 0,
       "The settings file holds no serial number for mailer ID 123456 (\"12x\"). The run was "
       "stopped and nothing was printed."},
  };
  for (const auto& c : cases) {
    data::Settings settings(settingsPath);
    ASSERT_TRUE(settings.writeString(kMailerSerialsSection, c.mailerId, c.stored));
    code->setMailerId(c.mailerId);
    design.beginRun(settingsPath);
    int printed = 0;
    while (design.printFailure().isEmpty() && printed < 5) {
      if (!printPiece().empty()) ++printed;
    }
    EXPECT_EQ(printed, c.pieces) << c.mailerId;
    EXPECT_EQ(design.printFailure(), c.message);
    // A new run starts with no failure.
    design.beginRun(QString());
    EXPECT_TRUE(design.printFailure().isEmpty());
  }
}

TEST_F(ImbObjectTest, SettingsSurviveTheStream) {
  code->setBarcodeIdentifier("04");
  code->setSerialSource(TImbSerialSource::ssFixed);
  code->setSerialNumber("000123");
  code->setMailerId("912345678");
  code->setServiceType("270");
  const QByteArray bytes = TGLabelObjectFiler::designBytes({code}, 1.0);
  LayoutReader r(bytes);
  ObjectList back;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << r.error().toStdString();
  ASSERT_EQ(back.size(), 1u);
  auto* read = dynamic_cast<TGIMBarCode*>(back[0].get());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->zipCodeField(), "ZIP");
  EXPECT_EQ(read->addressField(), "STREET");
  EXPECT_EQ(read->barcodeIdentifier(), "04");
  EXPECT_EQ(read->serviceType(), "270");
  EXPECT_EQ(read->mailerId(), "912345678");
  EXPECT_EQ(read->serialSource(), TImbSerialSource::ssFixed);
  EXPECT_EQ(read->serialNumber(), "000123");
  EXPECT_EQ(read->boundsRect(), code->boundsRect());
  read->setName(code->name());
  EXPECT_EQ(TGLabelObjectFiler::designBytes({read}, 1.0), bytes);
  EXPECT_TRUE(bytes.contains("\x0cSerialSource\x07\x07ssFixed"));

  // A new object writes the counter and the default identifier, and no
  // empty text.
  TGIMBarCode fresh;
  fresh.setName("Special9");
  const QByteArray plain = TGLabelObjectFiler::designBytes({&fresh}, 1.0);
  EXPECT_TRUE(plain.contains("ssCounter"));
  EXPECT_TRUE(plain.contains("BarcodeIdentifier"));
  EXPECT_FALSE(plain.contains("MailerId"));
  EXPECT_FALSE(plain.contains("SerialNumber"));

  // An empty identifier stays empty: written again, the bytes are the same.
  fresh.setBarcodeIdentifier(QString());
  const QByteArray empty = TGLabelObjectFiler::designBytes({&fresh}, 1.0);
  LayoutReader again(empty);
  ObjectList emptyBack;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(again, {}, &emptyBack));
  emptyBack.at(0)->setName("Special9");
  EXPECT_EQ(TGLabelObjectFiler::designBytes({emptyBack[0].get()}, 1.0), empty);
}

TEST_F(ImbObjectTest, MenuOpensTheSettingsDialog) {
  host.adopt(*code);
  QStringList expected = baseMenuCaptions();
  expected << "-"
           << "Intelligent Mail Barcode Settings";
  EXPECT_EQ(menuCaptions(code->objectMenu()), expected);
  whenShown([](QDialog* d) { EXPECT_EQ(d->windowTitle(), "Intelligent Mail Barcode"); },
            "CancelButton");
  EXPECT_FALSE(code->editSettings());
  code->setHost(&design);
}

// The dialog as the menu opens it: each wrong setting is refused with its
// message and the dialog stays open until the settings are right.
TEST_F(ImbObjectTest, DialogRefusesWrongSettingsAndRemembersTheRightOnes) {
  host.adopt(*code);
  data::Settings settings(settingsPath);
  ASSERT_TRUE(settings.writeString(kMailerSerialsSection, "987654321", "42"));
  const struct {
    const char* field;
    const char* text;
    const char* message;
  } wrong[] = {
      {"MailerIdEdit", "12345", "The mailer ID must have 6 or 9 digits."},
      {"MailerIdEdit", "923456", "A mailer ID of 6 digits never begins with 9."},
      {"ServiceTypeEdit", "3", "The service type must have 3 digits."},
      {"BarcodeIdEdit", "07",
       "The barcode identifier must have 2 digits, the second of them 0 to 4."},
      {"SerialEdit", "1234567",
       "With a mailer ID of 9 digits the serial number has at most 6 digits."},
  };
  QStringList shownNext;
  bool stayedOpen = true;
  whenShown(
      [&](QDialog* d) {
        auto edit = [d](const char* name) { return d->findChild<QLineEdit*>(name); };
        edit("MailerIdEdit")->setText("987654321");
        edit("ServiceTypeEdit")->setText("300");
        edit("BarcodeIdEdit")->setText("01");
        shownNext << d->findChild<QLabel*>("NextSerialLabel")->text();
        d->findChild<QRadioButton*>("FixedRadio")->setChecked(true);
        d->findChild<QCheckBox*>("DeliveryPointCheck")->setChecked(false);
        for (const auto& w : wrong) {
          const QString right = edit(w.field)->text();
          edit(w.field)->setText(w.text);
          d->findChild<QPushButton*>("OkButton")->click();
          stayedOpen = stayedOpen && d->isVisible();
          EXPECT_EQ(host.scripted.infoTexts().value(host.scripted.infoTexts().size() - 1),
                    w.message);
          edit(w.field)->setText(right);
        }
        edit("SerialEdit")->setText("123");
      },
      "OkButton");
  ASSERT_TRUE(code->editSettings());
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(host.scripted.infoTexts().size(), 5);
  EXPECT_EQ(code->mailerId(), "987654321");
  EXPECT_EQ(code->serviceType(), "300");
  EXPECT_EQ(code->barcodeIdentifier(), "01");
  EXPECT_EQ(code->serialSource(), TImbSerialSource::ssFixed);
  EXPECT_EQ(code->serialNumber(), "123");
  EXPECT_EQ(code->addressField(), "");
  EXPECT_GE(host.changes, 1);

  // Through a view with the settings file: the next serial is shown, and
  // Ok keeps the choice for the next new barcode.
  whenShown([&](QDialog* d) { shownNext << d->findChild<QLabel*>("NextSerialLabel")->text(); },
            "OkButton");
  ASSERT_TRUE(runImbSettingsDialog(*code, host.ui(), host.help(), &settings));
  EXPECT_EQ(shownNext, QStringList({"", "Next serial number: 000042"}));
  const ImbSettings defaults = readImbDefaults(settings);
  EXPECT_EQ(defaults.mailerId, "987654321");
  EXPECT_EQ(defaults.serviceType, "300");
  EXPECT_EQ(defaults.barcodeIdentifier, "01");
  code->setHost(&design);
}

}  // namespace
}  // namespace layout
