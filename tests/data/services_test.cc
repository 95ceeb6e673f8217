// Shared services: tag identifiers, stored dates, text helpers, the program
// folder and the printer check.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/clock.h"
#include "data/printer_ready.h"
#include "data/program_folder.h"
#include "data/stored_date.h"
#include "data/tag_id.h"
#include "data/text_helpers.h"
#include "platform/fake_printers.h"
#include "platform/scripted_ui.h"

namespace data {
namespace {

// newTagId() without a time uses Clock::now, which setNowForTests pins, and an invalid QDateTime
// unpins it. base36 gives "" for 0, "Z" for 35 and "10" for 36.
TEST(TagIdTest, TheDocumentedExample) {
  EXPECT_EQ(newTagId(QDateTime(QDate(1997, 3, 15), QTime(10, 20, 30))), "257LQA6");
  Clock::setNowForTests(QDateTime(QDate(1997, 3, 15), QTime(10, 20, 30)));
  EXPECT_EQ(newTagId(), "257LQA6");
  Clock::setNowForTests(QDateTime());
  EXPECT_EQ(base36(0), "");
  EXPECT_EQ(base36(35), "Z");
  EXPECT_EQ(base36(36), "10");
}

// The first and last second of each year from 1996 to 2031 are checked. The first second of 2031
// already needs all eight characters.
TEST(TagIdTest, NeverLongerThanEightCharactersBefore2031) {
  for (int year = 1996; year <= 2031; ++year) {
    const QString latest = newTagId(QDateTime(QDate(year, 12, 31), QTime(23, 59, 59)));
    const QString earliest = newTagId(QDateTime(QDate(year, 1, 1), QTime(0, 0, 0)));
    EXPECT_LE(latest.size(), 8) << year;
    EXPECT_LE(earliest.size(), 8) << year;
  }
  EXPECT_EQ(newTagId(QDateTime(QDate(2031, 1, 1), QTime(0, 0, 0))).size(), 8);
}

// Pins the short date format to day/month/four-digit year so display strings are predictable.
// TearDown clears it with an empty string.
class StoredDateTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::setShortDateFormatForTests("dd/MM/yyyy"); }
  void TearDown() override { Clock::setShortDateFormatForTests(QString()); }
};

// Stored dates are eight digits as year, month, day, and a trailing blank is allowed. 31 February,
// seven digits, words and blanks all give "". 2000 is a leap year and 1900 is not, so 19000229 is
// refused.
TEST_F(StoredDateTest, StoredToDisplay) {
  EXPECT_EQ(storedDateToDisplay("19970315"), "15/03/1997");
  EXPECT_EQ(storedDateToDisplay("19970315 "), "15/03/1997");
  EXPECT_EQ(storedDateToDisplay("19970231"), "");
  EXPECT_EQ(storedDateToDisplay("1997031"), "");
  EXPECT_EQ(storedDateToDisplay("hello"), "");
  EXPECT_EQ(storedDateToDisplay(""), "");
  EXPECT_EQ(storedDateToDisplay("        "), "");
  bool ok = false;
  EXPECT_EQ(storedDateToDate("20000229", &ok), QDate(2000, 2, 29));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(storedDateValid("19000229"));
  EXPECT_FALSE(storedDateValid("1997-3-15"));
}

// Both the stored form and the display form are accepted. Text that is not a date, or an
// impossible day, gives "".
TEST_F(StoredDateTest, DisplayToStored) {
  EXPECT_EQ(dateToStored(""), "");
  EXPECT_EQ(dateToStored("19970315"), "19970315");
  EXPECT_EQ(dateToStored("15/03/1997"), "19970315");
  EXPECT_EQ(dateToStored("31/02/1997"), "");
  EXPECT_EQ(dateToStored("no date"), "");
}

// A lone "yy" is widened to "yyyy" and an existing "yyyy" is left alone. Quoted text such as 'yy'
// is not touched.
TEST(ClockTest, ShortDateFormatGetsAFourDigitYear) {
  EXPECT_EQ(withFourDigitYear("d/M/yy"), "d/M/yyyy");
  EXPECT_EQ(withFourDigitYear("dd.MM.yyyy"), "dd.MM.yyyy");
  EXPECT_EQ(withFourDigitYear("yy-MM-dd 'yy'"), "yyyy-MM-dd 'yy'");
  EXPECT_TRUE(Clock::shortDateFormat().contains("yyyy"));
  const QDateTime pinned(QDate(2024, 2, 29), QTime(12, 0));
  Clock::setNowForTests(pinned);
  EXPECT_EQ(Clock::now(), pinned);
  EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
  Clock::setNowForTests(QDateTime());
  EXPECT_NE(Clock::now(), pinned);
}

