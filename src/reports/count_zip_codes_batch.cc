// The zipcount command: see count_zip_codes_batch.h.
#include "reports/count_zip_codes_batch.h"

#include <QFileInfo>

#include "reports/count_zip_codes.h"
#include "reports/zip_report.h"

namespace reports {

printing::BatchCommandOptions zipCountCommandOptions() {
  return {{"csv"}, {}};
}

int runZipCountCommand(printing::BatchSession& session) {
  const printing::BatchArguments& args = session.arguments();
  const QString csv = args.options.value("csv");
  // Exactly one output must be named: --csv together with --pdf counts 2 and is refused, and so is
  // none at all.
  const int outputs = int(!csv.isEmpty()) + int(!args.pdf.isEmpty()) + int(!args.printer.isEmpty());
  if (outputs != 1) {
    session.report(QStringLiteral("Give one of --csv FILE, --pdf FILE and --printer NAME."));
    return 1;
  }
  if (args.records == printing::BatchRecords::kCurrent) {
    session.report(QStringLiteral("zipcount counts --all or --filter records, not --current."));
    return 1;
  }
  // Only a printed or PDF report needs an output chosen; the CSV path needs nothing more.
  if (csv.isEmpty() && !session.selectOutput()) return 1;
  printing::RecordScope scope;
  // A count of no record is still a count; a report of none prints nothing.
  if (!session.chooseRecords(&scope, !csv.isEmpty())) return 1;

  ZipCodeCount count(session.cursor(), session.ui());
  // With no hooks the count never asks to stop, so any outcome but kCompleted is a failure.
  if (count.DoTheSort() != ZipCodeCount::Outcome::kCompleted) return 1;
  if (!csv.isEmpty()) {
    QString error;
    // A relative path is made absolute against the process's working directory before writing.
    if (!count.writeCsv(QFileInfo(csv).absoluteFilePath(), &error)) {
      session.report(error);
      return 1;
    }
    return 0;
  }

  const printing::PrintServices services = session.printServices();
  ReportJobHooks hooks;
  const QString pdf = args.pdf;
  hooks.printerCanvas = [services, pdf]() -> std::unique_ptr<platform::PrintCanvas> {
    auto canvas = printing::makePrinterCanvas(services);
    // With --pdf, the canvas is given the absolute PDF path.
    if (!pdf.isEmpty()) canvas->setPdfFileName(QFileInfo(pdf).absoluteFilePath());
    return canvas;
  };
  hooks.runStatus = [](platform::PrintCanvas& canvas, FixedReportRun& run, bool) {
    // There is no window here, so the run goes through runWithoutWindow and the bool is unused.
    return runWithoutWindow(canvas, run);
  };
  QString endLine;
  const FixedJobEnd end =
      DoThePrintJob(count.lines(), false, session.ui(), services, hooks, &endLine);
  // The job's closing line, if there is one, goes to the session trimmed.
  if (!endLine.isEmpty()) session.report(endLine.trimmed());
  return end == FixedJobEnd::Completed ? 0 : 1;
}

}  // namespace reports
