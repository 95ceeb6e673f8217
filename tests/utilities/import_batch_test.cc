// The import command of quillpost-batch on a real address file: what it
// writes for the files that used to go wrong (stray quotes, characters
// beyond the code page, dates that are none, memos over several lines, a
// program instead of a text file) and what arrives in the file.
#include "utilities/import_batch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "platform/fake_printers.h"
#include "utilities/case_fixture.h"
#include "utilities/csv_format.h"

namespace utilities {
namespace {

// CaseFileTest supplies dir, cursor, files and engine. The address file holds four records before
// each import, so added() starts at record 5.
class ImportBatchTest : public CaseFileTest {
 protected:
  // Always writes in.csv, truncating it first. The bytes go in unchanged, and the file is closed
  // when f leaves scope, before the import reads it.
  QString writeFile(const QByteArray& bytes) {
    const QString path = QString::fromStdString(dir.file("in.csv"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  // Runs `import --file ADD0001.DBF --csv in.csv --map map` as the command
  // line does; the fixture's cursor lets go of the file meanwhile.
  int import(const QByteArray& bytes, const QString& map) {
    const QString file = QString::fromStdString(dir.file("ADD0001.DBF"));
    const QString csv = writeFile(bytes);
    cursor.close();
    // Cleared so each run's output is checked alone.
    text.clear();
    int code = -1;
    {
      printing::BatchArguments args;
      QString error;
      EXPECT_TRUE(
          printing::parseBatchArguments({"import", "--file", file, "--csv", csv, "--map", map},
                                        importCommandOptions(), &args, &error))
          << error.toStdString();
      printing::BatchSession session(args, out, home.path() + "/", QP_SHARE_DIR "/", printers);
      if (session.openAddressFile()) code = runImportCommand(session);
    }
    EXPECT_TRUE(files.openTableFile(file, cursor));
    return code;
  }
  // MEMO is read through memo() and every other field through text().
  QStringList added(const char* field) {
    QStringList values;
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      values << (QByteArray(field) == "MEMO" ? cursor.memo(field) : cursor.text(field));
    }
    return values;
  }

  QTemporaryDir home;
  QString text;
  QTextStream out{&text};
  platform::FakePrinters printers{{platform::kPdfPrinterName}, platform::kPdfPrinterName};
};

TEST_F(ImportBatchTest, ReportsWhatDidNotGoInAsItWas) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* map;
    const char* field;
    QStringList values;
    QString message;
  };
  const Case cases[] = {
      {"stray quotes at the start, in the middle and at the end",
       "Ann,Oslo\n\"Bo,Rome\nCy,\"Paris\nDi,\"Bern",
       "1=LNAME,2=CITY",
       "CITY",
       {"Oslo", "", "Paris", "Bern"},
       "Import complete. Imported 4 records.\n"
       "3 lines had a quote that was not closed; each was read as a line of its own."},
      {"a character beyond the basic plane",
       "A,emoji \xf0\x9f\x98\x80 here\nB,plain\nC,\xc5\x81\xc3\xb3\x64\xc5\xba\n",
       "1=LNAME,2=CITY",
       "CITY",
       {"emoji ? here", "plain",
        "?\xc3\xb3"
        "d?"},
       "Import complete. Imported 3 records.\n"
       "2 values held characters this address file cannot store; each such character was "
       "replaced by \"?\"."},
      {"a byte Windows-1252 leaves undefined",
       "A,a\x9d"
       "b\nB,caf\xe9\n",
       "1=LNAME,2=CITY",
       "CITY",
       {"a?b", "caf\xc3\xa9"},
       "Import complete. Imported 2 records.\n"
       "1 values held characters this address file cannot store; each such character was "
       "replaced by \"?\"."},
      {"dates that are none",
       "A,20010229\nB,20240131\nC,\n",
       "1=LNAME,2=DATE",
       "DATE",
       {"", "20240131", ""},
       "Import complete. Imported 3 records.\n"
       "1 values were not valid dates and were left empty."},
      {"memos over several lines",
       joinCsvLine({"A", "one\r\ntwo"}) + "\r\n" + joinCsvLine({"B", "x, \"y\"\r\n"}) + "\r\n",
       "1=LNAME,2=MEMO",
       "MEMO",
       {"one\r\ntwo", "x, \"y\"\r\n"},
       "Import complete. Imported 2 records."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The address file is rebuilt for every case, so the new records always start at 5.
    makeFile("ADD0001.DBF");
    EXPECT_EQ(import(c.bytes, c.map), 0) << text.toStdString();
    EXPECT_EQ(added(c.field), c.values);
    EXPECT_EQ(text.trimmed(), c.message);
  }
}

TEST_F(ImportBatchTest, AProgramIsNoTextFileAndLeavesTheAddressFileAsItWas) {
  // The length is given explicitly because the bytes contain NULs, which would end a C string
  // early.
  QByteArray program(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\n\x03\0>\0\x01\0\0\0",
      26);
  for (int i = 0; i < 40; ++i) program += QByteArray("\x01\x02\n\0\xff", 5);
  // Refusing the input must leave the four original records and a valid index.
  EXPECT_EQ(import(program, "1=LNAME"), 1);
  EXPECT_EQ(text.trimmed(), "This does not look like a text file");
  EXPECT_EQ(cursor.recordCount(), 4u);
  EXPECT_TRUE(data::checkValidIndex(engine));
}

}  // namespace
}  // namespace utilities
