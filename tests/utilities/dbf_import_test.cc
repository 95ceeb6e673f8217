// Importing DBF tables into the address file without windows: the pairing by
// name and type, the record loop with its conversions and stop, the older
// versions' field lists and deletion marks, and the closing messages with
// the rebuilt index.
#include "utilities/dbf_import.h"

#include <QFile>
#include <QRegularExpression>

#include "data/clock.h"
#include "utilities/source_table_fixture.h"

namespace utilities {
namespace {

// Fixture helpers that read a DbfPairing by target row: a row list is indexed like p.targets(),
// and each entry holds the name of the source field paired with that target, or an empty string
// when the target is unpaired.
class DbfImportTest : public SourceTableTest {
 protected:
  // Before accept() these are the automatic pairs; after accept() they are the accepted ones, as
  // the end of RowsOfferOnlyFittingFieldsAndAcceptedPairsSurvive shows.
  QStringList rows(const DbfPairing& p) { return p.startRows(); }
  // Linear search by name that returns -1 when no target has the name, so callers indexing with
  // the result rely on the name being one of importTargets.
  int targetRow(const DbfPairing& p, const char* name) {
    for (int i = 0; i < p.targets().size(); ++i)
      if (p.targets()[i].name == name) return i;
    return -1;
  }
  // The rows named by their address field, paired ones only.
  QStringList pairs(const DbfPairing& p, const QStringList& r) {
    // Builds "TARGET=FIELD" strings in target order, so a row list whose LNAME entry is "A" gives
    // "LNAME=A" and the comparisons below are independent of row numbers.
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      if (!r[i].isEmpty()) out << p.targets()[i].name + "=" + r[i];
    return out;
  }
  // The step callback defaults to none, so tests that neither watch progress nor stop the run
  // leave it out.
  ImportOutcome importAll(xbase::Table& source, const DbfPairing& p,
                          const ImportStep& step = nullptr) {
    return importDbf(source, p, cursor, step);
  }
};

// The order asserted here is the target order every row list follows, with MEMO and DATE after the
// text fields.
TEST_F(DbfImportTest, OffersTheVisibleTextFieldsTheDateAndTheMemo) {
  QStringList names;
  for (const ImportTarget& t : importTargets(cursor)) names << t.name;
  EXPECT_EQ(names,
            (QStringList{"LNAME",   "FNAME", "MIDDLE", "PREFIX", "TITLE",   "ORG",   "STREET",
                         "STREET2", "CITY",  "STATE",  "ZIP",    "COUNTRY", "PHONE", "PHONE2",
                         "FAX",     "EMAIL", "CODES",  "USER1",  "USER2",   "MEMO",  "DATE"}));
}

TEST_F(DbfImportTest, PairsByNameAndTypeAutomatically) {
  // The lowercase "email" still pairs with EMAIL, so name matching ignores case, and a numeric
  // PHONE pairs with the text PHONE.
  auto source = makeSource("src.dbf",
                           {{"LNAME", 'C', 20},
                            {"FNAME", 'C', 20},
                            {"ZIPCODE", 'C', 10},
                            {"NOTES", 'M', 10},
                            {"DATE", 'D', 8},
                            {"ORG", 'M', 10},
                            {"PHONE", 'N', 12},
                            {"email", 'C', 40},
                            {"STREET", 'L', 1}},
                           {});
  DbfPairing p(source->fields(), importTargets(cursor));
  // ZIPCODE is no ZIP; a memo named ORG feeds only the memo, and the first
  // memo takes it; a logical named STREET still pairs by name.
  EXPECT_EQ(pairs(p, rows(p)),
            (QStringList{"LNAME=LNAME", "FNAME=FNAME", "STREET=STREET", "PHONE=PHONE",
                         "EMAIL=EMAIL", "MEMO=NOTES", "DATE=DATE"}));
  // Automatic starting pairs alone do not count as pairs; only accept() makes this true, as
  // RowsOfferOnlyFittingFieldsAndAcceptedPairsSurvive shows.
  EXPECT_FALSE(p.pairsExist());
}

// A text column named DATE pairs with the date at the start; the row's
// list must offer it, or the grid could not show the pair it starts with.
TEST_F(DbfImportTest, EveryStartingPairIsOnItsRowsList) {
  auto source = makeSource("textdate.dbf",
                           {{"LNAME", 'C', 20}, {"DATE", 'C', 8}, {"PHONE", 'N', 12},
                            {"STREET", 'L', 1}, {"NOTES", 'M', 10}},
                           {});
  DbfPairing p(source->fields(), importTargets(cursor));
  // Each non-empty entry must appear in candidates() for its own row, whatever its type.
  const QStringList start = p.startRows();
  EXPECT_EQ(start[targetRow(p, "DATE")], "DATE");
  for (int t = 0; t < start.size(); ++t)
    if (!start[t].isEmpty()) EXPECT_TRUE(p.candidates(t).contains(start[t])) << start[t].toStdString();
}

TEST_F(DbfImportTest, RowsOfferOnlyFittingFieldsAndAcceptedPairsSurvive) {
  // One field of each type (text, memo, date, numeric) plus a second date, so the candidates show
  // which types each target takes.
  auto source = makeSource(
      "src.dbf", {{"A", 'C', 5}, {"M", 'M', 10}, {"D", 'D', 8}, {"N", 'N', 5}, {"E", 'D', 8}}, {});
  DbfPairing p(source->fields(), importTargets(cursor));
  // A text may hold dates: it is offered to the date too.
  EXPECT_EQ(p.candidates(targetRow(p, "DATE")), (QStringList{"A", "D", "E"}));
  EXPECT_EQ(p.candidates(targetRow(p, "MEMO")), (QStringList{"M"}));
  // Every field except the memo is offered to a text target, in source order; the memo is offered
  // only to MEMO.
  EXPECT_EQ(p.candidates(targetRow(p, "LNAME")), (QStringList{"A", "D", "N", "E"}));

  QStringList r = p.startRows();
  chooseInRows(&r, targetRow(p, "LNAME"), "A");
  chooseInRows(&r, targetRow(p, "FNAME"), "A");  // moves from LNAME
  chooseInRows(&r, targetRow(p, "ZIP"), "N");
  // An empty choice clears the row, which frees N to be chosen for CITY.
  chooseInRows(&r, targetRow(p, "ZIP"), QString());
  chooseInRows(&r, targetRow(p, "CITY"), "N");
  chooseInRows(&r, targetRow(p, "MEMO"), QString());  // the memo was paired at the start
  EXPECT_EQ(pairs(p, r), (QStringList{"FNAME=A", "CITY=N"}));
  // accept() returns the number of pairs it stores, here FNAME and CITY.
  EXPECT_EQ(p.accept(r), 2);
  EXPECT_TRUE(p.pairsExist());
  // mark(i) gives the target row of source field i: field 0 (A) goes to FNAME, field 1 (M) was
  // cleared and is kDbfPairing::kUnpaired.
  EXPECT_EQ(p.mark(0), targetRow(p, "FNAME"));
  EXPECT_EQ(p.mark(1), DbfPairing::kUnpaired);
  // A second Match Fields shows the user's pairs, not the automatic ones.
  EXPECT_EQ(pairs(p, p.startRows()), (QStringList{"FNAME=A", "CITY=N"}));
}

TEST_F(DbfImportTest, ImportsValuesMemosAndDatesConvertedIntoTheFile) {
  // Fixing the short date format makes text dates such as 01/31/2024 parse the same way on every
  // machine.
  data::Clock::setShortDateFormatForTests("MM/dd/yyyy");
  // A DOS code page source: its accents arrive as the same characters.
  auto source = makeSource("dos.dbf",
                           {{"LNAME", 'C', 40},
                            {"FNAME", 'C', 10},
                            {"NOTES", 'M', 10},
                            {"DATE", 'D', 8},
                            {"STREET", 'C', 60}},
                           {{"Müller-Lüdenscheidt, Ærö", "Zoë", "line one\r\nline two", "20240131",
                             "Rue de l'Église \"7\""},
                            {"Núñez", "", "", "", ""}},
                           437);
  DbfPairing p(source->fields(), importTargets(cursor));
  // The five pairs are LNAME, FNAME, STREET, MEMO from NOTES and DATE from the date field.
  ASSERT_EQ(p.accept(p.startRows()), 5);
  const ImportOutcome out = importAll(*source, p);
  EXPECT_EQ(out.imported, 2);
  EXPECT_FALSE(out.failed || out.cancelled);
  EXPECT_EQ(newValues("LNAME"), (QStringList{"Müller-Lüdenscheidt, Ærö", "Núñez"}));
  EXPECT_EQ(newValues("FNAME"), (QStringList{"Zoë", ""}));
  // A date field arrives in its stored yyyymmdd form; the empty date of the second record stays
  // empty.
  EXPECT_EQ(newValues("DATE"), (QStringList{"20240131", ""}));
  EXPECT_EQ(newValues("STREET"), (QStringList{"Rue de l'Église \"7\"", ""}));
  // Memo text keeps its CR LF line break unchanged.
  EXPECT_EQ(newMemos(), (QStringList{"line one\r\nline two", ""}));
}

TEST_F(DbfImportTest, TextIntoTheDateIsConvertedAndLongValuesAreCut) {
  data::Clock::setShortDateFormatForTests("MM/dd/yyyy");
  auto source = makeSource(
      "t.dbf", {{"DATE", 'C', 12}, {"MIDDLE", 'C', 5}, {"USER1", 'N', 8, 2}},
      {{"01/31/2024", "ABC", "12.50"}, {"20231224", "", ""}, {"not a date", "Q", "-3.00"}});
  DbfPairing p(source->fields(), importTargets(cursor));
  ASSERT_EQ(p.accept(p.startRows()), 3);
  EXPECT_EQ(importAll(*source, p).imported, 3);
  // "01/31/2024" is read through MM/dd/yyyy into 20240131, "20231224" is already in stored form
  // and kept, and "not a date" is left empty.
  EXPECT_EQ(newValues("DATE"), (QStringList{"20240131", "20231224", ""}));
  // MIDDLE takes only one character here, so "ABC" is cut to "A".
  EXPECT_EQ(newValues("MIDDLE"), (QStringList{"A", "", "Q"}));
  // Numeric values arrive as their text with both decimals, including the sign.
  EXPECT_EQ(newValues("USER1"), (QStringList{"12.50", "", "-3.00"}));
}

TEST_F(DbfImportTest, CutValuesAndDatesThatAreNoneAreCounted) {
  data::Clock::setShortDateFormatForTests("MM/dd/yyyy");
  auto source = makeSource("t.dbf", {{"DATE", 'C', 12}, {"MIDDLE", 'C', 5}},
                           {{"02/29/2001", "ABC"}, {"20010229", "Q"}, {"", ""}});
  DbfPairing p(source->fields(), importTargets(cursor));
  ASSERT_EQ(p.accept(p.startRows()), 2);
  const ImportOutcome out = importAll(*source, p);
  EXPECT_EQ(out.imported, 3);
  EXPECT_EQ(out.cut, 1);
  EXPECT_EQ(out.badDates, 2);
  EXPECT_EQ(newValues("DATE"), (QStringList{"", "", ""}));

  // A 1.x file's dates are converted; one that is none is counted too.
  makeFile("ADD0001.DBF");
  auto v1 = makeOlder1x("old1.dbf", {{"Smith", "Ann", "", "02/30/1999", "", ""}});
  const ImportOutcome older = importOlder(*v1, OlderVersion::k1x, cursor, nullptr);
  EXPECT_EQ(older.imported, 1);
  EXPECT_EQ(older.cut, 0);
  EXPECT_EQ(older.badDates, 1);
  // begin() and finish() produce the closing message; the bad date count is added to it as a
  // second line.
  ImportDestination d(cursor, engine, ui);
  d.begin();
  d.finish(older, nullptr);
  EXPECT_EQ(ui.infoTexts(), QStringList{"Import complete. Imported 1 records.\n"
                                        "1 values were not valid dates and were left empty."});
}

TEST_F(DbfImportTest, DeletedSourceRecordsStayOutAndAStopKeepsWhatWasImported) {
  QList<QStringList> records;
  for (int i = 1; i <= 6; ++i) records << QStringList{QString("N%1").arg(i)};
  // The last argument marks source record 2 deleted, and 1252 is the source code page.
  auto source = makeSource("s.dbf", {{"LNAME", 'C', 10}}, records, 1252, {2});
  DbfPairing p(source->fields(), importTargets(cursor));
  p.accept(p.startRows());
  int steps = 0;
  std::vector<int> percents;
  // Returning false on the third call stops the run, so exactly three records are kept.
  const ImportOutcome out = importAll(*source, p, [&](int percent) {
    percents.push_back(percent);
    return ++steps < 3;
  });
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.imported, 3);
  EXPECT_EQ(newValues("LNAME"), (QStringList{"N1", "N3", "N4"}));
  // Steps come after records 1, 3 and 4 of six: 1*100/6 = 16, 3*100/6 = 50, 4*100/6 = 66. The
  // deleted record 2 brings no step.
  EXPECT_EQ(percents, (std::vector<int>{16, 50, 66}));
}

TEST_F(DbfImportTest, TextTheAddressFileCannotHoldStopsAtItsRecord) {
  auto source =
      makeSource("cyr.dbf", {{"LNAME", 'C', 20}}, {{"Petrov"}, {"Петров"}, {"Ivanov"}}, 1251);
  DbfPairing p(source->fields(), importTargets(cursor));
  p.accept(p.startRows());
  const ImportOutcome out = importAll(*source, p);
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.imported, 1);
  // The refused record is numbered from 1 in source order.
  EXPECT_EQ(out.unstorableRecord, 2u);
  // No half record is left behind.
  EXPECT_EQ(newValues("LNAME"), QStringList{"Petrov"});
  ImportDestination d(cursor, engine, ui);
  d.begin();
  d.finish(out, nullptr);
  // The stop message follows the message naming the refused record.
  EXPECT_EQ(ui.infoTexts(),
            (QStringList{"Record 2 of the file holds characters this address file cannot store. "
                         "Nothing of it was imported.",
                         "Import stopped after importing 1 records."}));
}

