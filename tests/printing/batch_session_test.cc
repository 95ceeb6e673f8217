// What every batch command shares: its command line, the Ui that answers
// without a person, a new program folder set up with the shipped tables, the
// index check of the address file and the choice of printer or PDF file.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "data/address_file.h"
#include "data/program_folder.h"
#include "platform/fake_printers.h"
#include "platform/scripted_ui.h"
#include "printing/batch_session.h"

namespace printing {
namespace {

// The labels command takes three options that carry a value and one bare flag; parseBatchArguments
// checks each argument after the command against these, which is why "--letter" and "stray" are
// refused below.
const BatchCommandOptions kLabels{{"design", "template", "start-cell"}, {"presort"}};

TEST(BatchArgumentsTest, ReadsTheSharedAndTheCommandsOptions) {
  BatchArguments a;
  QString error;
  // Shared options (--file, --filter, --pdf, --yes) and the command's own (--design, --presort)
  // mix freely after the command word; --filter sets records to kFilter and keeps the expression
  // exactly as typed, quotes included.
  ASSERT_TRUE(parseBatchArguments({"labels", "--file", "A.DBF", "--filter", "STATE=\"NY\"",
                                   "--design", "Club", "--presort", "--pdf", "out.pdf", "--yes"},
                                  kLabels, &a, &error))
      << error.toStdString();
  EXPECT_EQ(a.command, "labels");
  EXPECT_EQ(a.addressFile, "A.DBF");
  EXPECT_EQ(a.records, BatchRecords::kFilter);
  EXPECT_EQ(a.filter, "STATE=\"NY\"");
  EXPECT_EQ(a.options.value("design"), "Club");
  EXPECT_TRUE(a.flags.contains("presort"));
  EXPECT_EQ(a.pdf, "out.pdf");
  EXPECT_TRUE(a.yes);
  EXPECT_FALSE(a.rebuildIndex);

  // The same BatchArguments is parsed into again, so each parse must set records afresh:
  // "--current 12" gives kCurrent with currentRecord 12.
  ASSERT_TRUE(parseBatchArguments({"labels", "--current", "12"}, kLabels, &a, &error));
  EXPECT_EQ(a.records, BatchRecords::kCurrent);
  EXPECT_EQ(a.currentRecord, 12);

  const struct {
    QStringList args;
    const char* error;
  } refused[] = {
      {{}, "No command was given."},
      {{"--file", "A.DBF"}, "No command was given."},
      {{"labels", "--file"}, "--file needs a value."},
      {{"labels", "--current", "x"}, "--current needs a record number from 1 up, not \"x\"."},
      {{"labels", "--current", "0"}, "--current needs a record number from 1 up, not \"0\"."},
      {{"labels", "--all", "--filter", "X"}, "Give only one of --all, --filter and --current."},
      {{"labels", "--letter", "X"}, "Unknown option \"--letter\" for labels."},
      {{"labels", "stray"}, "Unknown option \"stray\" for labels."},
  };
  // Each refusal returns false and leaves the whole message in error, compared exactly. An empty
  // list or one opening with an option has no command, "0" and "x" both fail as record numbers,
  // and two record choices together are refused.
  for (const auto& r : refused) {
    EXPECT_FALSE(parseBatchArguments(r.args, kLabels, &a, &error)) << r.error;
    EXPECT_EQ(error.toStdString(), r.error);
  }
}

TEST(BatchUiTest, WritesWhatWouldBeShownAndAnswersNoUnlessTold) {
  QString text;
  QTextStream out(&text);
  // A BatchUi built with false answers every question No and counts each refusal. inputText leaves
  // the caller's text untouched, saveFileName gives an empty name, and each question is written
  // out with its title and answer.
  platform::BatchUi no(out, false);
  no.infoBox("Line one\r\nLine two");
  EXPECT_FALSE(no.yesNoBox("Would you like to try printing anyways?", "Confirm"));
  EXPECT_EQ(no.refusals(), 1);
  QString typed = "kept";
  EXPECT_FALSE(no.inputText("Name", "Enter a name", &typed));
  EXPECT_EQ(typed, "kept");
  EXPECT_TRUE(no.saveFileName("Save", "/tmp", "*").isEmpty());
  // The "\r\n" passed to infoBox comes out as a plain "\n".
  EXPECT_TRUE(text.contains("Line one\nLine two"));
  EXPECT_TRUE(text.contains("Confirm: Would you like to try printing anyways? No"));

  platform::BatchUi yes(out, true);
  // Built with true, noYesBox is answered yes as well, so refusals stays at 0.
  EXPECT_TRUE(yes.noYesBox("Go on?", "Confirm"));
  EXPECT_EQ(yes.refusals(), 0);

  // The print dialog picks the named printer and keeps the paper set up.
  QPrinter printer;
  printer.setPageSize(QPageSize(QPageSize::A4));
  platform::PrintChoice choice;
  // With no print choice set, printDialog returns false. Once setPrintChoice names the PDF printer
  // and a file, it returns true, reports that file and keeps the A4 page size already on the
  // printer.
  EXPECT_FALSE(yes.printDialog(printer, true, &choice));
  yes.setPrintChoice({"PDF file", "/tmp/x.pdf"});
  ASSERT_TRUE(yes.printDialog(printer, true, &choice));
  EXPECT_EQ(choice.pdfFile, "/tmp/x.pdf");
  EXPECT_EQ(choice.pageSize.id(), QPageSize::A4);
}

class BatchSessionTest : public ::testing::Test {
 protected:
  // Parses args into the fixture's arguments and builds a session that writes to text, with the
  // temporary home as program folder and the shared folder as the source of shipped tables. Every
  // session here shares text and printers, so messages pile up across calls unless text is
  // cleared.
  BatchSession session(const QStringList& args) {
    QString error;
    EXPECT_TRUE(parseBatchArguments(args, kLabels, &arguments, &error)) << error.toStdString();
    return BatchSession(arguments, out, home.path() + "/", QP_SHARE_DIR "/", printers);
  }

