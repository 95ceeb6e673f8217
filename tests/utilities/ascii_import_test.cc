// The text-file import without its windows: sampling, the destinations,
// the header-line guess, the run over a real address file (values as the
// file holds them, short and long lines, cut and unstorable values, date
// and memo), the four endings and the rebuild, files in UTF-8 and
// Windows-1252 and files written by Python's csv module.
#include "utilities/ascii_import.h"

#include <QFile>

#include "utilities/case_fixture.h"
#include "utilities/csv_format.h"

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
  // The last line's quote never closes: it is read, and the user is told.
  EXPECT_EQ(AsciiImport::message(out),
            "Import complete. Imported 7 records.\n"
            "1 lines had a quote that was not closed; each was read as a line of its own.");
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

// Spreadsheets and address books title their columns in their own words;
// the usual ones pair without the Match Fields window.
TEST_F(AsciiImportTest, CommonColumnTitlesPairWithTheirFields) {
  const struct {
    const char* header;
    QStringList labels;
  } cases[] = {
      {"Last,First,Street,City,State,Zip",
       {"Last Name", "First Name", "Address 1", "City", "State", "Zip/Postal Code"}},
      {"Surname,Given Name,Company,Address Line 1,Address Line 2,Postcode",
       {"Last Name", "First Name", "Organization", "Address 1", "Address 2", "Zip/Postal Code"}},
      {"E-mail Address,Telephone,Notes,Favourite colour",
       {"Email", "Phone 1", "MEMO", ""}},
  };
  for (const auto& c : cases) {
    AsciiImport run(engine, ui);
    ASSERT_TRUE(run.sample(writeFile(QByteArray(c.header) + "\nSmith,Ann,x,y,z,w\n")));
    EXPECT_EQ(run.headerPairs(), c.labels) << c.header;
  }
}

// The gauge is updated now and then; the end of an import fills it.
TEST_F(AsciiImportTest, AFinishedImportReportsAFullGauge) {
  AsciiImport run(engine, ui);
  ASSERT_TRUE(run.sample(writeFile("Smith\nJones\nBrown\n")));
  run.setPairs({"Last Name"});
  QList<int> percents;
  EXPECT_EQ(run.run([&](int p) { percents << p; return true; }).imported, 3);
  ASSERT_FALSE(percents.isEmpty());
  EXPECT_EQ(percents.last(), 100);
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

// The lines a reader gives for bytes, and how many of them stood alone
// because their quote never closed properly.
struct ReadCase {
  const char* name;
  QByteArray bytes;
  QList<QStringList> lines;
  int unclean;
};

TEST_F(AsciiImportTest, QuotedValuesSpanLinesOnlyWhileTheLinesReadAsOne) {
  const ReadCase cases[] = {
      {"a value over a line break keeps its CR LF",
       "a,\"x\r\ny\",b\r\nc\r\n",
       {{"a", "x\r\ny", "b"}, {"c"}},
       0},
      {"and a bare LF", "a,\"x\ny\"\nc\n", {{"a", "x\ny"}, {"c"}}, 0},
      {"two values over line breaks in one line",
       "a,\"b\nc\",\"d\ne\"\nf\n",
       {{"a", "b\nc", "d\ne"}, {"f"}},
       0},
      {"doubled quotes inside", "\"a\"\"\nb\"\nc\n", {{"a\"\nb"}, {"c"}}, 0},
      {"text after the closing quote: the line stands alone",
       "\"a\nb\"c\nd\n",
       {{"a"}, {"b\"c"}, {"d"}},
       1},
      {"never closed: every later line is a line",
       "x\n\"open,value\nb,c\nd\n",
       {{"x"}, {"open,value"}, {"b", "c"}, {"d"}},
       1},
      {"open at the end of the file", "a,b\nc,\"d", {{"a", "b"}, {"c", "d"}}, 1},
      {"each of several stray quotes",
       "a,\"b\nc,\"d\ne,\"f\ng\n",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g"}},
       3},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    CsvFileReader reader;
    ASSERT_TRUE(reader.open(writeFile(c.bytes)));
    EXPECT_EQ(reader.countLines(), c.lines.size());
    QList<QStringList> lines;
    QStringList values;
    while (reader.next(&values) == CsvFileReader::Result::kLine) lines << values;
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.uncleanLines(), c.unclean);
  }
}

