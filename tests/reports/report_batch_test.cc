// quillpost-batch report: a designed report printed into a PDF file and
// read back with poppler's pdftotext: the records on each page as the band
// heights give, the header on every page, a memo longer than a page whole
// and in order, One Record Per Page without an empty last page; and what
// the command refuses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "data/system_tables.h"
#include "labels/pdf_words.h"
#include "reports/designed_report_fixture.h"
#include "support/batch_run.h"

namespace reports {
namespace {

using labels::PdfWord;
using labels::pdfWords;

// Counts the pages by running pdftotext with -bbox-layout to standard output and counting its
// "<page " tags. The wait is capped at 60 seconds, and a run that does not finish within that time
// fails the expectation.
int pdfPages(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-bbox-layout", pdf, "-"});
  EXPECT_TRUE(p.waitForFinished(60000));
  return int(QString::fromUtf8(p.readAllStandardOutput()).count("<page "));
}

// Adds two things to the designed-report fixture: a way to register its report by description, and
// a way to run the report command in a separate batch process against the fixture's program
// folder.
class ReportBatchTest : public ReportFileFixture {
 protected:
  // The report stored as "Members" in REPORT.DBF with its layout file.
  void storeReport() {
    // The BINARY field written below names this same file, so the command can reach the layout
    // through the "Members" row of REPORT.DBF.
    saveReport("BIN00001.R");
    data::RecordCursor table;
    data::Apollo tableEngine(&table);
    data::SystemTables tables(folder + "sysdata/", ui);
    ASSERT_TRUE(tables.openReportTable(table, tableEngine));
    ASSERT_TRUE(table.append());
    ASSERT_TRUE(table.setText("DESCRIPT", "Members"));
    ASSERT_TRUE(table.setText("LAYOUT", "Letter Size, Portrait"));
    ASSERT_TRUE(table.setText("BINARY", "BIN00001.R"));
    ASSERT_TRUE(table.post());
  }
  testsupport::BatchRun print(const QStringList& extra) {
    // The test's cursor lets go of the address file before the batch command opens it.
    cursor.close();
    return testsupport::runBatch(folder, QStringList{"report", "--file", addressPath} + extra);
  }
  QString pdf() const { return folder + "report.pdf"; }
};

TEST_F(ReportBatchTest, RecordsGoOnEachPageAsTheBandHeightsGive) {
  makeFile(20);
  useBands(96, 96, false, 0);
  storeReport();
  const auto run = print({"--report", "Members", "--all", "--pdf", pdf()});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(run.messages.contains("Report Print Completed!"));
  const std::vector<PdfWord> words = pdfWords(pdf());
  EXPECT_EQ(pdfPages(pdf()), 3);
  // Nine one-inch records between the header and the bottom margin.
  for (int i = 0; i < 20; ++i) {
    const QString name = QString("R%1").arg(i + 1, 2, 10, QChar('0'));
    const auto it =
        std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == name; });
    ASSERT_NE(it, words.end()) << name.toStdString();
    // With a one-inch header and a one-inch detail band, the ten inches between the margins leave
    // room for nine records a page. So 20 records fill pages of 9, 9 and 2, and R11 (i = 10) lands
    // on page 2 at 1.5 + 1 = 2.5 inches.
    EXPECT_EQ(it->page, i / 9 + 1) << i;
    EXPECT_NEAR(it->box.top(), 1.5 + i % 9, 0.02) << i;
    EXPECT_NEAR(it->box.left(), 0.625, 0.02) << i;
  }
  int heads = 0;
  for (const PdfWord& w : words) {
    if (w.text != "HEAD") continue;
    ++heads;
    EXPECT_NEAR(w.box.top(), 0.5, 0.02);
    // The n-th HEAD found must be on page n, so each of the three pages carries one, in page
    // order.
    EXPECT_EQ(w.page, heads);
  }
  EXPECT_EQ(heads, 3);
}

TEST_F(ReportBatchTest, AMemoLongerThanAPageComesWholeAndInOrder) {
  QStringList lines;
  for (int i = 1; i <= 150; ++i) lines << QString("word%1 goes here").arg(i);
  // The first record's memo runs to 150 CRLF-separated lines, the second record has none and the
  // third a short one. With only the memo band in use, nothing else prints.
  makeFile({{lines.join("\r\n")}, {}, {"closing words"}});
  useBands(0, 0, true, 0);
  storeReport();
  const auto run = print({"--report", "Members", "--all", "--pdf", pdf()});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  QStringList printed;
  for (const PdfWord& w : pdfWords(pdf())) printed << w.text;
  // Joining every word read back must give the lines in order, then the third record's memo. So no
  // line is lost, repeated or moved at a page break.
  EXPECT_EQ(printed.join(' '), lines.join(' ') + " closing words");
  EXPECT_EQ(pdfPages(pdf()), 3);
}

TEST_F(ReportBatchTest, OneRecordPerPageLeavesNoEmptyPage) {
  makeFile(3);
  useBands(48, 96, false, 0);
  storeReport();
  const auto run = print({"--report", "Members", "--all", "--one-per-page", "--pdf", pdf()});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  // Three records with a half-inch header and a one-inch detail band give three pages, not four.
  EXPECT_EQ(pdfPages(pdf()), 3);
  for (const PdfWord& w : pdfWords(pdf())) {
    // Every record name must sit on the page of its own number: R01 on page 1, R03 on page 3.
    if (w.text.startsWith('R')) EXPECT_EQ(w.text, QString("R0%1").arg(w.page));
  }
}

TEST_F(ReportBatchTest, WhatTheCommandRefuses) {
  makeFile(2);
  storeReport();
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"--builtin", "2", "--one-per-page", "--pdf", pdf()},
       "--one-per-page goes with a designed report (--report)."},
      {{"--report", "Members", "--memo", "--pdf", pdf()},
       "--title, --memo and --codes go with a built-in report (--builtin N)."},
      {{"--report", "Nobody's", "--pdf", pdf()}, "No report is called \"Nobody's\"."},
      {{"--report", "Members", "--builtin", "1", "--pdf", pdf()},
       "Give either --report DESCRIPTION or --builtin N."},
      {{"--pdf", pdf()}, "Give either --report DESCRIPTION or --builtin N."},
  };
  // Each refused run must exit with 1, print its message and leave no PDF behind. Since no case
  // writes one, the file check holds for every later case too.
  for (const auto& c : cases) {
    const auto run = print(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.messages.contains(c.message)) << run.messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
  }
}

}  // namespace
}  // namespace reports
