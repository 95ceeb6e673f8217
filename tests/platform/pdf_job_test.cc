// Print jobs on the built-in PDF printer and on no printer at all: the file
// name asked through the Ui, an existing file replaced only when the user
// agrees, a FIFO written in place and a link kept pointing where it did,
// failures reported with their text and leaving no file behind,
// aborted jobs leaving no output, recordings replayed into the same PDF as
// direct printing, and the print dialog's choice of printer taken over.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/printer_settings.h"
#include "data/settings.h"
#include "platform/canvas_painter.h"
#include "platform/fake_printers.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_ui.h"
#include "support/fifo_reader.h"

namespace platform {
namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString& pdf, const QStringList& extra = {}) {
  QProcess p;
  p.start("pdftotext", extra + QStringList{pdf, "-"});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Three pages, each with its number and a box.
void threePages(PrintCanvas& c) {
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) c.newPage();
    c.setTextFont("Arial", 14);
    c.setTextPosition(0, 1);
    c.printLeftAt(QString("Sheet%1").arg(page), 1 + page * 0.37);
    c.setTextAngle(90);
    c.setTextPosition(0, 5);
    c.printCenteredAt("Turned", 2);
    c.drawRectangle(1, 2, 3, 3);
  }
}

class PdfJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(printers.selectPrinter(kPdfPrinterName));
  }
  QString path(const QString& name) const { return dir.filePath(name); }

  QTemporaryDir dir;
  QtPrinters printers;
  ScriptedUi ui;
};

TEST_F(PdfJobTest, AsksForTheFileNameAndAddsTheExtension) {
  PrinterCanvas canvas(printers, &ui);
  EXPECT_TRUE(canvas.isPdfPrinter());
  ui.fileNames << path("letter");
  canvas.onPrint = threePages;
  const JobResult r = canvas.runPrintJob();
  ASSERT_TRUE(r.completed()) << r.error.toStdString();
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "save");
  EXPECT_EQ(canvas.writtenPdf(), path("letter.pdf"));
  EXPECT_TRUE(readFile(path("letter.pdf")).startsWith("%PDF"));
  EXPECT_EQ(pdfText(path("letter.pdf")).count("Sheet"), 3);
}

TEST_F(PdfJobTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  const QString kept = path("kept.pdf");
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older");
  }
  const QString question =
      "The file \"" + kept + "\" already exists.\r\nDo you want to replace it?";
  PrinterCanvas canvas(printers, &ui);
  canvas.onPrint = threePages;

  // No: the file dialog comes again, and the pages go to the other name.
  ui.fileNames << path("kept") << path("other.pdf");
  ui.answers << false;
  ASSERT_TRUE(canvas.runPrintJob().completed());
  ASSERT_EQ(ui.shown.size(), 3);
  EXPECT_EQ(ui.shown[1].kind, "noyes");
  EXPECT_EQ(ui.shown[1].text, question);
  EXPECT_EQ(ui.shown[1].caption, "Print to PDF File");
  EXPECT_EQ(ui.shown[2].kind, "save");
  EXPECT_EQ(readFile(kept), "older");
  EXPECT_EQ(canvas.writtenPdf(), path("other.pdf"));

  // No, then cancelled: nothing written at all.
  ui.clear();
  ui.fileNames << kept;
  ui.answers << false;
  EXPECT_TRUE(canvas.runPrintJob().aborted());
  EXPECT_EQ(readFile(kept), "older");

  // Yes: replaced.
  ui.clear();
  ui.fileNames << kept;
  ui.answers << true;
  ASSERT_TRUE(canvas.runPrintJob().completed());
  EXPECT_EQ(ui.shown.size(), 2);
  EXPECT_TRUE(readFile(kept).startsWith("%PDF"));
}

