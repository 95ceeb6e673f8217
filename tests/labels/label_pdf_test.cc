// An Avery 5160 sheet printed to PDF through the label run and read back
// with poppler's pdftotext: every record's text starts within a hundredth
// of an inch of its cell's corner plus the object's offset, on its page.
#include <gtest/gtest.h>

#include "address_gen.h"
#include "labels/label_fixture.h"
#include "labels/label_print_job.h"
#include "labels/label_printer.h"
#include "labels/pdf_words.h"
#include "platform/qt_printers.h"

namespace labels {
namespace {

class LabelPdfTest : public LabelFileTest {};

TEST_F(LabelPdfTest, EveryRecordLandsInItsCellOnItsPage) {
  makeFile(0);
  const addrgen::Generator gen(7);
  ASSERT_TRUE(addrgen::fillTable(cursor.table(), gen, 60));
  // The city a quarter inch in and an eighth down from the label's corner.
  design->clear();
  auto city = std::make_unique<layout::TGPDLabel>();
  city->setDataFieldName("CITY");
  city->setDataFieldDescript("City");
  design->placeObject(std::move(city), {24, 12, 200, 20});
  saveLayout("BIN00001.L");

  // What the walk meets: the records without ISDEL, in record order.
  QStringList cities;
  ASSERT_TRUE(engine.query("NOT ISDEL"));
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    cities << cursor.text("CITY").split(' ', Qt::SkipEmptyParts).value(0);
  }
  ASSERT_TRUE(engine.query(""));
  ASSERT_GT(cities.size(), 30);  // more than one sheet
  ASSERT_FALSE(cities.contains(QString()));

  platform::QtPrinters printers;
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  const QString pdf = folder + "labels.pdf";
  printing::PrintServices services{&printers, &ui, folder + "QUILLP.ini", nullptr};
  LabelPrintHooks hooks;
  hooks.printerCanvas = [&]() -> std::unique_ptr<platform::PrintCanvas> {
    auto canvas = printing::makePrinterCanvas(services);
    canvas->setPdfFileName(pdf);
    return canvas;
  };
  hooks.runStatus = [this](platform::PrintCanvas& canvas, LabelRun& run, bool preview) {
    TLabelPrinter window(canvas, run, preview, ui, nullptr);
    window.runJob();
    return window.outcome();
  };
  LabelPrintJob job(*design, engine, ui, services, folder, hooks);
  LabelPrintRequest request;
  request.definition = newLabelDefinition();
  request.definition.binary = "BIN00001.L";
  request.scope = printing::RecordScope::AllRecords;
  bool presortValid = false;
  ASSERT_EQ(job.DoPrint(request, &presortValid), LabelJobEnd::Completed);
  EXPECT_TRUE(ui.shown.isEmpty());

  const std::vector<PdfWord> words = pdfWords(pdf);
  const int pages = (cities.size() + 29) / 30;
  EXPECT_EQ(words.empty() ? 0 : words.back().page, pages);
  for (int k = 0; k < cities.size(); ++k) {
    const QPointF at = cellOrigin(request.definition, k % 30) + QPointF(0.25, 0.125);
    const auto it = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
      return w.page == k / 30 + 1 && std::abs(w.box.left() - at.x()) <= 0.01 &&
             std::abs(w.box.top() - at.y()) <= 0.01;
    });
    ASSERT_NE(it, words.end()) << "record " << k << " " << cities[k].toStdString();
    EXPECT_EQ(it->text, cities[k]) << k;
  }
}

}  // namespace
}  // namespace labels
