// The ZIP code count report: ZipReportRun draws the count's lines in four
// columns a page ("Zip Code Count Report", the page number, a frame, odd
// rows shaded); TZipReport is its status window ("Print Status Screen");
// DoThePrintJob prints or previews it, the preview titled "Preview Zipcode
// Count".
#pragma once

#include <QStringList>

#include "reports/report_job.h"

namespace reports {

inline constexpr double kZipColumnWidth = 1.875;
inline constexpr double kZipCellWidth = 0.625;

// The status and end lines of the ZIP count report.
printing::PrintStatusTexts zipReportStatusTexts();

class ZipReportRun : public FixedReportRun {
 public:
  // lines: ZipCodeCount::lines().
  explicit ZipReportRun(QStringList lines) : lines_(std::move(lines)) {}

  void PrintReport(platform::PrintCanvas& canvas) override { PrintZipReport(canvas); }
  void PrintZipReport(platform::PrintCanvas& canvas);
  // The title, page number and frame of a page.
  void HeaderFooter(platform::PrintCanvas& canvas);

 private:
  QStringList lines_;
};

class TZipReport : public TReportStatus {
  Q_OBJECT

 public:
  TZipReport(platform::PrintCanvas& canvas, FixedReportRun& run, bool preview, platform::Ui& ui,
             platform::Help* help, QWidget* parent = nullptr);
};

// Prints (or previews) the lines; hooks as ReportJob takes them. The end
// line is put in *endLine when given. printer: the canvas to print on (the
// window's), or null for a new one on the current printer.
FixedJobEnd DoThePrintJob(const QStringList& lines, bool preview, platform::Ui& ui,
                           const printing::PrintServices& services, ReportJobHooks hooks = {},
                           QString* endLine = nullptr, platform::PrintCanvas* printer = nullptr);

}  // namespace reports
