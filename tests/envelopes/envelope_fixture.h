// What the envelope window tests share: a program folder with sysdata and
// ENVELOPE.DBF open in the screen's cursor, an address file of four people
// (Adams, Brown, Clark, Davis, each with a street, city and ZIP), the
// platform's test doubles, and the window helpers of the label tests
// (clicks on real buttons, modal windows driven by caption).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/system_tables.h"
#include "envelopes/envelope_designs.h"
#include "labels/label_windows_test.h"
#include "layout/design.h"
#include "layout/layout_values.h"
#include "layout/text_objects.h"
#include "platform/fake_printers.h"
#include "platform/logging_canvas.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"

namespace envelopes {

using labels::clickButton;
using labels::ModalSteps;

// A printer for the envelope windows: one printer, "Laser", feeding from
// "Tray 2", whose sheet is what the test gives. One that keeps its paper
// reports that sheet whatever is asked of it (a printer without envelope
// paper); Printer Setup runs onSetup.
class SheetPrinter : public platform::LoggingCanvas {
 public:
  SheetPrinter(double width, double height, bool keepsItsPaper = true) : keepsPaper(keepsItsPaper) {
    setSheetInches(width, height);
  }
  void setSheetInches(double width, double height) {
    platform::Sheet s = sheet();
    s.pageSize = QPageSize(QSizeF(std::min(width, height), std::max(width, height)),
                           QPageSize::Inch, QString(), QPageSize::ExactMatch);
    s.orientation = width > height ? QPageLayout::Landscape : QPageLayout::Portrait;
    s.unprintableLeft = s.unprintableTop = 0.25;
    s.unprintableRight = s.unprintableBottom = 0.5;
    setSheet(s);
  }
  bool setPaperSize(int code, double width, double height) override {
    return keepsPaper || platform::LoggingCanvas::setPaperSize(code, width, height);
  }
  void setOrientation(QPageLayout::Orientation o) override {
    if (!keepsPaper) platform::LoggingCanvas::setOrientation(o);
  }
  QStringList printerNames() const override { return {"Laser"}; }
  int printerIndex() const override { return 0; }
  QString binName() const override { return "Tray 2"; }
  bool showPrinterSetupDialog() override {
    ++setups;
    if (onSetup) onSetup(*this);
    return true;
  }

  bool keepsPaper;
  int setups = 0;
  std::function<void(SheetPrinter&)> onSetup;
};

class EnvelopeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    layout::setScreenPixelsPerInch(96);
    folder = dir.path() + "/";
    sysdata = folder + "sysdata/";
    ASSERT_TRUE(QDir(folder).mkpath("sysdata"));
    data::configureAddressCursor(cursor, &tagId);
    data::AddressFiles files(ui);
    const QString path = folder + "ADD0001.DBF";
    bool valid = false;
    ASSERT_TRUE(files.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(files.openQpwFile(path, cursor, engine, &valid));
    const char* const people[][5] = {{"Ann", "Adams", "12 Elm St", "Springfield", "62701"},
                                     {"Bob", "Brown", "4 Oak Ave", "Shelbyville", "62565-1234"},
                                     {"Cy", "Clark", "9 Pine Rd", "Capital City", "62702"},
                                     {"Di", "Davis", "77 Lake Dr", "Ogdenville", "6270"}};
    for (const auto& p : people) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("FNAME", p[0]));
      ASSERT_TRUE(cursor.setText("LNAME", p[1]));
      ASSERT_TRUE(cursor.setText("STREET", p[2]));
      ASSERT_TRUE(cursor.setText("CITY", p[3]));
      ASSERT_TRUE(cursor.setText("STATE", "IL"));
      ASSERT_TRUE(cursor.setText("ZIP", p[4]));
      ASSERT_TRUE(cursor.setLogical("ISDEL", false));
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.setOrder(0));
    cursor.first();
    data::setNameAndAddressFieldsVisible(cursor, true);
    data::SystemTables tables(sysdata, ui);
    ASSERT_TRUE(tables.openEnvelopeTable(envelopeCursor, envelopeEngine));
    ASSERT_TRUE(envelopeEngine.query("not DELETED()"));
    ASSERT_TRUE(envelopeEngine.setOrder(1));
    envelopeCursor.first();
  }

  // A stored definition; with a layout file holding one text object when
  // withFile.
  void addDefinition(const QString& description, int code, const QString& binary,
                     bool withFile = true) {
    EnvelopeDefinition def;
    def.description = description;
    def.code = code;
    def.binary = binary;
    ASSERT_TRUE(envelopeCursor.append());
    ASSERT_TRUE(writeEnvelopeDefinition(envelopeCursor, def));
    ASSERT_TRUE(envelopeCursor.post());
    if (!withFile) return;
    layout::Design d(layout::DesignKind::Envelope);
    auto text = std::make_unique<layout::TGPLabel>();
    text->loaded();
    text->setCaption("Return to sender");
    d.placeObject(std::move(text), {10, 10, 150, 20});
    QString error;
    ASSERT_TRUE(d.save(sysdata + binary, &error)) << error.toStdString();
  }
  // The rows of ENVELOPE.DBF as "description|code|binary", in list order.
  QStringList rows() {
    QStringList out;
    const uint32_t at = envelopeCursor.eof() ? 0 : envelopeCursor.recNo();
    for (envelopeCursor.first(); !envelopeCursor.eof(); envelopeCursor.next()) {
      const EnvelopeDefinition d = readEnvelopeDefinition(envelopeCursor);
      out << QString("%1|%2|%3").arg(d.description).arg(d.code).arg(d.binary);
    }
    if (at > 0) envelopeCursor.goTo(at);
    return out;
  }
  static QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString folder;
  QString sysdata;
  QString tagId = "TAG1";
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::RecordCursor envelopeCursor;
  data::Apollo envelopeEngine{&envelopeCursor};
};

}  // namespace envelopes
