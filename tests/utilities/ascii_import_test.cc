// The text-file import without its windows: sampling, the destinations,
// the header-line guess, the run over a real address file (values as the
// file holds them, short and long lines, cut and unstorable values, date
// and memo), the four endings and the rebuild, files in UTF-8 and
// Windows-1252 and files written by Python's csv module.
#include "utilities/ascii_import.h"

#include <QFile>

#include "utilities/case_fixture.h"

namespace utilities {
namespace {

class AsciiImportTest : public CaseFileTest {
 protected:
  QString writeFile(const QByteArray& bytes, const char* name = "in.csv") {
    const QString path = QString::fromStdString(dir.file(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The values of a field in the records the import added.
  QStringList added(const char* field) {
    QStringList out;
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      out << (QString(field) == "MEMO" ? cursor.memo(field) : cursor.text(field));
    }
    return out;
  }
  AsciiImport::Outcome importFile(const QByteArray& bytes, const QStringList& pairs) {
    AsciiImport run(engine, ui);
    EXPECT_TRUE(run.sample(writeFile(bytes)));
    run.setPairs(pairs);
    const AsciiImport::Outcome out = run.run();
    EXPECT_TRUE(run.rebuildIndexes());
    return out;
  }
};

TEST_F(AsciiImportTest, SamplesUpToTenLinesAndRefusesAOneLineFile) {
  AsciiImport run(engine, ui);
  EXPECT_FALSE(run.sample(writeFile("a,b,c\n")));
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to import from this file"});
  EXPECT_FALSE(run.sampled());
  EXPECT_FALSE(run.sample(writeFile("")));

  QByteArray many;
  for (int i = 0; i < 15; ++i)
    many += "x" + QByteArray::number(i) + ",\"q, " + QByteArray(i, 'y') + "\"\n";
  ui.clear();
  ASSERT_TRUE(run.sample(writeFile(many)));
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_EQ(run.fieldCount(), 2);
  EXPECT_EQ(run.fieldNames(), (QStringList{"Field 1", "Field 2"}));
  EXPECT_EQ(run.sampleRows().size(), 10);
  EXPECT_EQ(run.sampleRows()[3], (QStringList{"x3", "q, yyy"}));
  EXPECT_EQ(run.longest(), (QList<int>{2, 12}));
  EXPECT_EQ(run.pairCount(), 0);
}

TEST_F(AsciiImportTest, OffersTheTextFieldsWithDateAndMemo) {
  QStringList labels;
  for (const PairingDestination& d : importDestinations(cursor)) labels << d.label;
  EXPECT_EQ(labels.first(), "Last Name");
  EXPECT_TRUE(labels.contains("Email"));
  EXPECT_TRUE(labels.contains("Actual Date"));
  EXPECT_TRUE(labels.contains("MEMO"));
  EXPECT_FALSE(labels.contains("Deleted"));
  EXPECT_FALSE(labels.contains("TAG"));
  EXPECT_FALSE(labels.contains("Date"));  // calculated
  EXPECT_EQ(fieldByDisplayLabel(cursor, "last NAME"), "LNAME");
  EXPECT_EQ(fieldByDisplayLabel(cursor, "Nowhere"), "");
}

TEST_F(AsciiImportTest, ImportsEveryLineValueForValue) {
  // Field 1 to Last Name, Field 2 to City, Field 3 to First Name.
  const QStringList pairs = {"Last Name", "City", "First Name"};
  const QByteArray file =
      "Smith,\"Springfield, IL\",Ann\n"         // a quoted comma
      "\"5\"\" disk\",\"x\",Bo\n"               // doubled quotes: two values
      "Short\n"                                 // missing fields stay empty
      "Long,Town,Cy,extra,more\n"               // fields past the first line's are left
      "\"\",,\"\"\n"                            // empty values
      "\"say \"\"hi\"\"\",5\" wide,\"a\"b\r\n"  // unquoted quotes stay
      "Last,\"no end";                          // no line end, quote left open
  const AsciiImport::Outcome out = importFile(file, pairs);
  EXPECT_EQ(out.end, AsciiImport::End::kComplete);
  EXPECT_EQ(out.imported, 7);
  EXPECT_EQ(out.cut, 0);
  EXPECT_EQ(added("LNAME"),
            (QStringList{"Smith", "5\" disk", "Short", "Long", "", "say \"hi\"", "Last"}));
  EXPECT_EQ(added("CITY"),
            (QStringList{"Springfield, IL", "x", "", "Town", "", "5\" wide", "no end"}));
  EXPECT_EQ(added("FNAME"), (QStringList{"Ann", "Bo", "", "Cy", "", "ab", ""}));
  EXPECT_TRUE(data::checkValidIndex(engine));
  EXPECT_EQ(AsciiImport::message(out), "Import complete. Imported 7 records.");
}

TEST_F(AsciiImportTest, ReadsWholeLongLinesAndCountsTheCutValues) {
  // The second value alone is longer than the old 2048-character line.
  const QByteArray longValue(3000, 'w');
  const QByteArray file = "a," + longValue + ",Paris\nb,short,Rome\n";
  const AsciiImport::Outcome out = importFile(file, {"Last Name", "Address 1", "City"});
  EXPECT_EQ(out.end, AsciiImport::End::kComplete);
  EXPECT_EQ(out.imported, 2);
  EXPECT_EQ(out.cut, 1);
  EXPECT_EQ(added("STREET"), (QStringList{QString(40, 'w'), "short"}));
  EXPECT_EQ(added("CITY"), (QStringList{"Paris", "Rome"}));
  EXPECT_EQ(AsciiImport::message(out),
            "Import complete. Imported 2 records.\n"
            "1 values were longer than their field and were cut.");
}

TEST_F(AsciiImportTest, ReadsUtf8AndWindows1252AndMarksWhatTheFileCannotHold) {
  struct Case {
    QByteArray bytes;
    QStringList names;
    int unstorable;
  };
  const Case cases[] = {
      {"M\xc3\xbcller,x\n\xc3\x89lise,y\n", {"M\xc3\xbcller", "\xc3\x89lise"}, 0},
      {"\xef\xbb\xbfM\xc3\xbcller,x\nBo,y\n", {"M\xc3\xbcller", "Bo"}, 0},
      {"M\xfcller,x\n\xc9lise \x80,y\n", {"M\xc3\xbcller", "\xc3\x89lise \xe2\x82\xac"}, 0},
      {"\xce\xa9mega,x\nplain,y\n", {"?mega", "plain"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    makeFile("ADD0001.DBF");
    const AsciiImport::Outcome out = importFile(c.bytes, {"Last Name"});
    EXPECT_EQ(out.imported, 2);
    EXPECT_EQ(out.unstorable, c.unstorable);
    EXPECT_EQ(added("LNAME"), c.names);
  }
  EXPECT_TRUE(csvFileIsUtf8(writeFile("a\xc3\xa9,b\n")));
  EXPECT_FALSE(csvFileIsUtf8(writeFile("a\xe9,b\n")));
  EXPECT_FALSE(csvFileIsUtf8(writeFile("plain,b\n")));
}

TEST_F(AsciiImportTest, DatesGoToTheirStoredFormAndTextToTheMemo) {
  const AsciiImport::Outcome out =
      importFile("Ann,20240131,\"first, line\nsecond\"\nBo,not a date,\n",
                 {"Last Name", "Actual Date", "MEMO"});
  EXPECT_EQ(out.imported, 2);
  EXPECT_EQ(added("DATE"), (QStringList{"20240131", ""}));
  EXPECT_EQ(added("MEMO"), (QStringList{"first, line\nsecond", ""}));
}

TEST_F(AsciiImportTest, AFirstLineOfFieldNamesPairsByNameAndIsLeftOut) {
  AsciiImport run(engine, ui);
  ASSERT_TRUE(run.sample(writeFile("lname,Whatever,City\nSmith,x,Oslo\n")));
  EXPECT_EQ(run.headerPairs(), (QStringList{"Last Name", "", "City"}));
  run.setPairs(run.headerPairs());
  run.setSkipFirstLine(true);
  EXPECT_EQ(run.run().imported, 1);
  EXPECT_EQ(added("CITY"), QStringList{"Oslo"});

  ASSERT_TRUE(run.sample(writeFile("Smith,Oslo\nJones,Rome\n")));
  EXPECT_TRUE(run.headerPairs().isEmpty());
  EXPECT_FALSE(run.skipFirstLine());
}

TEST_F(AsciiImportTest, CancelReportsTheCountAndTheRebuildStillFollows) {
  QByteArray file;
  for (int i = 0; i < 100; ++i) file += "N" + QByteArray::number(i) + "\n";
  AsciiImport run(engine, ui);
  ASSERT_TRUE(run.sample(writeFile(file)));
  run.setPairs({"Last Name"});
  int calls = 0;
  QStringList statuses;
  const AsciiImport::Outcome out =
      run.run([&](int) { return ++calls < 1; }, [&](const QString& s) { statuses << s; });
  EXPECT_EQ(out.end, AsciiImport::End::kCancelled);
  EXPECT_EQ(out.imported, 1);
  EXPECT_EQ(AsciiImport::message(out), "Import cancelled after importing 1 records.");
  EXPECT_EQ(statuses, (QStringList{"Counting total lines", "Importing records", ""}));
  EXPECT_FALSE(data::checkValidIndex(engine));
  EXPECT_TRUE(run.rebuildIndexes());
  EXPECT_TRUE(data::checkValidIndex(engine));
  EXPECT_EQ(cursor.recordCount(), 5u);
}

TEST_F(AsciiImportTest, EndingsHaveTheirMessages) {
  EXPECT_EQ(AsciiImport::message({AsciiImport::End::kReadError, 3, 0, 0}),
            "Unknown error reading ASCII file after importing 3 records.");
  EXPECT_EQ(AsciiImport::message({AsciiImport::End::kWriteError, 0, 2, 1}),
            "Unknown error writing to data file after importing 0 records.\n"
            "2 values were longer than their field and were cut.\n"
            "1 values held characters this address file cannot store; each such character was "
            "replaced by \"?\".");
}

TEST_F(AsciiImportTest, AnEndlessLineStopsAsAReadError) {
  QByteArray file = "a,b\nc,d\n";
  file += QByteArray(kMostCsvLineBytes + 10, 'z');
  const AsciiImport::Outcome out = importFile(file, {"Last Name"});
  EXPECT_EQ(out.end, AsciiImport::End::kReadError);
  EXPECT_EQ(out.imported, 2);
}

TEST_F(AsciiImportTest, FilesWrittenByPythonsCsvModuleImportValueForValue) {
  for (const char* name : {"python_csv_module.csv", "python_csv_module_cp1252.csv"}) {
    SCOPED_TRACE(name);
    makeFile("ADD0001.DBF");
    AsciiImport run(engine, ui);
    ASSERT_TRUE(run.sample(QString(QP_FIXTURES) + "/import/" + name));
    ASSERT_FALSE(run.headerPairs().isEmpty());
    run.setPairs(run.headerPairs());
    run.setSkipFirstLine(true);
    const AsciiImport::Outcome out = run.run();
    EXPECT_EQ(out.imported, 4);
    EXPECT_EQ(out.cut, 0);
    EXPECT_EQ(added("LNAME"), (QStringList{"O'Brien", "Müller-Lüdenscheidt", "Smith, Jr.", ""}));
    EXPECT_EQ(added("FNAME"), (QStringList{"Seán", "Ève", "Bob", ""}));
    EXPECT_EQ(added("STREET"),
              (QStringList{"12 \"Oak\" Street, Apt 4", "Rue de l'Église", "two\nlines", ""}));
    EXPECT_EQ(added("CITY"), (QStringList{"Zürich", "Besançon", "New York", ""}));
    EXPECT_EQ(added("USER1"), (QStringList{"said \"hi\", left", "", "a,b,\"c\"", ""}));
  }
}

}  // namespace
}  // namespace utilities

namespace utilities {
namespace {

TEST_F(AsciiImportTest, AddressCardsImportPairedByDefault) {
  AsciiImport run(engine, ui);
  ASSERT_TRUE(
      run.sample(writeFile("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\n"
                           "ADR:;;1 Main St;Springfield;IL;62701;\r\n"
                           "NOTE:Likes tea\r\nEND:VCARD\r\n",
                           "cards.vcf")));
  EXPECT_TRUE(run.vCards());
  EXPECT_EQ(run.fieldNames().first(), "Family name");
  EXPECT_EQ(run.matchedFieldName("Last Name"), "Family name");
  EXPECT_EQ(run.matchedFieldName("MEMO"), "Note");
  const AsciiImport::Outcome out = run.run();
  EXPECT_EQ(out.imported, 1);
  EXPECT_EQ(added("LNAME"), QStringList{"Doe"});
  EXPECT_EQ(added("ZIP"), QStringList{"62701"});
  EXPECT_EQ(added("MEMO"), QStringList{"Likes tea"});
}

}  // namespace
}  // namespace utilities