TEST_F(PdfJobTest, CancellingTheFileNameAbortsWithoutOutput) {
  PrinterCanvas canvas(printers, &ui);
  bool printed = false;
  canvas.onPrint = [&](PrintCanvas&) { printed = true; };
  const JobResult r = canvas.runPrintJob();  // no scripted name: cancelled
  EXPECT_TRUE(r.aborted());
  EXPECT_FALSE(printed);
  EXPECT_TRUE(canvas.writtenPdf().isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PdfJobTest, AnUnwritablePathFailsWithAMessageAndNoFile) {
  PrinterCanvas canvas(printers, &ui);
  const QString target = path("no-such-folder/out.pdf");
  canvas.setPdfFileName(target);
  canvas.onPrint = threePages;
  const JobResult r = canvas.runPrintJob();
  EXPECT_TRUE(r.failed());
  EXPECT_TRUE(r.error.startsWith("Unable to write the PDF file \"" + target + "\""))
      << r.error.toStdString();
  EXPECT_EQ(ui.infoTexts(), QStringList{r.error});
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(PdfJobTest, AnAbortedJobLeavesAnOlderFileAsItWasAndNoPartialOne) {
  const QString target = path("kept.pdf");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older");
  }
  // Aborted after the last page, and on the way to the second.
  for (bool atEnd : {true, false}) {
    PrinterCanvas canvas(printers, &ui);
    canvas.setPdfFileName(target);
    canvas.onPrint = [&](PrintCanvas& c) {
      threePages(c);
      if (atEnd) c.abortJob();
    };
    if (!atEnd) canvas.onNewPage = [](PrintCanvas& c) { c.abortJob(); };
    const JobResult r = canvas.runPrintJob();
    EXPECT_TRUE(r.aborted());
    EXPECT_EQ(readFile(target), "older");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.pdf"});
  }
}

// Renaming a finished file over a FIFO or a device would put a plain file
// in the node's place: those are written in place. A link to a plain file
// stays the link, and the file it names gets the pages.
TEST_F(PdfJobTest, AFifoIsWrittenInPlaceAndALinkKeepsItsTarget) {
  const QString fifo = path("pipe.pdf");
  testsupport::FifoReader reader(fifo);
  ASSERT_TRUE(reader.made());
  {
    PrinterCanvas canvas(printers, &ui);
    canvas.setPdfFileName(fifo);
    canvas.onPrint = threePages;
    const JobResult r = canvas.runPrintJob();
    ASSERT_TRUE(r.completed()) << r.error.toStdString();
    EXPECT_EQ(canvas.writtenPdf(), fifo);
  }
  const QByteArray piped = reader.finish();
  EXPECT_TRUE(reader.stillFifo());
  EXPECT_TRUE(piped.startsWith("%PDF")) << piped.left(40).toStdString();
  const QString copy = path("piped-copy.pdf");
  {
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(piped);
  }
  EXPECT_EQ(pdfText(copy).count("Sheet"), 3);

  const QString real = path("real.pdf");
  const QString link = path("link.pdf");
  {
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older");
  }
  ASSERT_TRUE(QFile::link(real, link));
  PrinterCanvas canvas(printers, &ui);
  canvas.setPdfFileName(link);
  canvas.onPrint = threePages;
  ASSERT_TRUE(canvas.runPrintJob().completed());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
  EXPECT_EQ(pdfText(real).count("Sheet"), 3);
}

TEST_F(PdfJobTest, ThePdfPrinterOffersPapersByNameButNoBinsAndNoUnprintableBorder) {
  PrinterCanvas canvas(printers, &ui);
  EXPECT_EQ(canvas.printerName(), kPdfPrinterName);
  EXPECT_EQ(canvas.printerNames().at(canvas.printerIndex()), kPdfPrinterName);
  EXPECT_TRUE(canvas.binNames().isEmpty());
  EXPECT_FALSE(canvas.selectBin("Tray 1"));
  const QString envelope = QPageSize(QPageSize::Envelope10).name();
  EXPECT_TRUE(canvas.paperNames().contains(envelope));
  EXPECT_TRUE(canvas.selectPaper(envelope.toUpper()));
  EXPECT_EQ(canvas.paperName(), envelope);
  EXPECT_DOUBLE_EQ(canvas.pageWidthInches(), 4.125);
  EXPECT_FALSE(canvas.selectPaper("Napkin"));
  EXPECT_EQ(canvas.paperName(), envelope);
  EXPECT_EQ(canvas.unprintableLeft() + canvas.unprintableTop() + canvas.unprintableRight() +
                canvas.unprintableBottom(),
            0);
  EXPECT_EQ(canvas.deviceDpiX(), 1200);
  EXPECT_FALSE(canvas.selectPrinter("no such queue"));
  EXPECT_EQ(canvas.printerName(), kPdfPrinterName);
}

TEST(NoPrinterTest, AJobWithoutAnyPrinterSaysSoAndFails) {
  FakePrinters none = FakePrinters::none();
  ScriptedUi ui;
  PrinterCanvas canvas(none, &ui);
  EXPECT_TRUE(canvas.printerNames().isEmpty());
  EXPECT_EQ(canvas.printerIndex(), -1);
  bool printed = false;
  canvas.onPrint = [&](PrintCanvas&) { printed = true; };
  const JobResult r = canvas.runPrintJob();
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.error, "No printers are defined, aborting print job.");
  EXPECT_EQ(ui.infoTexts(), QStringList{"No printers are defined, aborting print job."});
  EXPECT_FALSE(printed);

  // The PDF printer switched off on a machine without queues: the same.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) return;
  QtPrinters withoutPdf(false);
  ScriptedUi ui2;
  PrinterCanvas canvas2(withoutPdf, &ui2);
  EXPECT_TRUE(canvas2.runPrintJob().failed());
  EXPECT_EQ(ui2.infoTexts(), QStringList{"No printers are defined, aborting print job."});
}