TEST_F(DbfImportTest, TheOlderVersionsAreKnownByTheirFields) {
  auto v1 = makeOlder1x("old1.dbf", {});
  auto v2 = makeOlder2x("old2.dbf", {});
  // The paths only appear in the messages; no file is read from them.
  const QString p1 = "/x/old1.dbf", p2 = "/x/old2.dbf";
  // An empty string means the table's fields match the version asked for; otherwise the message
  // names the path.
  EXPECT_EQ(olderVersionMismatch(*v1, OlderVersion::k1x, p1), "");
  EXPECT_EQ(olderVersionMismatch(*v2, OlderVersion::k2x, p2), "");
  EXPECT_EQ(olderVersionMismatch(*v1, OlderVersion::k2x, p1),
            "/x/old1.dbf does not appear to be a Quillpost 2.x DBF");
  EXPECT_EQ(olderVersionMismatch(*v2, OlderVersion::k1x, p2),
            "/x/old2.dbf does not appear to be a Quillpost 1.x DBF");
}

TEST_F(DbfImportTest, A1xFileBringsItsNotesAsCodesItsDatesStoredAndItsMemoExactly) {
  data::Clock::setShortDateFormatForTests("MM/dd/yyyy");
  // Columns in order: last name, first name, the notes that become CODES, a text date, the memo
  // and ORG.
  auto v1 = makeOlder1x("old1.dbf", {{"Smith", "Ann", "vip", "12/24/1999", "12345678", "Acme"},
                                     {"Jones", "Bo", "", "garbage", "1234567", ""}});
  EXPECT_EQ(importOlder(*v1, OlderVersion::k1x, cursor, nullptr).imported, 2);
  EXPECT_EQ(newValues("LNAME"), (QStringList{"Smith", "Jones"}));
  EXPECT_EQ(newValues("CODES"), (QStringList{"vip", ""}));
  // "garbage" is no date, so DATE stays empty.
  EXPECT_EQ(newValues("DATE"), (QStringList{"19991224", ""}));
  EXPECT_EQ(newValues("ORG"), (QStringList{"Acme", ""}));
  // Memos arrive as they were, whatever their length.
  EXPECT_EQ(newMemos(), (QStringList{"12345678", "1234567"}));
}