  QTemporaryDir home;
  QString text;
  QTextStream out{&text};
  // Two printers, Laser current at the start, so a successful selectOutput shows up as a change of
  // current printer.
  platform::FakePrinters printers{{"Laser", platform::kPdfPrinterName}, "Laser"};
  BatchArguments arguments;
};

TEST_F(BatchSessionTest, SetsUpANewFolderAndOpensItsSample) {
  BatchSession s = session({"labels", "--file", "SAMPLE.DBF", "--pdf", "out.pdf"});
  // setUpProgramFolder fills the empty home with the shipped tables; openAddressFile then finds a
  // bare file name in DATA.
  ASSERT_TRUE(s.setUpProgramFolder()) << text.toStdString();
  EXPECT_TRUE(QFile::exists(data::findFileNoCase(s.sysdataFolder(), "LBLTPL.DBF")));
  ASSERT_TRUE(s.openAddressFile()) << text.toStdString();  // found in DATA
  EXPECT_GT(s.cursor().recordCount(), 0u);
  ASSERT_TRUE(s.selectOutput());
  EXPECT_EQ(printers.currentPrinter(), platform::kPdfPrinterName);
}

TEST_F(BatchSessionTest, RefusesAFileWithoutATrustedIndexUnlessToldToRebuild) {
  {
    // A first session only sets up the folder, so the sample file and its index exist before the
    // index is removed.
    BatchSession s = session({"labels", "--file", "SAMPLE.DBF"});
    ASSERT_TRUE(s.setUpProgramFolder());
  }
  const QString dbf = data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF");
  const QString cdx = data::findFileNoCase(home.path(), "DATA/SAMPLE.CDX");
  ASSERT_TRUE(QFile::remove(cdx));
  {
    BatchSession s = session({"labels", "--file", dbf});
    // Without --rebuild-index a missing index is refused: the cursor stays closed and no index
    // file is written.
    EXPECT_FALSE(s.openAddressFile());
    EXPECT_TRUE(text.contains("is missing or invalid. Give --rebuild-index to rebuild it."))
        << text.toStdString();
    EXPECT_FALSE(s.cursor().isOpen());
    EXPECT_FALSE(QFile::exists(cdx));
  }
  BatchSession s = session({"labels", "--file", dbf, "--rebuild-index"});
  ASSERT_TRUE(s.openAddressFile()) << text.toStdString();
  EXPECT_TRUE(QFile::exists(cdx));
  EXPECT_FALSE(session({"labels", "--file", "NOSUCH.DBF"}).openAddressFile());
  EXPECT_TRUE(text.contains("does not exist"));
}

TEST_F(BatchSessionTest, EveryChoiceLeavesDeletedRecordsOutAndAnEmptyOneIsRefused) {
  {
    BatchSession s = session({"labels", "--file", "SAMPLE.DBF"});
    ASSERT_TRUE(s.setUpProgramFolder());
  }
  // Record 2 carries ISDEL alone, record 3 the deletion mark as well.
  uint32_t records = 0;
  {
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    bool valid = false;
    ASSERT_TRUE(data::AddressFiles(ui).openQpwFile(
        data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF"), cursor, engine, &valid));
    records = cursor.recordCount();
    ASSERT_GT(records, 3u);
    cursor.goTo(2);
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(cursor.setLogical("ISDEL", true));
    ASSERT_TRUE(cursor.post());
    cursor.goTo(3);
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(cursor.deleteRecord());
    ASSERT_TRUE(cursor.setLogical("ISDEL", true));
    ASSERT_TRUE(cursor.post());
  }
  // With N records and records 2 and 3 both deleted, every choice skips them. All gives N-2;
  // "RECNO() <= 4" keeps 1 and 4, so 2; a filter or --current that reaches only a deleted record
  // is refused. N+1 is past the end and a broken filter is refused.
  const struct {
    QStringList choice;
    bool chosen;
    RecordScope scope;
    uint32_t count;   // records in the view
    uint32_t first;   // where the cursor stands
    QString message;  // the last line written
  } cases[] = {
      {{}, true, RecordScope::AllRecords, records - 2, 1, ""},
      {{"--all"}, true, RecordScope::AllRecords, records - 2, 1, ""},
      {{"--filter", "RECNO() <= 4"}, true, RecordScope::MatchingFilter, 2, 1, ""},
      {{"--filter", "RECNO() = 2"}, false, {}, 0, 0, "No records to print"},
      {{"--current", "4"}, true, RecordScope::CurrentRecord, 1, 4, ""},
      {{"--current", "2"}, false, {}, 0, 0, "No records to print"},
      {{"--current", "3"}, false, {}, 0, 0, "No records to print"},
      {{"--current", QString::number(records + 1)},
       false,
       {},
       0,
       0,
       QString("The address file has no record %1.").arg(records + 1)},
      {{"--filter", "LNAME ="},
       false,
       {},
       0,
       0,
       "The filter \"LNAME =\" is not a valid expression"},
  };
  for (const auto& c : cases) {
    const std::string what = c.choice.join(' ').toStdString();
    // text is cleared for each case so lines hold only this choice's output: nothing when a choice
    // is made, a message as the last line when refused.
    text.clear();
    BatchSession s = session(QStringList{"labels", "--file", "SAMPLE.DBF"} + c.choice);
    ASSERT_TRUE(s.openAddressFile()) << text.toStdString();
    RecordScope scope = RecordScope::AllRecords;
    EXPECT_EQ(s.chooseRecords(&scope), c.chosen) << what;
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    if (c.chosen) {
      EXPECT_EQ(scope, c.scope) << what;
      EXPECT_EQ(s.engine().queryRecCount(), c.count) << what;
      EXPECT_EQ(s.cursor().recNo(), c.first) << what;
      // Checks the record the cursor stands on, the first one in the view.
      EXPECT_FALSE(s.engine().evalLogical("ISDEL")) << what;
      EXPECT_TRUE(lines.isEmpty()) << what << ": " << text.toStdString();
    } else {
      ASSERT_FALSE(lines.isEmpty()) << what;
      EXPECT_TRUE(lines.last().startsWith(c.message)) << what << ": " << text.toStdString();
    }
  }
}

TEST_F(BatchSessionTest, OutputIsOnePrinterOrOnePdf) {
  // Output needs exactly one of --printer and --pdf: neither or both fail, an unknown printer
  // fails with its message, and a known one becomes current.
  EXPECT_FALSE(session({"labels"}).selectOutput());
  EXPECT_FALSE(session({"labels", "--pdf", "a.pdf", "--printer", "Laser"}).selectOutput());
  EXPECT_FALSE(session({"labels", "--printer", "Nowhere"}).selectOutput());
  EXPECT_TRUE(text.contains("The printer \"Nowhere\" is not available."));
  EXPECT_TRUE(session({"labels", "--printer", "Laser"}).selectOutput());
  EXPECT_EQ(printers.currentPrinter(), "Laser");
}

}  // namespace
}  // namespace printing
