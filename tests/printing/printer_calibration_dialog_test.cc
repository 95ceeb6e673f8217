// The "Printer Calibration" window through its widgets: the printer list,
// the four values with their refusals, the test page on the PDF printer,
// the preview picture, Ok and Cancel on the settings file; and the sign
// of the offsets end to end, from what a user measured to where the
// corrected canvas puts the test page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "data/settings.h"
#include "platform/fake_printers.h"
#include "platform/logging_canvas.h"
#include "platform/qt_printers.h"
#include "platform/recording_canvas.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "printing/printer_calibration.h"
#include "printing/printer_calibration_dialog.h"

namespace printing {
namespace {

using platform::kPdfPrinterName;

const QString kSection = QStringLiteral("Printer Calibration");

QString pdfText(const QStringList& args) {
  QProcess p;
  p.start(args.first(), args.mid(1));
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Where the word "Quillpost" of the test page's heading starts (inches).
QPointF headingCorner(const QString& pdf) {
  const QString xml = pdfText({"pdftotext", "-bbox-layout", pdf, "-"});
  const auto m =
      QRegularExpression(R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)"[^>]*>Quillpost<)re")
          .match(xml);
  EXPECT_TRUE(m.hasMatch()) << xml.toStdString();
  return {m.captured(1).toDouble() / 72, m.captured(2).toDouble() / 72};
}

class PrinterCalibrationDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    settingsPath = dir.filePath("QUILLP.ini");
    services = {&queues, &ui, settingsPath, nullptr};
  }
  std::unique_ptr<PrinterCalibrationDialog> open() {
    auto d = std::make_unique<PrinterCalibrationDialog>(services, &help);
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    return d;
  }
  static void enter(PrinterCalibrationDialog& d, const QStringList& values) {
    const char* names[] = {"RightEdit", "DownEdit", "ScaleAcrossEdit", "ScaleDownEdit"};
    for (int i = 0; i < 4; ++i) d.findChild<QLineEdit*>(names[i])->setText(values[i]);
  }
  static QStringList shown(PrinterCalibrationDialog& d) {
    QStringList out;
    for (const char* n : {"RightEdit", "DownEdit", "ScaleAcrossEdit", "ScaleDownEdit"})
      out << d.findChild<QLineEdit*>(n)->text();
    return out;
  }
  static void click(QWidget* d, const char* name) {
    auto* b = d->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString stored(const QString& printer) {
    return data::Settings(settingsPath).readString(kSection, printer);
  }
  QByteArray fileBytes() {
    QFile f(settingsPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString settingsPath;
  platform::FakePrinters queues{{"Laser", "Inkjet"}, "Laser"};
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
  PrintServices services;
};

TEST_F(PrinterCalibrationDialogTest, ShowsEachPrintersValuesAsMeasuredAndOkStoresThem) {
  ASSERT_TRUE(queues.selectPrinter("Inkjet"));
  ASSERT_TRUE(data::Settings(settingsPath).writeString(kSection, "Inkjet", "-0.04 0.02 1.01 0.99"));
  auto d = open();
  EXPECT_EQ(d->windowTitle(), "Printer Calibration");
  auto* list = d->findChild<QComboBox*>("PrinterList");
  EXPECT_EQ(list->currentText(), "Inkjet");  // the current printer
  EXPECT_EQ(list->count(), 2);
  // What was measured, worked back from the stored offsets and scales.
  EXPECT_EQ(shown(*d), (QStringList{"0.0297", "0", "1.01", "0.99"}));
  list->setCurrentText("Laser");
  EXPECT_EQ(shown(*d), (QStringList{"0", "0", "1", "1"}));

  enter(*d, {"0.04", " -0.03 ", "1.02", "0.98"});
  click(d.get(), "OkButton");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(stored("Laser"), "-0.0608 0.0694 1.02 0.98");
  EXPECT_EQ(stored("Inkjet"), "-0.04 0.02 1.01 0.99");
  EXPECT_EQ(queues.currentPrinter(), "Inkjet");

  click(open().get(), "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1076"});
}

TEST_F(PrinterCalibrationDialogTest, CancelAndRefusedValuesLeaveTheFileAsItWas) {
  ASSERT_TRUE(data::Settings(settingsPath).writeString(kSection, "Laser", "0.1 0 1 1"));
  const QByteArray before = fileBytes();
  struct Case {
    QStringList values;
    QString message;
    const char* focus;
  };
  const Case cases[] = {
      {{"abc", "0", "1", "1"}, "The distance to the right must be a number.", "RightEdit"},
      {{"0", "", "1", "1"}, "The distance down must be a number.", "DownEdit"},
      {{"0", "0", "1,5", "1"}, "The scale across must be a number.", "ScaleAcrossEdit"},
      {{"0", "0", "1", "inf"}, "The scale down must be a number.", "ScaleDownEdit"},
      {{"1.01", "0", "1", "1"},
       "The distance to the right must lie between -1 and 1 inch.",
       "RightEdit"},
      {{"0", "-1.5", "1", "1"}, "The distance down must lie between -1 and 1 inch.", "DownEdit"},
      {{"0", "0", "0.49", "1"},
       "The scale across must lie between 0.5 and 1.5.",
       "ScaleAcrossEdit"},
      {{"0", "0", "1", "1.6"}, "The scale down must lie between 0.5 and 1.5.", "ScaleDownEdit"},
  };
  auto d = open();
  for (const Case& c : cases) {
    enter(*d, c.values);
    click(d.get(), "OkButton");
    EXPECT_EQ(ui.lastText(), c.message) << c.values.join(' ').toStdString();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>(c.focus)) << c.focus;
    EXPECT_EQ(fileBytes(), before);
  }
  // The limits themselves are taken.
  enter(*d, {"-1", "1", "0.5", "1.5"});
  ui.clear();
  click(d.get(), "CancelButton");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_EQ(fileBytes(), before);
  EXPECT_TRUE(ui.infoTexts().isEmpty());

  // Reset and Ok removes the printer's correction.
  auto again = open();
  click(again.get(), "ResetButton");
  EXPECT_EQ(shown(*again), (QStringList{"0", "0", "1", "1"}));
  click(again.get(), "OkButton");
  EXPECT_EQ(stored("Laser"), "");
}

// A printer that shifts and stretches its output (it prints q at a + b q)
// measured on an uncorrected test page: the values entered put every point
// of the sheet where it belongs, whatever the scale.
TEST(PrinterCalibrationEntryTest, TheEnteredValuesBringEveryPointHome) {
  struct Case {
    double a, b;  // the printer's error across
  } cases[] = {{0.04, 1.0}, {-0.1, 1.0}, {0.05, 0.98}, {-0.02, 1.03}, {0.0, 1.25}};
  for (const Case& c : cases) {
    const double m = PrinterCalibrationEntry::kAcrossMark;
    const double measured = c.a + c.b * m - m;
    const double scale = 1 / c.b;
    platform::Calibration cal =
        PrinterCalibrationEntry::fromMeasured(measured, measured, scale, scale);
    for (double x : {0.0, 1.0, 2.0, 4.25, 8.5})
      EXPECT_NEAR(c.a + c.b * (cal.offsetX + cal.scaleX * x), x, 1e-9) << c.a << " " << c.b;
    // The across mark stands at 1 inch, the down mark at 2: the same error
    // measured down gives another reading, and the same correction.
    const double down = c.a + c.b * 2 - 2;
    cal = PrinterCalibrationEntry::fromMeasured(measured, down, scale, scale);
    for (double y : {0.0, 2.0, 11.0})
      EXPECT_NEAR(c.a + c.b * (cal.offsetY + cal.scaleY * y), y, 1e-9) << c.a << " " << c.b;
    // The dialog shows what was measured again.
    platform::Calibration back;
    const QStringList texts = PrinterCalibrationEntry::texts(cal);
    EXPECT_TRUE(PrinterCalibrationEntry::read(texts, &back).isEmpty());
    EXPECT_NEAR(texts[0].toDouble(), measured, 1e-4);
    EXPECT_NEAR(texts[1].toDouble(), down, 1e-4);
  }
}

// What the preview shows: the left edge of the one-inch square (grey or
// black, never the red reference alone) on the row through its middle, in preview pixels.
int squareLeft(const QImage& image) {
  const double dpi = PrinterCalibrationDialog::kPreviewDpi;
  const int y = qRound(2.5 * dpi);
  for (int x = qRound(1.0 * dpi); x < image.width(); ++x) {
    const QRgb p = image.pixel(x, y);
    if (qRed(p) < 240) return x;  // something dark; the red lines keep red at full
  }
  return -1;
}

TEST_F(PrinterCalibrationDialogTest, ThePreviewMovesAndScalesTheTestPageAsEntered) {
  auto d = open();
  const double dpi = PrinterCalibrationDialog::kPreviewDpi;
  ASSERT_FALSE(d->preview().isNull());
  EXPECT_EQ(d->preview().width(), qRound(8.5 * dpi));
  EXPECT_NEAR(squareLeft(d->preview()), 2 * dpi, 1);
  EXPECT_FALSE(d->findChild<QLabel*>("PreviewPicture")->pixmap().isNull());
  // Measured half an inch to the right: the output moves half an inch left.
  enter(*d, {"0.5", "0", "1", "1"});
  EXPECT_NEAR(squareLeft(d->preview()), 1.5 * dpi, 1);
  // A scale of 1.25 with the 1-inch mark where it belongs: the 1-inch mark
  // stays put, so the square 2 inches in moves a quarter inch out.
  enter(*d, {"0", "0", "1.25", "1"});
  EXPECT_NEAR(squareLeft(d->preview()), 2.25 * dpi, 1);
  // A value being typed leaves the picture as it was.
  enter(*d, {"-", "0", "1.25", "1"});
  EXPECT_NEAR(squareLeft(d->preview()), 2.25 * dpi, 1);
  EXPECT_TRUE(ui.infoTexts().isEmpty());
}

// The picture is the test page of the printer chosen in the list, and shows
// the whole sheet.
TEST_F(PrinterCalibrationDialogTest, ThePictureIsThePageOfThePrinterShownAndShowsAllOfIt) {
  auto d = open();
  auto printerLine = [&] {
    platform::LoggingCanvas log;
    if (!d->testPage() || !platform::replayRecording(*d->testPage(), log).completed())
      return QString();
    for (const QString& line : log.log)
      if (line.contains("Printer: ")) return line;
    return QString();
  };
  EXPECT_TRUE(printerLine().contains("Printer: Laser ")) << printerLine().toStdString();
  d->findChild<QComboBox*>("PrinterList")->setCurrentText("Inkjet");
  EXPECT_TRUE(printerLine().contains("Printer: Inkjet ")) << printerLine().toStdString();
  auto* picture = d->findChild<QLabel*>("PreviewPicture");
  EXPECT_GE(picture->width(), d->preview().width());
  EXPECT_GE(picture->height(), d->preview().height());
}

TEST_F(PrinterCalibrationDialogTest, TheTestPageCorrectsWhatTheUserMeasured) {
  platform::QtPrinters printers;
  ASSERT_TRUE(printers.selectPrinter(kPdfPrinterName));
  services.printers = &printers;
  auto d = open();
  EXPECT_EQ(d->findChild<QComboBox*>("PrinterList")->currentText(), kPdfPrinterName);

  // Uncorrected: the heading starts at 1 inch across.
  ui.fileNames << dir.filePath("plain.pdf");
  click(d.get(), "TestPageButton");
  ASSERT_EQ(d->lastPdf(), dir.filePath("plain.pdf"));
  EXPECT_TRUE(pdfText({"pdfinfo", d->lastPdf()}).contains(QRegularExpression("Pages:\\s+1\\n")));
  const QPointF plain = headingCorner(d->lastPdf());
  EXPECT_NEAR(plain.x(), 1.0, 0.01);

  // The printer put the marks 0.25 in right and 0.1 in low; entered as
  // measured, the canvas sends them that much left and up, so the printer's
  // error brings them back where they belong.
  enter(*d, {"0.25", "0.1", "1", "1"});
  ui.fileNames << dir.filePath("corrected.pdf");
  click(d.get(), "TestPageButton");
  const QPointF corrected = headingCorner(dir.filePath("corrected.pdf"));
  EXPECT_NEAR(corrected.x() - plain.x(), -0.25, 0.01);
  EXPECT_NEAR(corrected.y() - plain.y(), -0.1, 0.01);
  // Printing is no storing.
  EXPECT_FALSE(QFile::exists(settingsPath));
  EXPECT_TRUE(ui.infoTexts().isEmpty());

  // Bad values print nothing.
  enter(*d, {"x", "0", "1", "1"});
  ui.fileNames << dir.filePath("never.pdf");
  click(d.get(), "TestPageButton");
  EXPECT_EQ(ui.lastText(), "The distance to the right must be a number.");
  EXPECT_EQ(ui.fileNames.size(), 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("never.pdf")));
}

}  // namespace
}  // namespace printing