TEST_F(AsciiImportTest, StrayQuotesAtTheStartMiddleAndEndTakeOnlyTheirOwnLine) {
  QByteArray file;
  for (int i = 1; i <= 100; ++i) {
    const QByteArray n = QByteArray::number(i);
    if (i == 2)
      file += "\"Name" + n + ",City" + n + "\r\n";  // opens at the start of the line
    else if (i == 50)
      file += "Name" + n + ",\"City" + n + "\r\n";  // opens in the middle
    else if (i == 99)
      file += "Name" + n + ",\"first\r\nsecond\"\r\n";  // a value over two lines
    else if (i == 100)
      file += "Name" + n + ",\"";  // opens at the very end
    else
      file += "Name" + n + ",City" + n + "\r\n";
  }
  const AsciiImport::Outcome out = importFile(file, {"Last Name", "City"});
  EXPECT_EQ(out.end, AsciiImport::End::kComplete);
  EXPECT_EQ(out.imported, 100);
  EXPECT_EQ(out.unclean, 3);
  const QStringList names = added("LNAME");
  const QStringList cities = added("CITY");
  ASSERT_EQ(names.size(), 100);
  EXPECT_EQ(names[1], "Name2,City2");
  EXPECT_EQ(cities[1], "");
  EXPECT_EQ(names[2], "Name3");
  EXPECT_EQ(cities[49], "City50");
  EXPECT_EQ(names[50], "Name51");
  EXPECT_EQ(cities[98], "first\r\nsecond");
  EXPECT_EQ(names[99], "Name100");
  EXPECT_EQ(AsciiImport::message(out),
            "Import complete. Imported 100 records.\n"
            "3 lines had a quote that was not closed; each was read as a line of its own.");
}

TEST_F(AsciiImportTest, LargeFilesOfStrayQuotesAndCardsAreReadThroughOnce) {
  // Lines left inside quotes are not looked through again for each line
  // that follows: these read in one pass, and a slower reader would not
  // finish them at all.
  QByteArray quotes = "\"never closed\n";
  for (int i = 0; i < 80000; ++i) quotes += "plain line\n";
  for (int i = 0; i < 100000; ++i) quotes += i % 1000 == 999 ? "a,\"b\n" : "plain line\n";
  CsvFileReader reader;
  ASSERT_TRUE(reader.open(writeFile(quotes)));
  EXPECT_EQ(reader.countLines(), 180001);
  QStringList values;
  int lines = 0;
  while (reader.next(&values) == CsvFileReader::Result::kLine) ++lines;
  EXPECT_EQ(lines, 180001);
  EXPECT_EQ(reader.uncleanLines(), 101);

  // One note folded over 100,000 lines, and 200,000 cards with nothing in
  // them, which are left out.
  QByteArray cards = "BEGIN:VCARD\r\nN:Doe;Jane\r\nNOTE:start";
  for (int i = 0; i < 100000; ++i) cards += "\r\n folded";
  cards += "\r\nEND:VCARD\r\n";
  for (int i = 0; i < 200000; ++i) cards += "BEGIN:VCARD\r\n";
  ASSERT_TRUE(reader.open(writeFile(cards, "many.vcf")));
  EXPECT_TRUE(reader.vCards());
  EXPECT_EQ(reader.countLines(), 1);
  ASSERT_EQ(reader.next(&values), CsvFileReader::Result::kLine);
  EXPECT_EQ(values[0], "Doe");
  EXPECT_EQ(values.last().size(), 5 + 100000 * 6);
  EXPECT_EQ(reader.next(&values), CsvFileReader::Result::kEnd);
  EXPECT_EQ(reader.skippedCards(), 200000);
}