// The trim helpers drop spaces only, so tabs survive on either side. printerDeviceName cuts at "
// on " in any case, while the "on" inside "Tonic" has no space before it and is kept.
TEST(TextHelpersTest, TrimsBlanksOnlyAndPrinterDeviceName) {
  EXPECT_EQ(trimLeft("  a \t "), "a \t ");
  EXPECT_EQ(trimRight(" \ta  "), " \ta");
  EXPECT_EQ(trimBoth("  a b  "), "a b");
  EXPECT_EQ(trimBoth("   "), "");
  EXPECT_EQ(printerDeviceName("HP LaserJet on LPT1:"), "HP LaserJet");
  EXPECT_EQ(printerDeviceName("Office ON ne01:"), "Office");
  EXPECT_EQ(printerDeviceName("Canon_MG3600"), "Canon_MG3600");
  EXPECT_EQ(printerDeviceName("Tonic printer"), "Tonic printer");
}

// Unsets the two folder variables when a test ends, passed or not.
struct FolderEnvGuard {
  ~FolderEnvGuard() {
    qunsetenv("QUILLPOST_HOME");
    qunsetenv("QUILLPOST_SHARE");
  }
};

// QUILLPOST_HOME sets the program folder, which gets a trailing slash and is created if missing.
// The other paths are built under it.
TEST(ProgramFolderTest, HomeFromTheEnvironmentAndFilesFoundWithoutCase) {
  FolderEnvGuard guard;
  QTemporaryDir home;
  const QString folder = home.path() + "/qp home";
  qputenv("QUILLPOST_HOME", folder.toUtf8());
  EXPECT_EQ(programFolder(), folder + "/");
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_EQ(settingsFilePath(), folder + "/QUILLP.ini");
  EXPECT_EQ(dataFolder(), folder + "/DATA/");
  EXPECT_EQ(mainDictionaryPath(), folder + "/quillp.dct");
  EXPECT_EQ(userDictionaryPath(), folder + "/quillpu.dct");

  QDir(folder).mkpath("SysData");
  QFile(folder + "/SysData/label.dbf").open(QIODevice::WriteOnly);
  QFile(folder + "/quillp.INI").open(QIODevice::WriteOnly);
  EXPECT_EQ(sysdataFolder(), folder + "/SysData/");
  // findFileNoCase matches each path part without regard to case and returns the spelling on disk.
  // A part that does not exist keeps the asked name, as with REPORT.DBF and DATA/ADD0001.DBF.
  EXPECT_EQ(findFileNoCase(sysdataFolder(), "LABEL.DBF"), folder + "/SysData/label.dbf");
  EXPECT_EQ(findFileNoCase(folder, "sysdata/LABEL.DBF"), folder + "/SysData/label.dbf");
  EXPECT_EQ(findFileNoCase(folder, "sysdata/REPORT.DBF"), folder + "/SysData/REPORT.DBF");
  EXPECT_EQ(findFileNoCase(folder, "DATA/ADD0001.DBF"), folder + "/DATA/ADD0001.DBF");
  // Once quillp.INI exists, the settings path resolves to it instead of the QUILLP.ini spelling.
  EXPECT_EQ(settingsFilePath(), folder + "/quillp.INI");
  qunsetenv("QUILLPOST_HOME");

  qputenv("QUILLPOST_SHARE", "/opt/qp/share");
  EXPECT_EQ(shareFolder(), "/opt/qp/share/");
  qunsetenv("QUILLPOST_SHARE");
  // Without QUILLPOST_SHARE, the share folder falls back to a path ending in share/quillpost/.
  EXPECT_TRUE(shareFolder().endsWith("share/quillpost/"));
}

// With no printers installed, exactly one info message is shown and false is returned.
TEST(PrinterReadyTest, NoPrintersAtAll) {
  platform::FakePrinters printers = platform::FakePrinters::none();
  platform::ScriptedUi ui;
  EXPECT_FALSE(printerReady(printers, ui));
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "info");
  EXPECT_EQ(ui.shown[0].text,
            "There are no installed printers.\r\nUnable to perform printer related operations");
}

TEST(PrinterReadyTest, NoDefaultPrinter) {
  platform::FakePrinters printers({"Office"}, QString());
  platform::ScriptedUi ui;
  EXPECT_FALSE(printerReady(printers, ui));
  EXPECT_EQ(ui.infoTexts(), QStringList{"There is no default printer selected.\r\n"
                                        "Unable to perform printer related operations"});
}

// With a default printer but none current, the default is selected once, nothing is shown and true
// is returned.
TEST(PrinterReadyTest, SelectsTheDefaultAgainWhenNoneIsCurrent) {
  platform::FakePrinters printers({"Office", "PDF file"}, "Office");
  printers.current.clear();
  platform::ScriptedUi ui;
  EXPECT_TRUE(printerReady(printers, ui));
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_EQ(printers.current, "Office");
  EXPECT_EQ(printers.selected, QStringList{"Office"});
}

}  // namespace
}  // namespace data