TEST_F(PdfJobTest, AReplayedRecordingPrintsTheSamePdfAsDirectOutput) {
  {
    PrinterCanvas direct(printers, &ui);
    direct.setPaperSize(20);
    direct.setOrientation(QPageLayout::Landscape);
    direct.setPdfFileName(path("direct.pdf"));
    direct.setTitle("Envelopes");
    direct.onPrint = threePages;
    ASSERT_TRUE(direct.runPrintJob().completed());
  }
  RecordingCanvas recorder;
  recorder.setPaperSize(20);
  recorder.setOrientation(QPageLayout::Landscape);
  recorder.setTitle("Envelopes");
  recorder.onPrint = threePages;
  ASSERT_TRUE(recorder.runPrintJob().completed());
  const auto recording = recorder.recording();
  ASSERT_EQ(recording->pageCount(), 3);
  EXPECT_TRUE(recording->finished);

  PrinterCanvas replayed(printers, &ui);  // on letter, portrait until replayed
  replayed.setPdfFileName(path("replayed.pdf"));
  ASSERT_TRUE(replayRecording(*recording, replayed).completed());
  EXPECT_EQ(replayed.title(), "Envelopes");
  // The words and their boxes, without the document's creation time: the
  // two files are written a moment apart, sometimes in different seconds.
  auto layout = [this](const char* name) {
    QString xml = pdfText(path(name), {"-bbox-layout"});
    xml.remove(QRegularExpression(QStringLiteral("<meta name=\"CreationDate\"[^>]*>")));
    return xml;
  };
  const QString expected = layout("direct.pdf");
  EXPECT_TRUE(expected.contains("Sheet3"));
  EXPECT_FALSE(expected.contains("CreationDate"));
  EXPECT_EQ(layout("replayed.pdf"), expected);

  // Part of it: pages 2 and 3 only.
  PrinterCanvas part(printers, &ui);
  part.setPdfFileName(path("part.pdf"));
  ASSERT_TRUE(replayRecording(*recording, part, 2, 3).completed());
  const QString text = pdfText(path("part.pdf"));
  EXPECT_FALSE(text.contains("Sheet1"));
  EXPECT_TRUE(text.contains("Sheet2"));
  EXPECT_TRUE(text.contains("Sheet3"));
}

