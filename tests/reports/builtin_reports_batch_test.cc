// quillpost-batch report --builtin as a script runs it, its PDF read back
// with pdftotext: columns at their tab stops, cells that end before the
// next column, report 4's records whole on a page, and the refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <map>

#include "reports/report_batch_fixture.h"

namespace reports {
namespace {

class BuiltInReportBatchTest : public ReportBatchTest {
 protected:
  // Every run reads LIST.DBF and writes the fixture's pdf path; the case's own options follow.
  testsupport::BatchRun report(const QStringList& args) {
    return batch(QStringList{"report", "--file", "LIST.DBF", "--pdf", pdf} + args);
  }
  // Words of page 1 between the rules (the records), left to right.
  std::vector<PdfWord> recordWords(int page = 1) {
    std::vector<PdfWord> out;
    for (const PdfWord& w : words())
      if (w.page == page && w.box.top() > 1.25 && w.box.bottom() < 10.25) out.push_back(w);
    return out;
  }
};

TEST_F(BuiltInReportBatchTest, ColumnsStartAtTheirTabStopsAndCellsEndBeforeTheNextColumn) {
  // Values of 30 to 40 characters, and a phone number with an extension, overrun their columns
  // unless each cell is cut short.
  const QString wide = QString(40, 'W');
  makeAddressFile("LIST.DBF", {Row{{"LNAME", QString(30, 'M')},
                                   {"FNAME", "Ann"},
                                   {"ORG", QString(30, 'O')},
                                   {"STREET", wide},
                                   {"CITY", "Springfield"},
                                   {"STATE", "IL"},
                                   {"ZIP", "62704"},
                                   {"PHONE", "(217) 555-0101 extension 4455"},
                                   {"FAX", "(217) 555-0199"}}});
  // The left edges in inches of the four columns of built-in reports 1 to 3.
  const struct {
    QString number;
    double starts[4];
  } cases[] = {
      {"1", {1, 2.75, 4.9, 6.9}},
      {"2", {1, 3, 5.5, 7}},
      {"3", {1, 3.5, 5.5, 7}},
  };
  for (const auto& c : cases) {
    // Removed first so that each report is checked on its own output.
    QFile::remove(pdf);
    const testsupport::BatchRun run = report({"--builtin", c.number, "--all"});
    ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains("Report Print Completed!"));
    // Each column's first word starts at its stop.
    const std::vector<PdfWord> row = recordWords();
    ASSERT_FALSE(row.empty()) << c.number.toStdString();
    for (double start : c.starts) {
      bool found = false;
      // A column counts as found when some word's left edge lies within 0.02 inch of its stop.
      for (const PdfWord& w : row) found = found || std::abs(w.box.left() - start) < 0.02;
      EXPECT_TRUE(found) << "report " << c.number.toStdString() << ": nothing starts at " << start;
    }
    // Nothing is drawn in the last 0.2 inch before each next column: the
    // page's pixels there are white, however long the text.
    QProcess render;
    // Page 1 is rendered at 100 dpi in grey, so x * 100 and y * 100 turn inches into pixel indexes
    // of page-1.png.
    render.start("pdftoppm",
                 {"-r", "100", "-gray", "-f", "1", "-l", "1", "-png", pdf, home.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(home.filePath("page-1.png"));
    ASSERT_FALSE(page.isNull());
    // The rows checked are the height of the first record word's line.
    const double top = row.front().box.top(), bottom = row.front().box.bottom();
    for (int i = 1; i < 4; ++i) {
      // Steps from 0.19 to 0.01 inch before each of columns 2 to 4. For report 1's second column
      // at 2.75, x runs from 2.56 to about 2.74, and every pixel must be white (255).
      for (double x = c.starts[i] - 0.19; x < c.starts[i] - 0.01; x += 0.01) {
        for (double y = top; y < bottom; y += 0.01) {
          ASSERT_EQ(qGray(page.pixel(int(x * 100), int(y * 100))), 255)
              << "report " << c.number.toStdString() << " ink at " << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(BuiltInReportBatchTest, Report4KeepsEachRecordsLinesOnOnePage) {
  QList<Row> rows;
  // Two-digit numbers 01 to 30 make every record's words distinct. Each memo holds two lines
  // separated by CRLF.
  for (int i = 1; i <= 30; ++i) {
    const QString n = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    rows << Row{{"LNAME", "Last" + n},    {"FNAME", "First"},
                {"STREET", "Street" + n}, {"EMAIL", "mail" + n + "@example.com"},
                {"CODES", "C" + n},       {"MEMO", "Memo" + n + " one\r\nMemo" + n + " two"}};
  }
  makeAddressFile("LIST.DBF", rows);
  const testsupport::BatchRun run =
      report({"--builtin", "4", "--memo", "--codes", "--title", "Everyone"});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  // Keeps the last page and top seen for each word; every word checked occurs in only one record.
  std::map<QString, std::pair<int, double>> at;  // word: page, top
  int pages = 0;
  for (const PdfWord& w : words()) {
    at[w.text] = {w.page, w.box.top()};
    pages = std::max(pages, w.page);
  }
  // At least two pages, so some records must fall at a page break.
  ASSERT_GE(pages, 2);
  for (int i = 1; i <= 30; ++i) {
    const QString n = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    ASSERT_TRUE(at.count("Last" + n + ",")) << i;
    const auto first = at["Last" + n + ","];
    for (const QString& w : {"Street" + n, "mail" + n + "@example.com"}) {
      ASSERT_TRUE(at.count(w)) << w.toStdString();
      // The street and e-mail must sit on the name's page and below it, so no record is split
      // across pages.
      EXPECT_EQ(at[w].first, first.first) << w.toStdString();
      EXPECT_GT(at[w].second, first.second) << w.toStdString();
    }
    EXPECT_TRUE(at.count("C" + n)) << i;
    EXPECT_TRUE(at.count("Memo" + n)) << i;
  }
  for (int page = 1; page <= pages; ++page) {
    int titles = 0;
    // The title "Everyone" must appear exactly once on each page.
    for (const PdfWord& w : words()) titles += w.page == page && w.text == "Everyone";
    EXPECT_EQ(titles, 1) << page;
  }
}

TEST_F(BuiltInReportBatchTest, ARefusedReportSaysWhyAndWritesNoFile) {
  // The second record has no last name.
  makeAddressFile("LIST.DBF", {Row{{"LNAME", "Adams"}}, Row{{"FNAME", "Nolast"}}});
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"--builtin", "5"}, "--builtin needs a report number from 1 to 4, not \"5\"."},
      {{"--builtin", "x"}, "--builtin needs a report number from 1 to 4, not \"x\"."},
      {{}, "Give either --report DESCRIPTION or --builtin N."},
      {{"--builtin", "1", "--filter", "LNAME = \"Z\""}, "No records to print"},
      {{"--builtin", "3"}, "No records to print"},  // no organisation anywhere
      {{"--builtin", "1", "--filter", "LNAME ="}, "is not a valid expression"},
  };
  // Each refusal must exit with code 1, name its reason in the messages and create no PDF.
  for (const auto& c : cases) {
    const testsupport::BatchRun run = report(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.messages.contains(c.message))
        << c.args.join(' ').toStdString() << ": " << run.messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << c.args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace reports
