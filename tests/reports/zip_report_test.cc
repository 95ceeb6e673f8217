// The ZIP code count report on a logging canvas: the title, page number and
// frame of every page, four columns of 54 rows on Letter, the key left and
// the whole count right in their cells, odd rows shaded, and the fifth
// column's worth of lines on a new page.
#include "reports/zip_report.h"

#include <gtest/gtest.h>

#include "platform/scripted_ui.h"
#include "reports/count_zip_codes.h"
#include "reports/report_fixture.h"

namespace reports {
namespace {

using platform::TextAlign;

struct Drawn {
  std::vector<Printed> texts;
  std::vector<std::vector<QRectF>> shaded;  // per page
  std::vector<int> lines;                   // per page
};

Drawn runReport(const QStringList& lines, platform::LoggingCanvas& canvas) {
  ZipReportRun run(lines);
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintReport(c); };
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintReport(c); };
  EXPECT_TRUE(canvas.runPrintJob().completed());
  Drawn d;
  d.texts = printedTexts(canvas.pages);
  for (const platform::PageOps& page : canvas.pages) {
    d.shaded.emplace_back();
    d.lines.push_back(0);
    for (const platform::PageOp& op : page) {
      if (const auto* s = std::get_if<platform::ShapeOp>(&op)) {
        if (s->brush.style == platform::BrushStyle::Solid) d.shaded.back().push_back(s->rect);
      } else if (std::holds_alternative<platform::LineOp>(op)) {
        ++d.lines.back();
      }
    }
  }
  return d;
}

const Printed* find(const std::vector<Printed>& texts, const QString& text, int page = 0) {
  for (const Printed& p : texts)
    if (p.text == text && (page == 0 || p.page == page)) return &p;
  return nullptr;
}

TEST(ZipReport, FourColumnsAPageWithWholeCountsRightAligned) {
  QStringList lines;
  for (int i = 0; i < 230; ++i) lines << zipCountLine(QString::number(10000 + i), i + 1);
  lines[0] = zipCountLine("10000", 1234567);
  platform::LoggingCanvas canvas;
  const Drawn d = runReport(lines, canvas);
  ASSERT_EQ(canvas.pages.size(), 2u);

  for (int page : {1, 2}) {
    const Printed* title = find(d.texts, "Zip Code Count Report", page);
    ASSERT_NE(title, nullptr) << page;
    EXPECT_TRUE(title->bold);
    EXPECT_DOUBLE_EQ(title->x, 0.5);
    EXPECT_LT(title->y, 1.0);  // above the frame
    const Printed* number = find(d.texts, QStringLiteral("Page %1").arg(page), page);
    ASSERT_NE(number, nullptr) << page;
    EXPECT_FALSE(number->bold);
    EXPECT_GT(number->y, 10.0);  // below it
    // The box's four sides and the three lines between the columns.
    EXPECT_EQ(d.lines[size_t(page - 1)], 7) << page;
  }

  // 9 inches of section hold 54 lines of Arial 10: the 55th starts the
  // second column, the 217th the second page.
  const struct {
    int line;
    int page;
    double keyX;
    double countX;
  } cells[] = {
      {0, 1, 0.55, 1.7},      {53, 1, 0.55, 1.7},     {54, 1, 2.425, 3.575}, {161, 1, 4.3, 5.45},
      {162, 1, 6.175, 7.325}, {215, 1, 6.175, 7.325}, {216, 2, 0.55, 1.7},   {229, 2, 0.55, 1.7},
  };
  for (const auto& c : cells) {
    const QString key = QString::number(10000 + c.line);
    const Printed* k = find(d.texts, key);
    ASSERT_NE(k, nullptr) << key.toStdString();
    EXPECT_EQ(k->page, c.page) << key.toStdString();
    EXPECT_NEAR(k->x, c.keyX, 1e-9) << key.toStdString();
    EXPECT_EQ(k->align, TextAlign::Left);
    const QString count = c.line == 0 ? "1,234,567" : QString::number(c.line + 1);
    const Printed* n = find(d.texts, count, c.page);
    ASSERT_NE(n, nullptr) << count.toStdString();
    EXPECT_EQ(n->align, TextAlign::Right);
    EXPECT_NEAR(n->x, c.countX, 1e-9) << count.toStdString();
    EXPECT_NEAR(n->y, k->y, 1e-9) << count.toStdString();
  }

  // Rows 1, 3, 5 ... of every column: three cells shaded each, across the
  // column's whole width.
  const size_t oddRowsPage1 = 4 * 27;
  ASSERT_EQ(d.shaded[0].size(), 3 * oddRowsPage1);
  EXPECT_NEAR(d.shaded[0][0].left(), 0.5, 1e-9);
  EXPECT_NEAR(d.shaded[0][2].right(), 0.5 + kZipColumnWidth, 1e-9);
  EXPECT_NEAR(d.shaded[0][3].top() - d.shaded[0][0].top(), 2 * 10 * 1.2 / 72, 1e-9);
  EXPECT_EQ(d.shaded[1].size(), 3u * 7);  // 14 lines on page 2
}

