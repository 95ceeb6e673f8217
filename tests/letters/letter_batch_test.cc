// quillpost-batch letters as a script runs it: the real program in a new
// program folder (set up with the sample file), a stored letter merged with
// every live record into a PDF, in the markers' fonts; a letter another tool
// stored with 8-bit text; and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/program_folder.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "letters/letter_rtf.h"
#include "letters/letter_store.h"
#include "platform/scripted_ui.h"

namespace letters {
namespace {

// Holds the batch tool's exit code, or -1 if it did not exit normally, together with everything it
// wrote to standard error.
struct BatchRun {
  int exitCode;
  QString messages;
};

// Runs a helper such as pdfinfo with the inherited environment and returns its standard output. A
// run longer than 60 seconds fails the test, but whatever was read is still returned.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets its own temporary program folder. SetUp lets the tool create that folder, then
// stores a letter named Greeting whose marker is in bold sans and whose other text is in serif.
class LetterBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // The first run sets the program folder up (it has no letter yet).
    ASSERT_EQ(letters({"--all"}).exitCode, 1);
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    data::SystemTables tables(home.path() + "/sysdata/", ui);
    ASSERT_TRUE(tables.openLetterTable(cursor, engine));
    // The letter is built as a rich document so that the stored RTF carries two fonts. The font
    // checks in the first test depend on this split.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({"Liberation Serif"});
    plain.setFontPointSize(11);
    QTextCharFormat bold = plain;
    bold.setFontFamilies({"Liberation Sans"});
    bold.setFontWeight(QFont::Bold);
    c.insertText("Dear ", plain);
    c.insertText("[Last]", bold);
    c.insertText(", hello.", plain);
    // The name Greeting matches the default letter argument of letters() below.
    ASSERT_TRUE(LetterStore(cursor, ui).store(true, "Greeting", letterRtf(doc, {})));
  }
  // Runs the real batch tool with QUILLPOST_HOME and the working directory both set to this test's
  // folder, so the tool reads and writes there.
  BatchRun batch(QStringList args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLPOST_HOME", home.path());
    env.insert("QUILLPOST_SHARE", QP_SHARE_DIR);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(QP_BATCH_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    // A run that does not end normally reports -1, so it can never pass for the exit code 0 or 1
    // that the tests check.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
  }
  // Every run names the sample address file and writes the same out.pdf, and extra flags are
  // appended after these.
  BatchRun letters(const QStringList& extra, const QString& letter = "Greeting") {
    return batch(QStringList{"letters", "--file", "SAMPLE.DBF", "--letter", letter, "--pdf", pdf} +
                 extra);
  }
  // Opens the sample file directly and lists, in file order, the last names of records whose ISDEL
  // field is false. The tests compare this list with the printed pages.
  QStringList liveLastNames() {
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    platform::ScriptedUi ui;
    EXPECT_TRUE(data::AddressFiles(ui).openTableFile(
        data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF"), cursor, false));
    QStringList names;
    for (cursor.first(); !cursor.eof(); cursor.next()) {
      if (!cursor.logical("ISDEL")) names << cursor.text("LNAME");
    }
    return names;
  }

  QTemporaryDir home;
  // This member is initialised after home because members are built in declaration order; placing
  // it above home would use an unconstructed QTemporaryDir.
  QString pdf = home.filePath("out.pdf");
};

TEST_F(LetterBatchTest, EveryLiveRecordGetsItsCopiesInTheMarkersFont) {
  // With two copies of each letter, the page count must be twice the number of live records; for
  // example, 5 live names give 10 pages.
  const BatchRun r = letters({"--all", "--copies", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.messages.toStdString();
  EXPECT_TRUE(r.messages.contains("Letter Print Completed!"));
  const QStringList names = liveLastNames();
  ASSERT_GT(names.size(), 1);
  const QString info = run("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(names.size() * 2))))
      << info.toStdString();
  // Pages 1 and 2 are the two copies for the first name and page 3 starts the second, since (page
  // - 1) / 2 gives 0, 0 and 1.
  for (int page : {1, 2, 3}) {
    const QString text =
        run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    EXPECT_EQ(text.simplified(), "Dear " + names[(page - 1) / 2] + ", hello.");
  }
  // pdffonts lists the fonts in the PDF, and both the bold sans of the marker and the serif of the
  // body must appear.
  const QString fonts = run("pdffonts", {pdf});
  EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains("LiberationSerif")) << fonts.toStdString();
}

TEST_F(LetterBatchTest, EightBitTextStoredByAnotherToolPrintsAsItsCodePageSays) {
  {
    // Written as other tools write it: the RTF's text as raw Windows-1252
    // bytes (the table's code page), not as \\' escapes.
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    data::SystemTables tables(home.path() + "/sysdata/", ui);
    ASSERT_TRUE(tables.openLetterTable(cursor, engine));
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("DESCRIPT", "Quoted"));
    // The printed page must show these same quotes, dash and euro sign. The marker between them is
    // matched by \S+ because the first record's last name is not fixed by the test.
    ASSERT_TRUE(cursor.setMemo(
        "RTF",
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\r\n"
        "\\f0\\fs22 \u201cDear\u201d [Last] \u2013 \u20ac5\\par}\r\n"));
    ASSERT_TRUE(cursor.post());
  }
  // Prints only record 1, with the letter named Quoted.
  const BatchRun r = letters({"--current", "1"}, "Quoted");
  ASSERT_EQ(r.exitCode, 0) << r.messages.toStdString();
  const QString text = run("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
  EXPECT_TRUE(
      text.simplified().contains(QRegularExpression("^\u201cDear\u201d \\S+ \u2013 \u20ac5$")))
      << text.toStdString();
}

// Each row changes one argument or letter from a run that otherwise succeeds. The tool must exit
// with 1 and print a message naming that one cause.
TEST_F(LetterBatchTest, RefusalsSayWhy) {
  struct Case {
    QStringList args;
    QString letter;
    QString message;
  } cases[] = {
      {{"--all"}, "Nope", "No letter is called \"Nope\"."},
      {{"--all", "--copies", "0"}, "Greeting", "--copies must lie between 1 and 999."},
      {{"--current", "99999"}, "Greeting", "The address file has no record 99999."},
      {{"--filter", "LNAME ="}, "Greeting", "The filter \"LNAME =\" is not a valid expression"},
  };
  for (const Case& c : cases) {
    const BatchRun r = letters(c.args, c.letter);
    EXPECT_EQ(r.exitCode, 1) << c.message.toStdString();
    EXPECT_TRUE(r.messages.contains(c.message)) << r.messages.toStdString();
  }
}

TEST_F(LetterBatchTest, DeletedRecordsAreNeverChosenAndNothingToPrintWritesNoFile) {
  // Record 2 carries ISDEL alone (as an older file may), record 3 is deleted
  // as the program deletes: the mark and ISDEL.
  QString first;
  {
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    bool valid = false;
    ASSERT_TRUE(data::AddressFiles(ui).openQpwFile(
        data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF"), cursor, engine, &valid));
    ASSERT_TRUE(valid);
    // Record 1 is left live, and its last name is kept for the final check.
    cursor.goTo(1);
    first = cursor.text("LNAME");
    cursor.goTo(2);
    ASSERT_TRUE(cursor.edit());
    ASSERT_TRUE(cursor.setLogical("ISDEL", true));
    ASSERT_TRUE(cursor.post());
    cursor.goTo(3);
    ASSERT_TRUE(cursor.edit());
    // deleteRecord sets the file's deletion mark, and ISDEL is then set in the same edit before
    // post.
    ASSERT_TRUE(cursor.deleteRecord());
    ASSERT_TRUE(cursor.setLogical("ISDEL", true));
    ASSERT_TRUE(cursor.post());
  }
  // Each of these selects only deleted records or no record at all, so the tool must refuse and
  // write no PDF.
  const QStringList empty[] = {
      {"--current", "2"},
      {"--current", "3"},
      {"--filter", "RECNO() = 2 .OR. RECNO() = 3"},
      {"--filter", "LNAME = \"Nobody Here\""},
  };
  for (const QStringList& args : empty) {
    const BatchRun r = letters(args);
    EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(r.messages.contains("No records to print"))
        << args.join(' ').toStdString() << ": " << r.messages.toStdString();
    EXPECT_FALSE(r.messages.contains("Letter Print Completed!")) << args.join(' ').toStdString();
    // No run in this test has printed yet, so a missing file shows that each refused run created
    // nothing.
    EXPECT_FALSE(QFile::exists(pdf)) << args.join(' ').toStdString();
  }

  // Of records 1 to 3, the deleted 2 and 3 are skipped, leaving a single page for the first name.
  const BatchRun r = letters({"--filter", "RECNO() <= 3"});
  ASSERT_EQ(r.exitCode, 0) << r.messages.toStdString();
  const QString info = run("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  EXPECT_EQ(run("pdftotext", {pdf, "-"}).simplified(), "Dear " + first + ", hello.");
}

}  // namespace
}  // namespace letters