TEST_F(PdfJobTest, TheSettingsSwitchThePdfPrinterOffAndCalibrateEachPrinter) {
  data::Settings settings(path("QUILLP.ini"));
  EXPECT_TRUE(data::programPrinters(settings)->printerNames().contains(kPdfPrinterName));
  ASSERT_TRUE(settings.writeString("Misc", "PdfPrinter", "0"));
  EXPECT_FALSE(data::programPrinters(settings)->printerNames().contains(kPdfPrinterName));

  struct Case {
    QString stored;
    double x;  // where text asked at x 4, baseline 2, lands
    double baseline;
  };
  const Case cases[] = {
      {"", 4, 2},
      {"0.1 -0.05 1 1", 4.1, 1.95},
      {"0 0 1.01 0.99", 4.04, 1.98},
      {"0.1 0.1 0 1", 4, 2},  // a scale of 0 is no calibration
      {"left up", 4, 2},
  };
  FontSettings font;
  font.points = 20;
  for (const Case& t : cases) {
    ASSERT_TRUE(settings.writeString("Printer Calibration", kPdfPrinterName, t.stored));
    PrinterCanvas canvas(printers, &ui);
    canvas.setCalibrationSource(data::calibrationSource(settings.path()));
    canvas.setPdfFileName(path("calibrated.pdf"));
    canvas.onPrint = [](PrintCanvas& c) {
      c.setTextFont("Arial", 20);
      c.setTextPosition(0, 2);
      c.printLeftAt("Mark", 4);
    };
    ASSERT_TRUE(canvas.runPrintJob().completed());
    const QString xml = pdfText(path("calibrated.pdf"), {"-bbox-layout"});
    const auto m =
        QRegularExpression(
            R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">Mark)re")
            .match(xml);
    ASSERT_TRUE(m.hasMatch()) << xml.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble() / 72, t.x, 0.01) << t.stored.toStdString();
    // The scale applies to the whole text, its descent too.
    const double scaleY = t.stored == "0 0 1.01 0.99" ? 0.99 : 1;
    EXPECT_NEAR(m.captured(2).toDouble() / 72, t.baseline + fontDescentInches(font) * scaleY, 0.01)
        << t.stored.toStdString();
  }
  Calibration none = data::printerCalibration(settings, "no such printer");
  EXPECT_TRUE(none.isIdentity());
}

// Two queues with paper sources of their own, and the PDF printer.
FakePrinters twoQueues(const QString& current) {
  FakePrinters p({"Queue A", "Queue B", kPdfPrinterName}, current);
  p.binsOf["Queue A"] = {{"Upper", "Lower"}, "Upper"};
  p.binsOf["Queue B"] = {{"Tray 1", "Manual"}, "Tray 1"};
  return p;
}

PrintChoice choice(const QString& printer, const QString& pdfFile = QString()) {
  PrintChoice c;
  c.printer = printer;
  c.pdfFile = pdfFile;
  return c;
}

TEST(PrintDialogTest, TheChosenQueueBecomesTheCanvasPrinterWithItsOwnBinsAndPaper) {
  FakePrinters printers = twoQueues("Queue A");
  ScriptedUi ui;
  PrinterCanvas canvas(printers, &ui);
  ASSERT_EQ(canvas.binName(), "Upper");
  ASSERT_TRUE(canvas.selectBin("lower"));
  PrintChoice b = choice("Queue B");
  b.copies = 2;
  b.pageSize = QPageSize(QPageSize::A5);
  b.orientation = QPageLayout::Landscape;
  ui.printChoices << b;
  ASSERT_TRUE(canvas.showPrintDialog());
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "print");
  EXPECT_EQ(ui.shown[0].text, "file offered");
  EXPECT_EQ(canvas.printerName(), "Queue B");
  EXPECT_EQ(canvas.printerIndex(), 1);
  EXPECT_EQ(printers.current, "Queue B");
  EXPECT_FALSE(canvas.isPdfPrinter());
  // B's own paper sources: A's "Lower" is never sent to B.
  EXPECT_EQ(canvas.binNames(), (QStringList{"Tray 1", "Manual"}));
  EXPECT_EQ(canvas.binName(), "Tray 1");
  EXPECT_EQ(canvas.paperName(), QPageSize(QPageSize::A5).name());
  EXPECT_EQ(canvas.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(canvas.copies(), 2);

  // Cancelled: everything stays as it was.
  ASSERT_TRUE(canvas.selectBin("Manual"));
  EXPECT_FALSE(canvas.showPrintDialog());
  EXPECT_EQ(canvas.printerName(), "Queue B");
  EXPECT_EQ(canvas.binName(), "Manual");

  // A printer the program does not know: said so, nothing changes.
  ui.printChoices << choice("Queue C");
  EXPECT_FALSE(canvas.showPrintDialog());
  EXPECT_EQ(ui.infoTexts(), QStringList{"The printer \"Queue C\" is not available."});
  EXPECT_EQ(canvas.printerName(), "Queue B");
  EXPECT_EQ(canvas.binName(), "Manual");
}