TEST_F(AsciiImportTest, CharactersBeyondTheCodePageBecomeQuestionMarksWholeAndAreCounted) {
  // An emoji is one character of two UTF-16 halves; 0x9D is a byte
  // Windows-1252 leaves undefined.
  struct Case {
    QByteArray bytes;
    QStringList cities;
    int unstorable;
  };
  const Case cases[] = {
      {"A,emoji \xf0\x9f\x98\x80 here\nB,plain\nC,\xc5\x81\xc3\xb3\x64\xc5\xba\n",
       {"emoji ? here", "plain",
        "?\xc3\xb3"
        "d?"},
       2},
      {"A,a\x9d"
       "b\nB,\x80 5\n",
       {"a?b", "\xe2\x82\xac 5"},
       1},
      {"A,a\xc2\x9d"
       "b\nB,\xc3\xa9\n",
       {"a?b", "\xc3\xa9"},
       1},
      // Cut after the replacement: the emoji counts as one character.
      {"A,12345678901234567890123456789\xf0\x9f\x98\x80\nB,x\n",
       {"12345678901234567890123456789?", "x"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    makeFile("ADD0001.DBF");
    const AsciiImport::Outcome out = importFile(c.bytes, {"Last Name", "City"});
    EXPECT_EQ(out.end, AsciiImport::End::kComplete);
    EXPECT_EQ(out.imported, c.cities.size());
    EXPECT_EQ(out.unstorable, c.unstorable);
    EXPECT_EQ(out.cut, 0);
    EXPECT_EQ(added("CITY"), c.cities);
  }
  bool changed = false;
  EXPECT_EQ(storableText("a\xf0\x9f\x98\x80\xc3\xa9\xe2\x82\xac", xbase::CodePage::windows1252(),
                         &changed),
            "a?\xc3\xa9\xe2\x82\xac");
  EXPECT_TRUE(changed);
  EXPECT_EQ(storableText("plain", xbase::CodePage::windows1252(), &changed), "plain");
  EXPECT_FALSE(changed);
}

TEST_F(AsciiImportTest, ValuesThatAreNoDatesAreCountedAndLeftEmpty) {
  const AsciiImport::Outcome out =
      importFile("A,20010229\nB,20240229\nC,\nD,  \nE,31/31/2024\n", {"Last Name", "Actual Date"});
  EXPECT_EQ(out.imported, 5);
  EXPECT_EQ(out.badDates, 2);
  EXPECT_EQ(added("DATE"), (QStringList{"", "20240229", "", "", ""}));
  EXPECT_EQ(AsciiImport::message(out),
            "Import complete. Imported 5 records.\n"
            "2 values were not valid dates and were left empty.");
}

TEST_F(AsciiImportTest, MemosKeepTheirLineBreaksAndTheExportsLinesReadBackExactly) {
  const QStringList memos = {"line one\r\nline two", "a \"quoted\", word\r\n\r\nend", "bare\nLF",
                             ""};
  QByteArray file;
  for (int i = 0; i < memos.size(); ++i)
    file += joinCsvLine({"N" + QByteArray::number(i), memos[i].toLatin1()}) + "\r\n";
  const AsciiImport::Outcome out = importFile(file, {"Last Name", "MEMO"});
  EXPECT_EQ(out.imported, memos.size());
  EXPECT_EQ(out.unclean, 0);
  EXPECT_EQ(added("MEMO"), memos);
}

TEST_F(AsciiImportTest, AFileWithNulBytesIsNoTextFile) {
  AsciiImport run(engine, ui);
  EXPECT_FALSE(
      run.sample(writeFile(QByteArray("MZ\x90\0\x03\0\0\0\x04\0\n\xff\xff\0\0\nab,c\n", 18))));
  EXPECT_EQ(ui.infoTexts(), QStringList{"This does not look like a text file"});
  EXPECT_FALSE(run.sampled());
  EXPECT_EQ(cursor.recordCount(), 4u);
  CsvFileReader reader;
  EXPECT_FALSE(reader.open(writeFile(QByteArray("BEGIN:VCARD\n\0", 13), "x.vcf")));
  EXPECT_TRUE(reader.binary());
}

TEST_F(AsciiImportTest, NewCountsReadLikeTheCutValues) {
  AsciiImport::Outcome o{AsciiImport::End::kCancelled, 4, 1, 2};
  o.badDates = 3;
  o.unclean = 5;
  o.skippedCards = 6;
  EXPECT_EQ(AsciiImport::message(o),
            "Import cancelled after importing 4 records.\n"
            "1 values were longer than their field and were cut.\n"
            "3 values were not valid dates and were left empty.\n"
            "2 values held characters this address file cannot store; each such character was "
            "replaced by \"?\".\n"
            "5 lines had a quote that was not closed; each was read as a line of its own.\n"
            "6 address cards had no name, organisation or address and were left out.");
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

TEST_F(AsciiImportTest, CardsWithNothingToImportAreLeftOutAndCounted) {
  AsciiImport run(engine, ui);
  QByteArray empty;
  for (int i = 0; i < 50; ++i) empty += "BEGIN:VCARD\r\n";
  EXPECT_FALSE(run.sample(writeFile(empty, "empty.vcf")));
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to import from this file"});

  ASSERT_TRUE(
      run.sample(writeFile("BEGIN:VCARD\r\nTEL:555\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nORG:Acme\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nADR:;;;Oslo;;;\r\nEND:VCARD\r\n",
                           "some.vcf")));
  const AsciiImport::Outcome out = run.run();
  EXPECT_EQ(out.imported, 2);
  EXPECT_EQ(out.skippedCards, 2);
  EXPECT_EQ(added("ORG"), (QStringList{"Acme", ""}));
  EXPECT_EQ(added("CITY"), (QStringList{"", "Oslo"}));
  EXPECT_EQ(AsciiImport::message(out),
            "Import complete. Imported 2 records.\n"
            "2 address cards had no name, organisation or address and were left out.");
}

}  // namespace
}  // namespace utilities
