// The program's printer canvas and preview window as every print run gets
// them: the current printer, its calibration from the settings file at each
// job, failures shown through the Ui, and a preview that comes back where
// the user left it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "data/settings.h"
#include "platform/canvas_painter.h"
#include "platform/fake_printers.h"
#include "platform/qt_printers.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_ui.h"
#include "printing/print_canvas_factory.h"

namespace printing {
namespace {

using platform::kPdfPrinterName;

// Where "Mark", printed at x 4 on baseline 2, starts in the PDF (inches).
double markLeft(const QString& pdf) {
  // Runs pdftotext with -bbox-layout, which gives each word's box in points, takes the xMin of the
  // first word "Mark" and divides by 72 to get inches. A missing tool or a missing word fails the
  // EXPECTs and the result is then 0.
  QProcess p;
  p.start("pdftotext", {"-bbox-layout", pdf, "-"});
  EXPECT_TRUE(p.waitForFinished(60000));
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  const auto m = QRegularExpression(R"re(<word xMin="([\d.]+)"[^>]*>Mark<)re").match(xml);
  EXPECT_TRUE(m.hasMatch()) << xml.toStdString();
  return m.captured(1).toDouble() / 72;
}

class PrintCanvasFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The settings path lies in the temporary folder, so each test starts with no stored
    // calibration and leaves no file behind.
    services = {&printers, &ui, dir.filePath("QUILLP.ini"), nullptr};
  }

  QTemporaryDir dir;
  platform::QtPrinters printers;
  platform::ScriptedUi ui;
  PrintServices services;
};

// The calibration string's first value is the offset across: "0.5 0 1 1" moves everything half an
// inch right at a scale of 1.
TEST_F(PrintCanvasFactoryTest, TheCanvasPrintsOnTheCurrentPrinterWithItsCalibrationOfTheDay) {
  ASSERT_TRUE(printers.selectPrinter(kPdfPrinterName));
  data::Settings settings(services.settingsPath);
  ASSERT_TRUE(settings.writeString("Printer Calibration", kPdfPrinterName, "0.5 0 1 1"));
  auto canvas = makePrinterCanvas(services);
  EXPECT_EQ(canvas->printerName(), kPdfPrinterName);
  canvas->onPrint = [](platform::PrintCanvas& c) {
    c.setTextFont("Arial", 20);
    c.setTextPosition(0, 2);
    c.printLeftAt("Mark", 4);
  };
  canvas->setPdfFileName(dir.filePath("first.pdf"));
  ASSERT_TRUE(canvas->runPrintJob().completed());
  EXPECT_DOUBLE_EQ(canvas->calibration().offsetX, 0.5);
  // "Mark" is printed at x 4, so with offsetX 0.5 its left edge lands at 4 + 0.5 = 4.5 inches.
  EXPECT_NEAR(markLeft(dir.filePath("first.pdf")), 4.5, 0.01);

  // Calibrated again between two jobs: the next job follows.
  ASSERT_TRUE(settings.writeString("Printer Calibration", kPdfPrinterName, "-0.25 0 1 1"));
  // The same canvas object is reused, so this job reads the new calibration from the settings
  // file: 4 - 0.25 puts "Mark" at 3.75.
  canvas->setPdfFileName(dir.filePath("second.pdf"));
  ASSERT_TRUE(canvas->runPrintJob().completed());
  EXPECT_NEAR(markLeft(dir.filePath("second.pdf")), 3.75, 0.01);

  // Failures reach the user through the program's Ui, once.
  canvas->setPdfFileName(dir.filePath("no-such-folder/x.pdf"));
  // The PDF cannot be created inside a folder that does not exist. The job's error text must reach
  // the Ui exactly once.
  const platform::JobResult failed = canvas->runPrintJob();
  ASSERT_TRUE(failed.failed());
  EXPECT_EQ(ui.infoTexts(), QStringList{failed.error});
}