// The paper source picked in the print dialog is the job's, whether the
// queue lists it among its sources or only its driver knows it.
TEST(PrintDialogTest, ThePaperSourceChosenInTheDialogIsTakenOver) {
  for (const QString& picked : {QString("manual"), QString("Envelope feeder")}) {
    FakePrinters printers = twoQueues("Queue A");
    ScriptedUi ui;
    PrinterCanvas canvas(printers, &ui);
    PrintChoice b = choice("Queue B");
    b.bin = picked;
    ui.printChoices << b;
    ASSERT_TRUE(canvas.showPrintDialog());
    EXPECT_EQ(canvas.printerName(), "Queue B");
    EXPECT_EQ(canvas.binName(), picked == "manual" ? QString("Manual") : picked);
  }
}

TEST(PrintDialogTest, AQueueChosenWhileThePdfPrinterIsCurrentTakesTheJob) {
  FakePrinters printers = twoQueues(kPdfPrinterName);
  ScriptedUi ui;
  PrinterCanvas canvas(printers, &ui);
  ASSERT_TRUE(canvas.isPdfPrinter());
  ui.printChoices << choice("Queue B");
  ASSERT_TRUE(canvas.showPrintDialog());
  EXPECT_FALSE(canvas.isPdfPrinter());
  EXPECT_EQ(canvas.printerName(), "Queue B");
  EXPECT_EQ(canvas.binName(), "Tray 1");
}

TEST(PrintDialogTest, AFileChosenInTheDialogIsWrittenByThatJobWithoutAskingAgain) {
  QTemporaryDir dir;
  FakePrinters printers = twoQueues("Queue A");
  ScriptedUi ui;
  PrinterCanvas canvas(printers, &ui);
  canvas.onPrint = threePages;
  const QString chosen = dir.filePath("chosen.pdf");
  ui.printChoices << choice(kPdfPrinterName, chosen);
  ASSERT_TRUE(canvas.showPrintDialog());
  EXPECT_TRUE(canvas.isPdfPrinter());
  EXPECT_EQ(canvas.printerName(), kPdfPrinterName);
  EXPECT_TRUE(canvas.binName().isEmpty());
  ASSERT_TRUE(canvas.runPrintJob().completed());
  EXPECT_EQ(canvas.writtenPdf(), chosen);
  EXPECT_EQ(pdfText(chosen).count("Sheet"), 3);
  EXPECT_EQ(ui.shown.size(), 1);  // the print dialog only

  // The dialog's file served that job; the next one asks.
  EXPECT_TRUE(canvas.runPrintJob().aborted());
  EXPECT_EQ(ui.shown.last().kind, "save");
}

TEST(PrintDialogTest, WithoutThePdfPrinterTheDialogOffersNoFile) {
  FakePrinters printers({"Queue A"}, "Queue A");
  ScriptedUi ui;
  PrinterCanvas canvas(printers, &ui);
  EXPECT_FALSE(canvas.showPrintDialog());
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "print");
  EXPECT_TRUE(ui.shown[0].text.isEmpty());
}

}  // namespace
}  // namespace platform
