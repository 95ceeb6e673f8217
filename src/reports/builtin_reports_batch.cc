// The built-in reports from quillpost-batch: see builtin_reports_batch.h.
#include "reports/builtin_reports_batch.h"

#include <QFileInfo>

#include "reports/builtin_reports_print.h"

namespace reports {

printing::BatchCommandOptions builtInReportCommandOptions() {
  // builtin and title are read below as valued options, and memo and codes as flags.
  return {{"builtin", "title"}, {"memo", "codes"}};
}

int runBuiltInReportCommand(printing::BatchSession& session) {
  const printing::BatchArguments& args = session.arguments();
  const QString number = args.options.value("builtin");
  bool ok = false;
  const int report = number.toInt(&ok);
  // A missing, non-numeric or out-of-range number such as "5" writes the message and exits with 1
  // before any records are chosen.
  if (!ok || report < 1 || report > kBuiltInReportCount) {
    session.report(QStringLiteral("--builtin needs a report number from 1 to %1, not \"%2\".")
                       .arg(kBuiltInReportCount)
                       .arg(number));
    return 1;
  }
  BuiltInReportRequest request;
  request.options.report = report;
  request.options.title =
      args.options.contains("title") ? args.options.value("title") : defaultReportTitle(report);
  request.options.printMemo = args.flags.contains("memo");
  request.options.printCodes = args.flags.contains("codes");
  if (!session.chooseRecords(&request.scope)) return 1;

  const printing::PrintServices services = session.printServices();
  ReportJobHooks hooks;
  const QString pdf = args.pdf;
  // Captures the services and the PDF path by value. A non-empty path is made absolute before it
  // is handed to the canvas.
  hooks.printerCanvas = [services, pdf]() -> std::unique_ptr<platform::PrintCanvas> {
    auto canvas = printing::makePrinterCanvas(services);
    if (!pdf.isEmpty()) canvas->setPdfFileName(QFileInfo(pdf).absoluteFilePath());
    return canvas;
  };
  // The preview flag is ignored, and the run goes through runWithoutWindow instead of a status
  // window.
  hooks.runStatus = [](platform::PrintCanvas& canvas, FixedReportRun& run, bool) {
    return runWithoutWindow(canvas, run);
  };
  BuiltInReportJob job(session.engine(), session.ui(), services, hooks);
  const BuiltInJobEnd end = job.DoPrintBuiltIns(request);
  if (!job.endLine().isEmpty()) session.report(job.endLine().trimmed());
  // Only a completed run exits with 0; stopped, aborted, failed, refused and empty runs all exit
  // with 1.
  return end == BuiltInJobEnd::Completed ? 0 : 1;
}

}  // namespace reports
