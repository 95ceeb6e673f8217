// The printers service: the built-in PDF printer and the test double.
#include <gtest/gtest.h>

#include "platform/fake_printers.h"
#include "platform/qt_printers.h"

namespace platform {
namespace {

TEST(QtPrintersTest, PdfPrinterIsThereUnlessSwitchedOff) {
  // By default QtPrinters lists a "PDF file" printer and starts on the default printer. An unknown
  // name is refused and keeps the current choice.
  QtPrinters printers;
  EXPECT_TRUE(printers.printerNames().contains("PDF file"));
  EXPECT_TRUE(printers.hasPrinters());
  EXPECT_FALSE(printers.defaultPrinter().isEmpty());
  EXPECT_EQ(printers.currentPrinter(), printers.defaultPrinter());
  EXPECT_TRUE(printers.selectPrinter("PDF file"));
  EXPECT_EQ(printers.currentPrinter(), "PDF file");
  EXPECT_FALSE(printers.selectPrinter("no such queue"));
  EXPECT_EQ(printers.currentPrinter(), "PDF file");

  // Built with false, the PDF printer is neither listed, nor the default, nor selectable.
  QtPrinters withoutPdf(false);
  EXPECT_FALSE(withoutPdf.printerNames().contains("PDF file"));
  EXPECT_NE(withoutPdf.defaultPrinter(), "PDF file");
  EXPECT_FALSE(withoutPdf.selectPrinter("PDF file"));
}

TEST(FakePrintersTest, NamesDefaultAndNone) {
  // FakePrinters offers one printer, which is also current. none() has no printers, no current
  // name, and cannot select a default.
  FakePrinters one;
  EXPECT_EQ(one.printerNames(), QStringList{"Fake Printer"});
  EXPECT_EQ(one.currentPrinter(), "Fake Printer");
  FakePrinters none = FakePrinters::none();
  EXPECT_FALSE(none.hasPrinters());
  EXPECT_TRUE(none.currentPrinter().isEmpty());
  EXPECT_FALSE(none.selectDefaultPrinter());
}

}  // namespace
}  // namespace platform
