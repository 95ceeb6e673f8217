// The report command of quillpost-batch: see report_batch.h.
#include "reports/report_batch.h"

#include <QFileInfo>

#include "data/address_file.h"
#include "data/system_tables.h"
#include "layout/layout_values.h"
#include "reports/builtin_reports_batch.h"
#include "reports/report_designs.h"
#include "reports/report_run.h"

namespace reports {

// Starts from the built-in command's options so one command line can reach either kind of report.
// It then adds --report as a valued option and --one-per-page as a flag.
printing::BatchCommandOptions reportCommandOptions() {
  printing::BatchCommandOptions options = builtInReportCommandOptions();
  options.valued.append(QStringLiteral("report"));
  options.flags.append(QStringLiteral("one-per-page"));
  return options;
}

int runReportCommand(printing::BatchSession& session) {
  const printing::BatchArguments& args = session.arguments();
  platform::Ui& ui = session.ui();
  const bool designed = args.options.contains("report");
  const bool builtInAsked = args.options.contains("builtin");
  // Exactly one of --report and --builtin must be given. Both or neither fails with exit code 1.
  if (designed == builtInAsked) {
    session.report(QStringLiteral("Give either --report DESCRIPTION or --builtin N."));
    return 1;
  }
  if (builtInAsked) {
    // Options that belong to the other kind of report are refused before any table is opened.
    if (args.flags.contains("one-per-page")) {
      session.report(QStringLiteral("--one-per-page goes with a designed report (--report)."));
      return 1;
    }
    return runBuiltInReportCommand(session);
  }
  if (args.options.contains("title") || args.flags.contains("memo") ||
      args.flags.contains("codes")) {
    session.report(
        QStringLiteral("--title, --memo and --codes go with a built-in report "
                       "(--builtin N)."));
    return 1;
  }
  const QString description = args.options.value("report");
  // A blank or whitespace-only description fails before the report table is opened.
  if (description.trimmed().isEmpty()) {
    session.report(QStringLiteral("Give the report to print with --report DESCRIPTION."));
    return 1;
  }

  StoredReport row;
  {
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    data::SystemTables tables(session.sysdataFolder(), ui);
    if (!tables.openReportTable(cursor, engine)) return 1;
    if (!findReport(cursor, description, &row)) {
      session.report(QStringLiteral("No report is called \"%1\".").arg(description));
      return 1;
    }
  }
  const printing::DesignFiles files(session.sysdataFolder(), 'R');

  ReportPrintRequest request;
  // The layout file's path is resolved from the row's binary name inside the program's system data
  // folder.
  request.layoutPath = files.existingFile(row.binary);
  request.description = row.description;
  request.oneRecordPerPage = args.flags.contains("one-per-page");
  // No print dialog is asked for, since the batch run has no windows.
  request.askPrintDialog = false;
  // chooseRecords fills the record scope from the command line. When it returns false the command
  // stops with exit code 1.
  if (!session.chooseRecords(&request.scope)) return 1;

  const printing::PrintServices services = session.printServices();
  const QString pdf = args.pdf;
  ReportPrintHooks hooks;
  // Each canvas the run asks for prints to the chosen printer. When --pdf is given, it writes to
  // that file instead, with its path made absolute.
  hooks.printerCanvas = [services, pdf]() -> std::unique_ptr<platform::PrintCanvas> {
    auto canvas = printing::makePrinterCanvas(services);
    if (!pdf.isEmpty()) canvas->setPdfFileName(QFileInfo(pdf).absoluteFilePath());
    return canvas;
  };
  // Hooks the canvas's callbacks to the run and runs the print job at once, with no status window.
  // The bool is ignored, and the outcome carries only the job's result.
  hooks.runStatus = [](platform::PrintCanvas& canvas, ReportRun& run, bool) {
    canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintReport(c); };
    canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintTheReport(c); };
    printing::PrintStatusOutcome outcome;
    outcome.job = canvas.runPrintJob();
    return outcome;
  };
  ReportDesign design;
  design.vars = ReportVars::newReport(layout::screenPixelsPerInch());
  design.connect(&session.cursor(), &session.engine());
  // Makes the name and address fields visible on the session's cursor before the job reads them.
  data::setNameAndAddressFieldsVisible(session.cursor(), true);
  ReportPrintJob job(design, session.engine(), ui, services, hooks);
  const ReportJobEnd end = job.DoPrintUserDefined(request);
  // The job's status line, trimmed, is written to the session's stream when it has any text.
  if (!job.endLine().isEmpty()) session.report(job.endLine().trimmed());
  return end == ReportJobEnd::Completed ? 0 : 1;
}

}  // namespace reports