TEST_F(DbfImportTest, A2xRecordFlaggedDeletedArrivesDeleted) {
  auto v2 = makeOlder2x(
      "old2.dbf", {{"Kept", "F", "20200101", "c/o X", "note"}, {"Gone", "T", "20210202", "", ""}});
  EXPECT_EQ(importOlder(*v2, OlderVersion::k2x, cursor, nullptr).imported, 2);
  EXPECT_EQ(newValues("LNAME"), (QStringList{"Kept", "Gone"}));
  EXPECT_EQ(newValues("ISDEL"), (QStringList{"F", "T"}));
  // A record whose flag is "T" both keeps ISDEL "T" and carries the deletion mark.
  EXPECT_EQ(newDeletionMarks(), (QList<bool>{false, true}));
  EXPECT_EQ(newValues("DATE"), (QStringList{"20200101", "20210202"}));
  EXPECT_EQ(newValues("STREET2"), (QStringList{"c/o X", ""}));
  EXPECT_EQ(newMemos(), (QStringList{"note", ""}));
}

TEST_F(DbfImportTest, TheIndexGoesBeforeAndIsRebuiltAfterWithTheClosingMessage) {
  struct Case {
    ImportOutcome outcome;
    QStringList messages;
  };
  // Each outcome is listed as {imported, cancelled, failed}, and the expected closing messages
  // follow from it.
  const Case cases[] = {
      {{3, false, false}, {"Import complete. Imported 3 records."}},
      {{2, true, false}, {"Import cancelled after importing 2 records."}},
      {{1, false, true},
       {"Unknown error while importing.", "Import stopped after importing 1 records."}},
  };
  for (const Case& c : cases) {
    // Cleared so each case sees only its own messages.
    ui.shown.clear();
    ImportDestination d(cursor, engine, ui);
    const QString index = QString::fromStdString(cursor.table()->indexName(1));
    ASSERT_FALSE(index.isEmpty());
    d.begin();
    // begin() removes the index file and disables the cursor's controls for the run.
    EXPECT_FALSE(QFile::exists(index));
    EXPECT_TRUE(cursor.controlsDisabled());
    std::vector<int> progress;
    // finish() reports its progress through this callback while it rebuilds the index, then shows
    // the messages.
    d.finish(c.outcome, [&](int p) {
      progress.push_back(p);
      return true;
    });
    EXPECT_EQ(ui.infoTexts(), c.messages);
    EXPECT_TRUE(QFile::exists(index));
    // The NOTISDEL tag exists again after the rebuild.
    EXPECT_EQ(engine.tagArea("NOTISDEL") > 0, true);
    EXPECT_FALSE(progress.empty());
    EXPECT_FALSE(cursor.controlsDisabled());
  }
}

