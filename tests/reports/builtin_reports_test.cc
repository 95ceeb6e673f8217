// The built-in list reports run as the report screen runs them, onto a
// logging canvas: cells at their tab stops and clipped before the next
// column, the records each report leaves out, report 4's three lines kept
// together with its separator rule, codes and memos continuing on new
// pages under a new heading, the record choices, and nothing to print.
#include "reports/builtin_reports.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/clock.h"
#include "layout/layout_values.h"
#include "reports/builtin_reports_print.h"
#include "reports/report_fixture.h"

namespace reports {
namespace {

using platform::TextAlign;

// listName writes "last, first middle." and adds the period only after a middle initial, so a
// missing middle leaves the trailing blank ("Smith, John ") and a missing first name leaves
// "Smith, ". fullName puts the prefix after the comma. fullName gives an empty string when the
// last name is empty, while listName still builds ", Ann B.".
TEST(BuiltInReportNames, NamesJoinTheirPartsAsTheListsShowThem) {
  const struct {
    QString last, prefix, first, middle, list, full;
  } cases[] = {
      {"Smith", "Dr.", "John", "Q", "Smith, John Q.", "Smith, Dr. John Q."},
      {"Smith", "", "John", "", "Smith, John ", "Smith, John "},
      {"Smith", "", "", "", "Smith, ", "Smith, "},
      {"", "Ms.", "Ann", "B", ", Ann B.", ""},  // report 4 prints no name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuiltInReportRun::listName(c.last, c.first, c.middle), c.list);
    EXPECT_EQ(BuiltInReportRun::fullName(c.last, c.prefix, c.first, c.middle), c.full);
  }
  // The choices are compared exactly as the report screen lists them, including the blank that
  // ends report 3's entry.
  EXPECT_EQ(builtInReportNames(),
            QStringList({"1. Name,Address,City,State,Zip,Phone", "2. Name,Organization,Phone,Fax",
                         "3. Organization,Name,Phone,Fax ",
                         "4. All major fields (takes several lines)"}));
}

// SetUp pins the clock, the short date format and the screen resolution so that page dates such as
// "12/13/2026" and positions in inches come out the same on any machine. TearDown puts each of
// them back to its unset value: a null date-time, a null string and zero.
class BuiltInReportTest : public AddressFileTest {
 protected:
  void SetUp() override {
    AddressFileTest::SetUp();
    data::Clock::setNowForTests(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    data::Clock::setShortDateFormatForTests("M/d/yyyy");
    layout::setScreenPixelsPerInch(96);
  }
  void TearDown() override {
    data::Clock::setNowForTests(QDateTime());
    data::Clock::setShortDateFormatForTests(QString());
    layout::setScreenPixelsPerInch(0);
  }

  // Runs the request as the screen's Print button does, without a window,
  // onto the logging canvas.
  BuiltInJobEnd print(const BuiltInReportRequest& request) {
    // runStatus stands in for the status window and runs the report straight onto the logging
    // canvas. previewCanvas is not expected to be called in these tests, so reaching it fails the
    // test, but it still returns a canvas so the job can go on.
    ReportJobHooks hooks;
    hooks.runStatus = [](platform::PrintCanvas& c, FixedReportRun& run, bool) {
      return runWithoutWindow(c, run);
    };
    hooks.previewCanvas = [](const platform::PrintCanvas&) {
      ADD_FAILURE() << "no preview here";
      return std::make_unique<platform::RecordingCanvas>();
    };
    BuiltInReportJob job(engine, ui, {}, hooks);
    // Pages and log are emptied before each run because several tests print more than one report
    // in a loop. texts, endLine and records are then refreshed from this run only.
    canvas.pages.clear();
    canvas.log.clear();
    const BuiltInJobEnd end = job.DoPrintBuiltIns(request, &canvas);
    texts = printedTexts(canvas.pages);
    endLine = job.endLine();
    records = job.recordsPrinted();
    return end;
  }
  // Builds a request for report n with that report's default title. The record scope is AllRecords
  // unless one is passed.
  static BuiltInReportRequest report(
      int n, printing::RecordScope scope = printing::RecordScope::AllRecords) {
    BuiltInReportRequest r;
    r.options.report = n;
    r.options.title = defaultReportTitle(n);
    r.scope = scope;
    return r;
  }
  // The texts printed in a cell starting at x (clipped cells only).
  QStringList cellsAt(double x) const {
    // Only texts printed with a clip rectangle count, and x must match exactly. Unclipped texts
    // such as the page title, which also starts at x 1.0, are left out of the list.
    QStringList out;
    for (const Printed& p : texts)
      if (!p.clip.isNull() && std::abs(p.x - x) < 1e-9) out << p.text;
    return out;
  }
  const Printed* find(const QString& text, int page = 0) const {
    // Returns the first match in print order, or nullptr. page 0 means any page, and pages are
    // numbered from 1.
    for (const Printed& p : texts)
      if (p.text == text && (page == 0 || p.page == page)) return &p;
    return nullptr;
  }
  // The grey rules between report 4's records, per page.
  std::vector<std::vector<double>> separators() const {
    // Picks out lines drawn with the grey 0xC0C0C0 pen and keeps the y they start at. Every page
    // gets an inner vector, even one with no rules, so index i holds page i + 1.
    std::vector<std::vector<double>> out;
    for (const platform::PageOps& page : canvas.pages) {
      out.emplace_back();
      for (const platform::PageOp& op : page)
        if (const auto* l = std::get_if<platform::LineOp>(&op))
          if (l->pen.color == QColor(0xC0, 0xC0, 0xC0)) out.back().push_back(l->from.y());
    }
    return out;
  }

  platform::LoggingCanvas canvas;
  std::vector<Printed> texts;
  QString endLine;
  int records = 0;
};

// Each clip ends 0.2 inch before the next tab stop. For report 1's name cell that is 1 + 1.75 -
// 0.2 = 2.55, which is short of the address column at 2.75, so a long name cannot run into it. The
// last columns end at 8.4 and 8.35.
TEST_F(BuiltInReportTest, CellsStartAtTheirTabStopsAndAreClippedBeforeTheNextColumn) {
  makeFile({Row{{"LNAME", "Smith"},
                {"FNAME", "John"},
                {"MIDDLE", "Q"},
                {"ORG", "Springfield Historic Society"},
                {"STREET", "12 Elm St"},
                {"CITY", "Springfield"},
                {"STATE", "IL"},
                {"ZIP", "62704"},
                {"PHONE", "555-1234"},
                {"FAX", "555-9876"}}});
  // widths holds the distance from each column's start to the next tab stop, and the clip width is
  // taken from it.
  const struct {
    int report;
    QStringList cells;
    double starts[4];
    double widths[4];
  } cases[] = {
      {1,
       {"Smith, John Q.", "12 Elm St", "Springfield, IL  62704 ", "555-1234"},
       {1, 2.75, 4.9, 6.9},
       {1.75, 2.15, 2.0, 1.5}},
      {2,
       {"Smith, John Q.", "Springfield Historic Society", "555-1234", "555-9876"},
       {1, 3, 5.5, 7},
       {2.0, 2.5, 1.5, 1.35}},
      {3,
       {"Springfield Historic Society", "Smith, John Q.", "555-1234", "555-9876"},
       {1, 3.5, 5.5, 7},
       {2.5, 2.0, 1.5, 1.35}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(print(report(c.report)), BuiltInJobEnd::Completed) << c.report;
    EXPECT_EQ(endLine, "\rReport Print Completed!");
    for (int i = 0; i < 4; ++i) {
      const Printed* p = find(c.cells[i]);
      ASSERT_NE(p, nullptr) << c.report << ": " << c.cells[i].toStdString();
      EXPECT_NEAR(p->x, c.starts[i], 1e-9) << c.report << ' ' << i;
      EXPECT_NEAR(p->clip.left(), c.starts[i], 1e-3) << c.report << ' ' << i;
      EXPECT_NEAR(p->clip.right(), c.starts[i] + c.widths[i] - 0.2, 1e-3) << c.report << ' ' << i;
      EXPECT_EQ(p->font, "Arial");
      EXPECT_EQ(p->points, 9);
      EXPECT_FALSE(p->bold);
      // Within the line: the clip holds the text's height.
      EXPECT_GE(p->y, p->clip.top() - 1e-3);
      EXPECT_LT(p->y, p->clip.bottom());
    }
    // The row lies just below the upper rule, a line of Arial 9 high.
    EXPECT_NEAR(find(c.cells[0])->clip.top(), 1.25, 1e-3);
    // 9 points times 1.2 line spacing over 72 points an inch gives a row 0.15 inch high.
    EXPECT_NEAR(find(c.cells[0])->clip.height(), 9 * 1.2 / 72, 1e-3);
  }
}

TEST_F(BuiltInReportTest, ListsLeaveOutRecordsWithoutTheirKeyAndReport4PrintsThemAll) {
  // The rows are: Adams (last name and organisation), a row with no last name but organisation
  // Acme, Brown with a last name only, and a deleted row. The deleted row appears in no report.
  makeFile({Row{{"LNAME", "Adams"}, {"ORG", "Zeta Works"}},
            Row{{"FNAME", "Nolast"}, {"ORG", "Acme"}}, Row{{"LNAME", "Brown"}},
            Row{{"LNAME", "Dead"}, {"ORG", "Dead Org"}, {"ISDEL", "T"}}});
  const struct {
    int report;
    double column;
    QStringList cells;
  } cases[] = {
      {1, 1.0, {"Adams, ", "Brown, "}},
      {2, 1.0, {"Adams, ", "Brown, "}},
      {3, 1.0, {"Acme", "Zeta Works"}},
      {4, 3.75, {"Acme", "Zeta Works"}},  // titles and organisations, in last-name order
  };
  for (const auto& c : cases) {
    ASSERT_EQ(print(report(c.report)), BuiltInJobEnd::Completed) << c.report;
    EXPECT_EQ(cellsAt(c.column), c.cells) << c.report;
    // Reports 1 and 2 skip the row with no last name, report 3 skips Brown, who has no
    // organisation, and report 4 prints all three rows that are not deleted.
    EXPECT_EQ(records, c.report == 4 ? 3 : 2) << c.report;
  }
  // After the loop the texts are report 4's. The row with no last name gets no name cell, matching
  // the empty fullName in the names test.
  EXPECT_EQ(cellsAt(1.0), QStringList({"Adams, ", "Brown, "}));  // report 4's names
}

TEST_F(BuiltInReportTest, Report4KeepsEachRecordsThreeLinesOnOnePage) {
  QList<Row> rows;
  for (int i = 1; i <= 40; ++i) {
    // Zero-padding gives each record its own texts, such as "N07" and "555-0107", so find picks
    // out that record's lines.
    const QString n = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    rows << Row{
        {"LNAME", "N" + n},      {"FNAME", "First"},         {"TITLE", "Clerk"},
        {"ORG", "Org " + n},     {"STREET", n + " Main St"}, {"CITY", "Troy"},
        {"STATE", "NY"},         {"ZIP", "12180"},           {"COUNTRY", "USA"},
        {"PHONE", "555-01" + n}, {"FAX", "555-02" + n},      {"EMAIL", "n" + n + "@example.com"},
        {"DATE", "20240131"}};
  }
  makeFile(rows);
  ASSERT_EQ(print(report(4)), BuiltInJobEnd::Completed);
  // With a rule taking one line, a page holds 16 records at 4 lines each (64 lines), plus 3 lines
  // for a 17th. 17 + 17 + 6 = 40 gives three pages.
  ASSERT_EQ(canvas.pages.size(), 3u);
  // 9 inches of section hold 67 lines of Arial 8; a record takes three and
  // its rule one: 16 records with their rules, then a 17th on the last
  // three lines, without a rule.
  std::vector<int> perPage(3);
  for (int i = 1; i <= 40; ++i) {
    const QString n = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    const Printed* name = find("N" + n + ", First ");
    const Printed* email = find("n" + n + "@example.com");
    ASSERT_TRUE(name && email) << i;
    EXPECT_EQ(name->page, email->page) << i;
    // Name and email are the first and third lines of a record: 2 × 8 × 1.2 / 72 ≈ 0.267 inch
    // apart.
    EXPECT_NEAR(email->y - name->y, 2 * 8 * 1.2 / 72, 1e-9) << i;
    ++perPage[size_t(name->page - 1)];
    EXPECT_TRUE(find("Clerk, Org " + n)) << i;
    EXPECT_TRUE(find("Troy, NY, 12180")) << i;
    EXPECT_TRUE(find("Ph: 555-01" + n + "  Fax: 555-02" + n + "  ")) << i;
  }
  EXPECT_EQ(perPage, std::vector<int>({17, 17, 6}));
  const auto rules = separators();
  EXPECT_EQ(rules[0].size(), 16u);
  EXPECT_EQ(rules[1].size(), 16u);
  // Page 3's six records each end with a rule, because the last one is not squeezed into the final
  // three lines.
  EXPECT_EQ(rules[2].size(), 6u);         // room left after the last record
  // The stored "20240131" is printed in the M/d/yyyy format set in SetUp.
  EXPECT_NE(find("1/31/2024"), nullptr);  // the date as the record shows it
  for (int page : {1, 2, 3}) {
    EXPECT_NE(find(QStringLiteral("Page %1").arg(page), page), nullptr);
    for (const char* h : {"Name", "Title and Organization", "Street", "City/State/Zip", "Country",
                          "Phone,Fax", "Email", "Date"})
      EXPECT_NE(find(h, page), nullptr) << h << ' ' << page;
  }
}

TEST_F(BuiltInReportTest, EveryPageHasItsTitlePageNumberDateAndRules) {
  QList<Row> rows;
  // Two-digit numbers make Name00 to Name59 fill page 1, so Name60 is the 61st row and the first
  // on page 2.
  for (int i = 0; i < 70; ++i)
    rows << Row{{"LNAME", QStringLiteral("Name%1").arg(i, 2, 10, QChar('0'))}};
  makeFile(rows);
  BuiltInReportRequest r = report(1);
  r.options.title = "Members";
  ASSERT_EQ(print(r), BuiltInJobEnd::Completed);
  // The rules at 1.25 and 10.25 inches leave 9 inches: 648 points / 10.8 points a row = 60 rows.
  ASSERT_EQ(canvas.pages.size(), 2u);  // 60 rows of Arial 9 a page
  EXPECT_EQ(find("Name60, ")->page, 2);
  for (int page : {1, 2}) {
    const Printed* title = find("Members", page);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, "Times New Roman");
    EXPECT_EQ(title->points, 14);
    EXPECT_TRUE(title->bold);
    EXPECT_NEAR(title->x, 1.0, 1e-9);
    const Printed* number = find(QStringLiteral("Page %1").arg(page), page);
    const Printed* date = find("12/13/2026", page);
    ASSERT_TRUE(number && date);
    EXPECT_EQ(number->align, TextAlign::Right);
    EXPECT_EQ(date->align, TextAlign::Right);
    EXPECT_NEAR(number->x, 8.25, 1e-9);
    EXPECT_GT(date->y, number->y);
    for (const char* h : {"Name", "Address", "City/St/Zip", "Phone"}) {
      const Printed* heading = find(h, page);
      ASSERT_NE(heading, nullptr) << h;
      EXPECT_TRUE(heading->bold);
      EXPECT_LT(heading->y, 1.25);
    }
    std::vector<double> rules;
    for (const platform::PageOp& op : canvas.pages[size_t(page - 1)])
      if (const auto* l = std::get_if<platform::LineOp>(&op)) rules.push_back(l->from.y());
    // A list report draws exactly the two page rules, with no rules between rows.
    EXPECT_EQ(rules, std::vector<double>({1.25, 10.25})) << page;
  }
}

TEST_F(BuiltInReportTest, CodesAndALongMemoContinueOnTheNextPageUnderANewHeading) {
  QStringList memo;
  for (int i = 1; i <= 100; ++i) memo << QStringLiteral("Line %1").arg(i, 3, 10, QChar('0'));
  makeFile({Row{{"LNAME", "Adams"}, {"CODES", "VIP"}, {"MEMO", memo.join("\r\n")}},
            Row{{"LNAME", "Brown"}, {"CODES", "NEW"}}});
  BuiltInReportRequest r = report(2);
  r.options.printMemo = true;
  r.options.printCodes = true;
  ASSERT_EQ(print(r), BuiltInJobEnd::Completed);
  ASSERT_EQ(canvas.pages.size(), 2u);
  // The row, its codes, then 58 memo lines fill the 60 lines of page 1.
  const Printed* codes = find("Codes: VIP");
  ASSERT_NE(codes, nullptr);
  // Codes are indented to 1.05 inch and memo lines to 1.1, both inside the name column at 1.0.
  EXPECT_NEAR(codes->x, 1.05, 1e-9);
  QStringList printedMemo;
  for (const Printed& p : texts)
    if (p.text.startsWith("Line ")) {
      printedMemo << p.text;
      EXPECT_NEAR(p.x, 1.1, 1e-9);
      EXPECT_EQ(p.page, p.text.mid(5).toInt() <= 58 ? 1 : 2) << p.text.toStdString();
    }
  EXPECT_EQ(printedMemo, memo);
  EXPECT_NE(find("Page 2", 2), nullptr);
  EXPECT_NE(find("Organization", 2), nullptr);
  // Brown's row follows the memo on page 2, with its codes; no memo, no lines.
  EXPECT_EQ(find("Brown, ")->page, 2);
  EXPECT_NEAR(find("Codes: NEW")->y - find("Line 100")->y, 2 * 9 * 1.2 / 72, 1e-9);
}

TEST_F(BuiltInReportTest, EachRecordChoiceWalksItsRecordsAndPutsTheViewBack) {
  // The record numbers are Adams 1, Brown 2 (deleted), Clark 3 and Davis 4. The filter leaves out
  // Brown and Clark.
  makeFile({Row{{"LNAME", "Adams"}}, Row{{"LNAME", "Brown"}, {"ISDEL", "T"}},
            Row{{"LNAME", "Clark"}}, Row{{"LNAME", "Davis"}}});
  const QString filter = "NOT ISDEL .AND. LNAME <> \"Clark\"";
  using printing::RecordScope;
  const struct {
    RecordScope scope;
    bool fromCurrent;
    uint32_t current;
    QStringList names;
    bool outOfRange;
  } cases[] = {
      {RecordScope::AllRecords, false, 4, {"Adams, ", "Clark, ", "Davis, "}, false},
      {RecordScope::MatchingFilter, false, 4, {"Adams, ", "Davis, "}, false},
      {RecordScope::CurrentRecord, false, 3, {"Clark, "}, false},
      {RecordScope::MatchingFilter, true, 4, {"Davis, "}, false},
      {RecordScope::AllRecords, true, 3, {"Clark, ", "Davis, "}, false},
      {RecordScope::MatchingFilter, true, 3, {"Adams, ", "Davis, "}, true},
  };
  for (const auto& c : cases) {
    // The filter, order, current record and ui messages are reset before every case, so the checks
    // after printing show that the job put back what it found.
    ASSERT_TRUE(engine.query(filter));
    ASSERT_TRUE(engine.setOrder("CITY"));
    cursor.goTo(c.current);
    ui.clear();
    BuiltInReportRequest r = report(1, c.scope);
    r.fromCurrent = c.fromCurrent;
    ASSERT_EQ(print(r), BuiltInJobEnd::Completed);
    // AllRecords still skips the deleted Brown. CurrentRecord prints Clark even though the filter
    // excludes him. With fromCurrent and MatchingFilter, a current record outside the filter
    // (Clark) gives the message and the run starts from the first matching record.
    EXPECT_EQ(cellsAt(1.0), c.names) << int(c.scope) << ' ' << c.current;
    EXPECT_EQ(ui.infoTexts(),
              c.outOfRange
                  ? QStringList{"Current record is out of range. Starting with first record"}
                  : QStringList{});
    EXPECT_EQ(engine.dbFilter(), filter);
    EXPECT_EQ(engine.tagName(engine.indexOrd()), "CITY");
    EXPECT_EQ(cursor.recNo(), c.current);
  }
}

TEST_F(BuiltInReportTest, NothingToPrintSaysSoAndStartsNoPage) {
  // The second record has no last name and no record has an organisation. The first case's filter
  // matches nothing, so neither case has a record to print.
  makeFile({Row{{"LNAME", "Adams"}}, Row{{"FNAME", "Nolast"}}});
  const struct {
    int report;
    QString view;
  } cases[] = {
      {1, "NOT ISDEL .AND. LNAME = \"Z\""},  // the filter holds none
      {3, "NOT ISDEL"},                      // no record has an organisation
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(engine.query(c.view));
    ui.clear();
    EXPECT_EQ(print(report(c.report, printing::RecordScope::MatchingFilter)),
              BuiltInJobEnd::NoRecords);
    EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
    // An empty log shows that no page was started and nothing was drawn.
    EXPECT_TRUE(canvas.log.isEmpty()) << canvas.log.join('\n').toStdString();
    EXPECT_EQ(engine.dbFilter(), c.view);
  }
}

}  // namespace
}  // namespace reports