// FakePrinters takes the queue list and the default queue. With "Queue B" selected the canvas
// reports B. With the current name cleared, nothing is selected and the canvas falls back to the
// default.
TEST_F(PrintCanvasFactoryTest, TheCanvasFollowsWhicheverPrinterIsCurrent) {
  platform::FakePrinters queues({"Queue A", "Queue B"}, "Queue A");
  ASSERT_TRUE(queues.selectPrinter("Queue B"));
  services.printers = &queues;
  EXPECT_EQ(makePrinterCanvas(services)->printerName(), "Queue B");
  platform::FakePrinters noneCurrent({"Queue A", "Queue B"}, "Queue A");
  noneCurrent.current.clear();
  services.printers = &noneCurrent;
  EXPECT_EQ(makePrinterCanvas(services)->printerName(), "Queue A");  // the default
}

// In landscape the envelope measures 9.5 by 4.125 inches, and the section ends half an inch before
// the right edge: 9.5 - 0.5 = 9.0.
TEST_F(PrintCanvasFactoryTest, APreviewRecordsOnThePrintersPaperWithItsDefaultMargins) {
  ASSERT_TRUE(printers.selectPrinter(kPdfPrinterName));
  auto printer = makePrinterCanvas(services);
  ASSERT_TRUE(printer->setPaperSize(20));  // a #10 envelope
  printer->setOrientation(QPageLayout::Landscape);
  printer->setDefaultMargins(0, 0, 0.5, 0.5);
  printer->setTitle("Envelopes");
  // The preview is built from the printer canvas, so it takes that canvas's paper, orientation,
  // margins and title, and it uses the services' Ui.
  auto preview = makePreviewCanvas(services, *printer);
  EXPECT_EQ(preview->ui(), &ui);
  EXPECT_EQ(preview->title(), "Envelopes");
  double right = 0;
  preview->onPrint = [&](platform::PrintCanvas& c) { right = c.sectionRight(); };
  ASSERT_TRUE(preview->runPrintJob().completed());
  EXPECT_DOUBLE_EQ(right, 9.0);
  EXPECT_DOUBLE_EQ(preview->recording()->sheet.widthInches(), 9.5);
  EXPECT_DOUBLE_EQ(preview->recording()->sheet.heightInches(), 4.125);
}

// Records a single page holding the word "Preview" and returns that recording for the preview
// forms.
std::shared_ptr<const platform::Recording> onePage() {
  platform::RecordingCanvas recorder;
  recorder.onPrint = [](platform::PrintCanvas& c) {
    c.setTextPosition(0, 1);
    c.printLeftAt("Preview", 1);
  };
  EXPECT_TRUE(recorder.runPrintJob().completed());
  return recorder.recording();
}

TEST_F(PrintCanvasFactoryTest, ThePreviewComesBackWhereTheUserLeftItAndPrintsOnTheCanvas) {
  auto canvas = makePrinterCanvas(services);
  QRect left;
  {
    // The form lives only inside this block. Once it is accepted and destroyed, the settings file
    // holds its placement.
    auto form = makePreviewForm(services, onePage(), canvas.get());
    form->show();
    EXPECT_TRUE(form->findChild<QToolButton*>("PrintButton")->isVisible());
    EXPECT_TRUE(form->findChild<QToolButton*>("SavePdfButton")->isVisible());
    form->move(0, 90);
    left = form->geometry();
    form->accept();
  }
  data::Settings settings(services.settingsPath);
  EXPECT_EQ(settings.readInt("TPreviewForm_Placement", "Top", -1), left.top());
  // QRect::bottom() is top + height - 1, so the stored Bottom is one past it.
  EXPECT_EQ(settings.readInt("TPreviewForm_Placement", "Bottom", -1), left.bottom() + 1);

  // Not centred again: where it was (kept on the screen), at its size.
  auto again = makePreviewForm(services, onePage(), nullptr);
  again->show();
  EXPECT_EQ(again->geometry().top(), left.top());
  EXPECT_EQ(again->geometry().size(), left.size());
  EXPECT_FALSE(again->findChild<QToolButton*>("PrintButton")->isVisible());
}

}  // namespace
}  // namespace printing