// Tables another program wrote (python3-dbf: dBASE III with a DBT memo file,
// FoxPro with an FPT memo file; see tests/fixtures/import) arrive value for
// value.
TEST_F(DbfImportTest, TablesWrittenElsewhereImportValueForValue) {
  for (const char* name : {"db3memo", "foxmemo"}) {
    // Each table needs its memo file beside it before it is opened, so that file is copied first.
    const std::string memo = std::string(name) == "db3memo" ? ".dbt" : ".fpt";
    xbase::testing::copyFixture(std::string("import/") + name + memo, dir.path());
    const std::string path =
        xbase::testing::copyFixture(std::string("import/") + name + ".dbf", dir.path());
    std::unique_ptr<xbase::Table> source;
    ASSERT_TRUE(openImportSource(QString::fromStdString(path), &source));
    makeFile(memo == ".dbt" ? "ADDA.DBF" : "ADDB.DBF");  // the fixture's own four records
    DbfPairing p(source->fields(), importTargets(cursor));
    QStringList r = p.startRows();
    // FIRST, ACTIVE and AMOUNT have no automatic pair and are chosen by hand.
    chooseInRows(&r, targetRow(p, "FNAME"), "FIRST");
    chooseInRows(&r, targetRow(p, "USER1"), "ACTIVE");
    chooseInRows(&r, targetRow(p, "USER2"), "AMOUNT");
    EXPECT_EQ(pairs(p, r), (QStringList{"LNAME=LNAME", "FNAME=FIRST", "STREET=STREET", "ZIP=ZIP",
                                        "USER1=ACTIVE", "USER2=AMOUNT", "MEMO=NOTES", "DATE=DATE"}))
        << name;
    ASSERT_EQ(p.accept(r), 8);
    EXPECT_EQ(importAll(*source, p).imported, 3) << name;
    EXPECT_EQ(newValues("LNAME"), (QStringList{"Müller", "O'Brien", "Núñez"})) << name;
    EXPECT_EQ(newValues("FNAME"), (QStringList{"Zoë", "Robert \"Bob\"", ""})) << name;
    EXPECT_EQ(newValues("STREET"), (QStringList{"Hauptstraße 1", "5 Rue de l'Église, Apt. 2", ""}))
        << name;
    EXPECT_EQ(newValues("ZIP"), (QStringList{"8001", "H2X 1Y4", ""})) << name;
    // Both tables give the same values: dates in stored form, logicals as T/F and numerics with
    // two decimals.
    EXPECT_EQ(newValues("DATE"), (QStringList{"20240131", "", "19991224"})) << name;
    EXPECT_EQ(newValues("USER1"), (QStringList{"T", "F", ""})) << name;
    EXPECT_EQ(newValues("USER2"), (QStringList{"12.50", "0.00", "-3.25"})) << name;
    EXPECT_EQ(newMemos(), (QStringList{"first line\r\nsecond \"quoted\", line", "12345678", ""}))
        << name;
  }
}

}  // namespace
}  // namespace utilities
