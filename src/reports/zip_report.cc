// ZipReportRun, TZipReport and DoThePrintJob: see zip_report.h.
#include "reports/zip_report.h"

#include "reports/report_lines.h"

namespace reports {

namespace {

// Four columns of kZipColumnWidth make 4 × 1.875 = 7.5 inches across a page.
constexpr int kColumnsPerPage = 4;
// Odd rows of each column take this shade; even rows take none.
constexpr int kOddRowShade = 5;  // percent

}  // namespace

printing::PrintStatusTexts zipReportStatusTexts() {
  printing::PrintStatusTexts t;
  t.printCaption = QStringLiteral("Print Status");
  t.previewCaption = QStringLiteral("Preview Status");
  t.printingLine = QStringLiteral("Printing Page %p\r%0\r%1");
  // Previewing shows the same progress line as printing.
  t.previewingLine = t.printingLine;
  t.askCancel = QStringLiteral("Cancel Printing?");
  t.askCancelCaption = QStringLiteral("CANCEL");
  t.printCanceled = QStringLiteral("\rPrint Canceled!");
  t.previewCanceled = QStringLiteral("\rPreview Canceled!");
  t.previewStopped = QStringLiteral("\rPreview Stopped at page %p!");
  t.printCompleted = QStringLiteral("\rPrint Completed!");
  t.printFailed = QStringLiteral("\rPrint Failed!");
  t.previewFailed = QStringLiteral("\rPreview Failed!");
  return t;
}

void ZipReportRun::HeaderFooter(platform::PrintCanvas& c) {
  // Origin back to 0 so the title, page number and frame sit on the page, not shifted to the
  // current column.
  c.setHorizontalOrigin(0);
  c.setTextBold(true);
  // The title goes a quarter inch above the body section, the page number on its bottom edge.
  startLineAt(c, c.marginLeft(), c.sectionTop() - 0.25);
  c.printText(QStringLiteral("Zip Code Count Report"));
  c.setTextBold(false);
  startLineAt(c, c.marginLeft(), c.sectionBottom());
  c.printText(QStringLiteral("Page ") + QString::number(c.currentPage()));
  c.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, 1);
  const double left = c.sectionLeft(), top = c.sectionTop();
  const double right = c.sectionRight(), bottom = c.sectionBottom();
  c.moveToPoint(left, top);
  c.lineToPoint(right, top);
  c.lineToPoint(right, bottom);
  c.lineToPoint(left, bottom);
  c.lineToPoint(left, top);
  // Three dividers at 1.875, 3.75 and 5.625 inches from the section's left.
  for (int column = 1; column < kColumnsPerPage; ++column) {
    c.moveToPoint(left + column * kZipColumnWidth, top);
    c.lineToPoint(left + column * kZipColumnWidth, bottom);
  }
}

void ZipReportRun::PrintZipReport(platform::PrintCanvas& c) {
  c.clearTabs();
  c.setTextFont(QStringLiteral("Arial"), 10);
  c.setMarginLeft(0.5);
  c.setMarginRight(0.5);
  c.setMarginTop(1);
  c.setMarginBottom(1);
  c.resetSection();
  // Three cells of 0.625 fill one column of 1.875: key left, count right, an empty third.
  c.addTab(platform::PrintCanvas::kAfterPrevious, platform::TabJustify::Left, kZipCellWidth, 5,
           platform::BoxNone, 0);
  c.addTab(platform::PrintCanvas::kAfterPrevious, platform::TabJustify::Right, kZipCellWidth, 5,
           platform::BoxNone, 0);
  c.addTab(platform::PrintCanvas::kAfterPrevious, platform::TabJustify::Left, kZipCellWidth, 5,
           platform::BoxNone, 0);
  // The first page's frame is drawn before any row.
  HeaderFooter(c);
  int column = 0;
  int row = 0;
  c.setHorizontalOrigin(0);
  c.firstLine();
  for (const QString& line : lines_) {
    // A full column moves the origin one column right and starts at its first line; after the
    // fourth, a new page with its frame starts again at column 0, and row restarts so each column
    // opens shaded.
    if (linesLeft(c) == 0) {
      row = 0;
      if (++column == kColumnsPerPage) {
        c.newPage();
        HeaderFooter(c);
        column = 0;
      }
      c.setHorizontalOrigin(column * kZipColumnWidth);
      c.firstLine();
    }
    // row is counted before the test: rows 1, 3 and 5 get 5 percent, rows 2 and 4 none.
    const int shade = ++row % 2 == 1 ? kOddRowShade : 0;
    auto cell = [&](const QString& text) {
      c.nextTab();
      // The shade goes on the tab nextTab just moved to, before its text prints.
      c.currentTab().shade = shade;
      c.printTab(text);
    };
    // The first five characters print as the key.
    cell(line.left(5));
    // Everything after the key: a count of a million or more prints whole.
    cell(line.mid(5).trimmed());
    // The third cell prints empty, shaded like the others.
    cell(QString());
    c.advanceLine();
    if (shouldStop(c)) break;
  }
  // Reset so drawing after the report is not offset by the last column.
  c.setHorizontalOrigin(0);
}

TZipReport::TZipReport(platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                       platform::Ui& ui, platform::Help* help, QWidget* parent)
    : TReportStatus(canvas, run, preview, zipReportStatusTexts(), ui, help, parent) {
  setObjectName(QStringLiteral("TZipReport"));
}

FixedJobEnd DoThePrintJob(const QStringList& lines, bool preview, platform::Ui& ui,
                           const printing::PrintServices& services, ReportJobHooks hooks,
                           QString* endLine, platform::PrintCanvas* printer) {
  ReportJobSettings settings;
  settings.previewCaption = QStringLiteral("Preview Zipcode Count");
  settings.texts = zipReportStatusTexts();
  settings.makeWindow = [](platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                           platform::Ui& ui, platform::Help* help,
                           QWidget* parent) -> std::unique_ptr<TReportStatus> {
    // ReportJob builds its status window through this factory.
    return std::make_unique<TZipReport>(canvas, run, preview, ui, help, parent);
  };
  ReportJob job(ui, services, std::move(hooks), std::move(settings));
  // The run keeps its own copy of the lines and lives until job.run returns.
  ZipReportRun run(lines);
  const FixedJobEnd end = job.run(run, preview, printer);
  // Copied out only when endLine is given.
  if (endLine) *endLine = job.endLine();
  return end;
}

}  // namespace reports
