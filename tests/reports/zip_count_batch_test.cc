// quillpost-batch zipcount as a script runs it: the report's PDF read back
// with pdftotext (counts right-aligned in their cells, summing to the
// records chosen), the comma-separated form, and the refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "reports/report_batch_fixture.h"

namespace reports {
namespace {

class ZipCountBatchTest : public ReportBatchTest {
 protected:
  // 1,234 records in 12345 (four of them as ZIP+4), three in 02134, two
  // Canadian codes, one more, five without a ZIP, and two deleted in 99999.
  void makeKnownDistribution() {
    QList<Row> rows;
    auto add = [&](const QString& zip, int n, bool deleted = false) {
      for (int i = 0; i < n; ++i)
        rows << Row{{"LNAME", QStringLiteral("R%1").arg(rows.size() + 1)},
                    {"ZIP", zip},
                    {"ISDEL", deleted ? "T" : "F"}};
    };
    add("12345", 1230);
    add("02134", 3);
    add("K1A 0B1", 2);
    add("99999", 2, true);
    add("12345-0001", 4);
    add("", 5);
    add("M5V 2T6", 1);
    makeAddressFile("ZIPS.DBF", rows);
  }
  QByteArray readCsv(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
  }
};

TEST_F(ZipCountBatchTest, ThePdfShowsEachCountRightAlignedAndTheyAddUpToTheRecords) {
  makeKnownDistribution();
  const testsupport::BatchRun run = batch({"zipcount", "--file", "ZIPS.DBF", "--pdf", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(run.messages.contains("Print Completed!")) << run.messages.toStdString();
  std::vector<PdfWord> all = words();
  // Row by row, as the page reads.
  std::stable_sort(all.begin(), all.end(), [](const PdfWord& a, const PdfWord& b) {
    return std::make_tuple(a.page, std::round(a.box.bottom() * 100), a.box.left()) <
           std::make_tuple(b.page, std::round(b.box.bottom() * 100), b.box.left());
  });
  ASSERT_FALSE(all.empty());
  QStringList texts;
  for (const PdfWord& w : all) texts << w.text;
  EXPECT_TRUE(texts.join(' ').startsWith("Zip Code Count Report"));
  EXPECT_TRUE(texts.join(' ').contains("Page 1"));
  EXPECT_TRUE(texts.contains("1,234"));
  EXPECT_FALSE(texts.contains("99999"));  // deleted

  // The counts end at the right of the first column's count cell (1.75
  // inches less its inner margin); the keys start in the first cell.
  int sum = 0;
  QStringList counts;
  QStringList keys;
  for (const PdfWord& w : all) {
    if (w.page != 1 || w.box.top() < 1.0 || w.box.top() > 10.0) continue;
    if (std::abs(w.box.right() - 1.7) < 0.03) {
      counts << w.text;
      sum += QString(w.text).remove(',').toInt();
    } else if (w.box.left() > 0.5 && w.box.left() < 0.6) {
      keys << w.text;
    }
  }
  EXPECT_EQ(keys, QStringList({"02134", "12345", "K1A", "M5V", "BLANK"}));
  EXPECT_EQ(counts, QStringList({"3", "1,234", "2", "1", "5"}));
  EXPECT_EQ(sum, 1245);
}

TEST_F(ZipCountBatchTest, TheCsvHasOneLinePerKeyInTheReportsOrder) {
  makeKnownDistribution();
  const QString csv = home.filePath("count.csv");
  const struct {
    QStringList choice;
    QByteArray text;
  } cases[] = {
      {{}, "02134,3\r\n12345,1234\r\nK1A 0,2\r\nM5V 2,1\r\nBLANK,5\r\n"},
      {{"--all"}, "02134,3\r\n12345,1234\r\nK1A 0,2\r\nM5V 2,1\r\nBLANK,5\r\n"},
      {{"--filter", "ZIP = \"K\""}, "K1A 0,2\r\n"},
      {{"--filter", "ZIP = \"99999\""}, ""},  // deleted records only: a count of none
  };
  for (const auto& c : cases) {
    QFile::remove(csv);
    const testsupport::BatchRun run =
        batch(QStringList{"zipcount", "--file", "ZIPS.DBF", "--csv", csv} + c.choice);
    ASSERT_EQ(run.exitCode, 0) << c.choice.join(' ').toStdString() << run.messages.toStdString();
    EXPECT_EQ(readCsv(csv), c.text) << c.choice.join(' ').toStdString();
  }
}

TEST_F(ZipCountBatchTest, ARefusedRunSaysWhyAndWritesNothing) {
  makeKnownDistribution();
  const QString csv = home.filePath("count.csv");
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{}, "Give one of --csv FILE, --pdf FILE and --printer NAME."},
      {{"--csv", csv, "--pdf", pdf}, "Give one of --csv FILE, --pdf FILE and --printer NAME."},
      {{"--csv", csv, "--current", "1"}, "zipcount counts --all or --filter records"},
      {{"--csv", csv, "--filter", "ZIP = "}, "is not a valid expression"},
      {{"--pdf", pdf, "--filter", "ZIP = \"99999\""}, "No records to print"},
      {{"--csv", home.filePath("no/such/count.csv")}, "Unable to write the file"},
  };
  for (const auto& c : cases) {
    const testsupport::BatchRun run = batch(QStringList{"zipcount", "--file", "ZIPS.DBF"} + c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.messages.contains(c.message))
        << c.args.join(' ').toStdString() << ": " << run.messages.toStdString();
    EXPECT_FALSE(QFile::exists(csv)) << c.args.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << c.args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace reports