TEST(ZipReport, TheEmptyLinesTakeRowsAndBlankPrintsItsCount) {
  platform::LoggingCanvas canvas;
  const Drawn d = runReport({"12345     2", "", "", "K1A 0     1", "BLANK     3"}, canvas);
  ASSERT_EQ(canvas.pages.size(), 1u);
  const Printed* k = find(d.texts, "K1A 0");
  const Printed* first = find(d.texts, "12345");
  const Printed* blank = find(d.texts, "BLANK");
  ASSERT_TRUE(k && first && blank);
  const double line = 10 * 1.2 / 72;
  EXPECT_NEAR(k->y - first->y, 3 * line, 1e-9);
  EXPECT_NEAR(blank->y - first->y, 4 * line, 1e-9);
  EXPECT_NE(find(d.texts, "3"), nullptr);
  EXPECT_EQ(d.shaded[0].size(), 3u * 3);  // rows 1, 3 and 5
}

}  // namespace
}  // namespace reports

namespace reports {
namespace {

// A job that fails says so in its own words and opens no preview: the
// report's runs and the ZIP count's each have theirs.
TEST(ReportJobEnds, AFailedJobSaysFailedAndShowsNoPreview) {
  const struct {
    bool zip;
    bool preview;
    const char* line;
  } cases[] = {
      {true, false, "\rPrint Failed!"},
      {true, true, "\rPreview Failed!"},
      {false, false, "\rReport Print Failed!"},
      {false, true, "\rReport Preview Failed!"},
  };
  for (const auto& c : cases) {
    platform::ScriptedUi ui;
    bool previewed = false;
    ReportJobHooks hooks;
    hooks.printerCanvas = [] { return std::make_unique<platform::LoggingCanvas>(); };
    hooks.runStatus = [](platform::PrintCanvas&, FixedReportRun&, bool) {
      printing::PrintStatusOutcome failed;
      failed.job = {platform::JobOutcome::Failed, "The printer is out of paper."};
      return failed;
    };
    hooks.showPreview = [&](std::shared_ptr<const platform::Recording>, platform::PrintCanvas*) {
      previewed = true;
    };
    QString line;
    FixedJobEnd end;
    if (c.zip) {
      end = DoThePrintJob({"12345     1"}, c.preview, ui, {}, hooks, &line);
    } else {
      ReportJobSettings settings;
      settings.texts = fixedReportStatusTexts();
      ReportJob job(ui, {}, hooks, settings);
      ZipReportRun run({});
      end = job.run(run, c.preview);
      line = job.endLine();
    }
    EXPECT_EQ(end, FixedJobEnd::Failed) << c.line;
    EXPECT_EQ(line, c.line);
    EXPECT_FALSE(previewed) << c.line;
  }
}

// A print job that fails on its second page, straight through.
TEST(ReportJobEnds, AFailureInTheMiddleOfTheZipReportEndsItFailed) {
  platform::ScriptedUi ui;
  platform::LoggingCanvas* canvas = nullptr;
  ReportJobHooks hooks;
  hooks.printerCanvas = [&canvas]() -> std::unique_ptr<platform::PrintCanvas> {
    auto c = std::make_unique<platform::LoggingCanvas>();
    c->failAtPage = 2;
    canvas = c.get();
    return c;
  };
  hooks.runStatus = [](platform::PrintCanvas& c, FixedReportRun& run, bool) {
    return runWithoutWindow(c, run);
  };
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << zipCountLine(QString::number(10000 + i), 1);
  QString line;
  EXPECT_EQ(DoThePrintJob(lines, false, ui, {}, hooks, &line), FixedJobEnd::Failed);
  EXPECT_EQ(line, "\rPrint Failed!");
}

}  // namespace
}  // namespace reports
