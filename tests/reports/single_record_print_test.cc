// The current-record printout on a logging canvas: the ticked fields with
// their labels in print order (an empty field keeps its label), the page
// heading, only the memo, and a memo longer than the page.
#include "reports/single_record_print.h"

#include <gtest/gtest.h>

#include "data/clock.h"
#include "layout/layout_values.h"
#include "platform/canvas_painter.h"
#include "reports/report_fixture.h"

namespace reports {
namespace {

// Fixture that pins the clock, the short date format and the screen resolution so the printed date
// text and every inch position checked below come out the same on any machine; TearDown sets each
// back to an empty or zero value so the overrides do not carry into other tests.
class SingleRecordPrintTest : public AddressFileTest {
 protected:
  void SetUp() override {
    AddressFileTest::SetUp();
    // The heading's date expected in the memo test is this fixed moment formatted with M/d/yyyy.
    data::Clock::setNowForTests(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    data::Clock::setShortDateFormatForTests("M/d/yyyy");
    layout::setScreenPixelsPerInch(96);
  }
  void TearDown() override {
    data::Clock::setNowForTests(QDateTime());
    data::Clock::setShortDateFormatForTests(QString());
    layout::setScreenPixelsPerInch(0);
  }
  // Builds one SingleRecordRun over the test cursor, routes the canvas's before-print and print
  // callbacks into it, runs the job expecting completion, and returns every text drawn on every
  // page; the callbacks capture the local run by reference, so they are only valid during this
  // call and are replaced on the next one.
  std::vector<Printed> run(const PrintChoices& choices) {
    SingleRecordRun r(cursor, choices);
    canvas.setDefaultMargins(0, 0, 0.5, 0.5);
    canvas.onBeforePrint = [&r](platform::PrintCanvas& c) { r.BeforePrintReport(c); };
    canvas.onPrint = [&r](platform::PrintCanvas& c) { r.PrintReport(c); };
    EXPECT_TRUE(canvas.runPrintJob().completed());
    return printedTexts(canvas.pages);
  }
  platform::LoggingCanvas canvas;
};

TEST_F(SingleRecordPrintTest, EveryTickedFieldPrintsItsLabelAndValueInOrder) {
  makeFile(
      {Row{{"PREFIX", "Dr."},    {"LNAME", "Smith"},    {"FNAME", "John"},   {"MIDDLE", "Q"},
           {"TITLE", "Curator"}, {"ORG", "Elm Museum"}, {"STREET", "1 Elm"}, {"STREET2", "Suite 2"},
           {"CITY", "Troy"},     {"STATE", "NY"},       {"ZIP", "12180"},    {"COUNTRY", "USA"},
           {"PHONE", "555-1"},   {"PHONE2", ""},        {"FAX", "555-3"},    {"EMAIL", "j@e.org"},
           {"USER1", "One"},     {"USER2", "Two"},      {"CODES", "VIP"},    {"DATE", "20240131"},
           {"MEMO", "Note"}}});
  PrintChoices choices = allChoices();
  // Index 4 is the Title box, so "Title" is absent from the expected labels between Middle and
  // Organization.
  choices[4] = false;  // Title
  const std::vector<Printed> texts = run(choices);
  QStringList labels;
  QStringList values;
  double lastY = 0;
  for (const Printed& p : texts) {
    // Labels are the bold texts at 1 inch, values the plain texts at 2.25 inches; each label must
    // sit lower than the one before, starting below 0.
    if (std::abs(p.x - 1.0) < 1e-9 && p.bold) {
      labels << p.text;
      EXPECT_GT(p.y, lastY);
      lastY = p.y;
    } else if (std::abs(p.x - 2.25) < 1e-9 && !p.bold) {
      values << p.text;
      // A value shares the y of the label printed just before it.
      EXPECT_NEAR(p.y, lastY, 1e-9) << p.text.toStdString();
    }
  }
  EXPECT_EQ(labels,
            QStringList({"Prefix", "Last", "First", "Middle", "Organization", "Address 1",
                         "Address 2", "City", "State", "Zip/Postal", "Country", "Phone 1",
                         "Phone 2", "Fax", "E-Mail", "Comment 1", "Comment 2", "Codes", "Date"}));
  // Phone 2 is empty: its label prints, its value is nothing to draw.
  EXPECT_EQ(values, QStringList({"Dr.", "Smith", "John", "Q", "Elm Museum", "1 Elm", "Suite 2",
                                 "Troy", "NY", "12180", "USA", "555-1", "555-3", "j@e.org", "One",
                                 "Two", "VIP", "1/31/2024"}));
  // The memo last, in italics across the page.
  ASSERT_EQ(texts.back().text, "Note");
  EXPECT_TRUE(texts.back().italic);
  EXPECT_NEAR(texts.back().x, 1.0, 1e-9);
  for (const Printed& p : texts) {
    // Heading, labels, values and memo all share one font and size.
    EXPECT_EQ(p.font, "Times New Roman");
    EXPECT_EQ(p.points, 10);
  }
}

TEST_F(SingleRecordPrintTest, OnlyTheMemoGivesTheHeadingAnEmptyLineAndTheMemoInItalics) {
  makeFile({Row{{"LNAME", "Smith"}, {"MEMO", "First line\r\nSecond line"}}});
  // Value-initialised, so every choice is false except the memo.
  PrintChoices choices{};
  choices[kMemoChoice] = true;
  const std::vector<Printed> texts = run(choices);
  // Exactly four texts: page number, date, and the memo split at its CRLF into two lines.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "Page 1");
  EXPECT_EQ(texts[0].align, platform::TextAlign::Right);
  EXPECT_NEAR(texts[0].x, 7.5, 1e-9);
  EXPECT_EQ(texts[1].text, "12/13/2026");
  EXPECT_EQ(texts[2].text, "First line");
  EXPECT_EQ(texts[3].text, "Second line");
  // 10-point text with 1.2 leading over 72 points per inch gives 1/6 inch per line.
  const double line = 10 * 1.2 / 72;
  for (int i : {2, 3}) {
    EXPECT_TRUE(texts[size_t(i)].italic);
    EXPECT_NEAR(texts[size_t(i)].x, 1.0, 1e-9);
  }
  // The first line under the upper rule is left free, then the new line
  // after the fields, then the memo's empty line.
  platform::FontSettings italic;
  italic.name = "Times New Roman";
  italic.points = 10;
  italic.italic = true;
  // Four lines below the upper rule at 1.0 is 1.0 + 4/6 ≈ 1.667 inches, less the italic font's
  // descent to reach the baseline.
  EXPECT_NEAR(texts[2].y, 1.0 + 4 * line - platform::fontDescentInches(italic), 1e-9);
  // The rules at the top and bottom of the section, one inch in.
  std::vector<double> rules;
  // The rules are the line operations on page 1; only their starting y is compared.
  for (const platform::PageOp& op : canvas.pages[0])
    if (const auto* l = std::get_if<platform::LineOp>(&op)) rules.push_back(l->from.y());
  EXPECT_EQ(rules, std::vector<double>({1.0, 10.0}));
}

TEST_F(SingleRecordPrintTest, AMemoLongerThanThePageContinuesUnderANewHeading) {
  QStringList memo;
  for (int i = 1; i <= 80; ++i) memo << QStringLiteral("Line %1").arg(i, 2, 10, QChar('0'));
  makeFile({Row{{"LNAME", "Smith"}, {"MEMO", memo.join("\r\n")}}});
  const std::vector<Printed> texts = run(allChoices());
  ASSERT_EQ(canvas.pages.size(), 2u);
  QStringList printed;
  int firstOnPage2 = 0;
  for (const Printed& p : texts) {
    if (!p.text.startsWith("Line ")) continue;
    printed << p.text;
    // Above 1 means the first page kept some memo lines rather than moving the whole memo to page
    // 2.
    if (p.page == 2 && firstOnPage2 == 0) firstOnPage2 = p.text.mid(5).toInt();
  }
  // Across the page break no memo line is lost, repeated or reordered.
  EXPECT_EQ(printed, memo);
  EXPECT_GT(firstOnPage2, 1);
  bool heading2 = false;
  for (const Printed& p : texts) heading2 = heading2 || (p.page == 2 && p.text == "Page 2");
  EXPECT_TRUE(heading2);
}

}  // namespace
}  // namespace reports
