// The ZIP code count: which keys are ZIP keys, the report's lines, the
// count over an address file's view (the order and record it had come
// back), a cancelled count, and the comma-separated form.
#include "reports/count_zip_codes.h"

#include <gtest/gtest.h>

#include <QFile>

#include "reports/report_fixture.h"

namespace reports {
namespace {

TEST(ZipCountKeys, OnlyFiveCharactersStartingWithADigitWithinTheRangeAreZipKeys) {
  // Keys are compared by character order between "00000" and "99999-999". The first character must
  // be a digit, so "12 45" passes but " 1234" and "K1A 0" do not.
  const struct {
    const char* key;
    bool valid;
  } cases[] = {
      {"12345", true},  {"00000", true},  {"99999", true},
      {"9999-", true},                    // "-" sorts before "9"
      {"12 45", true},  {"1234", false},  // four characters
      {"1", false},     {"", false},      {"K1A 0", false},
      {" 1234", false}, {"0/123", false},  // "/" sorts before "0": before "00000"
      {"9ZZZZ", false}, {"9999:", false},  // after "99999-999"
  };
  for (const auto& c : cases) EXPECT_EQ(isValidZipKey(c.key), c.valid) << '"' << c.key << '"';
}

TEST(ZipCountKeys, LinesPadTheKeyToTenAndGroupTheCountInThousands) {
  // The key is left-justified in ten columns and the count is grouped by commas every three
  // digits. An empty key gives ten blanks before the count.
  const struct {
    const char* key;
    qint64 count;
    const char* line;
  } cases[] = {
      {"12345", 1, "12345     1"},
      {"12345", 1234, "12345     1,234"},
      {"BLANK", 999, "BLANK     999"},
      {"K1A 0", 1000000, "K1A 0     1,000,000"},
      {"A", 123456789, "A         123,456,789"},
      {"", 0, "          0"},
  };
  for (const auto& c : cases) EXPECT_EQ(zipCountLine(c.key, c.count), c.line);
}

class ZipCodeCountTest : public AddressFileTest {
 protected:
  void makeZips(const QStringList& zips, const QList<int>& deleted = {}) {
    QList<Row> rows;
    for (int i = 0; i < zips.size(); ++i) {
      // Names run R1, R2 and so on from 1, so the deleted list uses 1-based record numbers. Every
      // row gets ISDEL "T" or "F".
      rows << Row{{"LNAME", QStringLiteral("R%1").arg(i + 1)},
                  {"ZIP", zips[i]},
                  {"ISDEL", deleted.contains(i + 1) ? "T" : "F"}};
    }
    makeFile(rows);
  }
};

TEST_F(ZipCodeCountTest, CountsEachKeyOfTheViewInItsPlace) {
  makeZips({"12345-6789", "K1A 0B1", "02134", "", "12345", "1234", "K1A 0B2", "99999", "12345",
            "SW1A 1AA", "", "02134-0001", "55555"},
           {13});  // 55555 is deleted: not in the view
  ASSERT_TRUE(engine.setOrder("LNAME"));
  cursor.goTo(5);
  ZipCodeCount count(cursor, ui);
  QStringList statuses;
  ZipCodeCount::Hooks hooks;
  hooks.status = [&](const QString& s) { statuses << s; };
  ASSERT_EQ(count.DoTheSort(hooks), ZipCodeCount::Outcome::kCompleted);
  EXPECT_TRUE(count.finished());
  // Keys are the first five characters. Three keys start 12345 and two 02134, which gives counts
  // of 3 and 2. ZIP keys come first, then two empty lines, then the other keys ("1234", "K1A 0",
  // "SW1A "), then BLANK for the two empty ZIPs.
  EXPECT_EQ(count.lines(),
            QStringList({"02134     2", "12345     3", "99999     1", "", "", "1234      1",
                         "K1A 0     2", "SW1A      1", "BLANK     2"}));
  // Thirteen rows minus the deleted one gives 12 read.
  EXPECT_EQ(count.recordsRead(), 12);
  EXPECT_EQ(statuses, QStringList({"Reading database records...", "Sorting Zip Codes..."}));
  // The order and record the count found.
  EXPECT_EQ(engine.tagName(engine.indexOrd()), "LNAME");
  EXPECT_EQ(cursor.recNo(), 5u);
  EXPECT_TRUE(ui.shown.isEmpty());

  // The CSV form leaves out the two empty lines and writes "SW1A" without the blank its line
  // shows.
  EXPECT_EQ(count.csvLines(), QStringList({"02134,2", "12345,3", "99999,1", "1234,1", "K1A 0,2",
                                           "SW1A,1", "BLANK,2"}));
}

TEST_F(ZipCodeCountTest, TheProgressNamesEveryHundredthRecordAndCancelKeepsNoLines) {
  QStringList zips;
  for (int i = 0; i < 250; ++i) zips << "10001";
  makeZips(zips);
  ZipCodeCount count(cursor, ui);
  QStringList statuses;
  ZipCodeCount::Hooks hooks;
  hooks.status = [&](const QString& s) { statuses << s; };
  ASSERT_EQ(count.DoTheSort(hooks), ZipCodeCount::Outcome::kCompleted);
  // Only multiples of 100 get a progress line, so 250 records give two.
  EXPECT_EQ(statuses, QStringList({"Reading database records...", "Reading record 100",
                                   "Reading record 200", "Sorting Zip Codes..."}));
  EXPECT_EQ(count.lines(), QStringList({"10001     250", "", ""}));

  // Asked to stop at "Reading record 200".
  hooks.letEventsRun = [&] { return statuses.last() == "Reading record 200"; };
  statuses.clear();
  cursor.goTo(7);
  EXPECT_EQ(count.DoTheSort(hooks), ZipCodeCount::Outcome::kCancelled);
  EXPECT_FALSE(count.finished());
  // The lines from the earlier completed run are not kept after a cancel, and the record set
  // before it, 7, is current again.
  EXPECT_TRUE(count.lines().isEmpty());
  EXPECT_EQ(cursor.recNo(), 7u);
}

TEST_F(ZipCodeCountTest, AnEmptyFileCountsNothing) {
  makeZips({});
  ZipCodeCount count(cursor, ui);
  ASSERT_EQ(count.DoTheSort(), ZipCodeCount::Outcome::kCompleted);
  // With no records the two empty separator lines remain, but the CSV form has nothing to write.
  EXPECT_EQ(count.lines(), QStringList({"", ""}));
  EXPECT_TRUE(count.csvLines().isEmpty());
}

TEST_F(ZipCodeCountTest, TheCsvFileQuotesKeysWithCommasAndQuotes) {
  makeZips({"A,B", "\"Q\"", "10001", "Zoë 1"});
  ZipCodeCount count(cursor, ui);
  ASSERT_EQ(count.DoTheSort(), ZipCodeCount::Outcome::kCompleted);
  const QString path = dir.filePath("count.csv");
  QString error;
  ASSERT_TRUE(count.writeCsv(path, &error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Here 10001 is the only ZIP key and comes first. A key with quotes is wrapped in quotes with
  // each quote doubled, and "A,B" is wrapped for its comma. Lines end in CR LF, and ë is written
  // as one byte, not as UTF-8.
  EXPECT_EQ(f.readAll(), QByteArray("10001,1\r\n\"\"\"Q\"\"\",1\r\n\"A,B\",1\r\nZo\xEB 1,1\r\n"));

  // A folder that does not exist: said so, nothing written.
  EXPECT_FALSE(count.writeCsv(dir.filePath("no/such/count.csv"), &error));
  EXPECT_TRUE(error.startsWith("Unable to write the file")) << error.toStdString();
}

}  // namespace
}  // namespace reports
