// TBuiltInReportPrint and BuiltInReportJob: see builtin_reports_print.h.
#include "reports/builtin_reports_print.h"

#include "data/apollo.h"
#include "platform/ui.h"

namespace reports {

TBuiltInReportPrint::TBuiltInReportPrint(platform::PrintCanvas& canvas, FixedReportRun& run,
                                         bool preview, platform::Ui& ui, platform::Help* help,
                                         QWidget* parent)
    : TReportStatus(canvas, run, preview, fixedReportStatusTexts(), ui, help, parent) {
  setObjectName(QStringLiteral("TBuiltInReportPrint"));
}

BuiltInReportJob::BuiltInReportJob(data::Apollo& engine, platform::Ui& ui,
                                   const printing::PrintServices& services, ReportJobHooks hooks)
    : engine_(engine), ui_(ui), services_(services), hooks_(std::move(hooks)) {}

BuiltInJobEnd BuiltInReportJob::DoPrintBuiltIns(const BuiltInReportRequest& request,
                                                platform::PrintCanvas* printer) {
  endLine_.clear();
  records_ = 0;
  // Clamped the same way as in BuiltInReportRun, so report 0 prints report 1.
  const int report = std::clamp(request.options.report, 1, kBuiltInReportCount);
  printing::RecordChoice choice(engine_, ui_);
  if (!choice.begin(request.scope, request.fromCurrent)) return BuiltInJobEnd::ViewRefused;
  if (choice.refuseWhenEmpty()) return BuiltInJobEnd::NoRecords;
  data::RecordCursor& cursor = *engine_.cursor();
  // A zero from rememberedRecord counts as no remembered record, as fromCurrent below shows.
  const uint32_t current = choice.rememberedRecord();
  // The order keeps the record the choice stands on.
  engine_.setOrder(builtInReportOrder(report));
  // Starts from the current record only when asked, when a record was remembered, and when setting
  // the order left the engine on that record; otherwise the start is looked up again.
  const bool fromCurrent = request.fromCurrent && current > 0 && engine_.recNo() == current;
  if (!fromCurrent) {
    cursor.first();
    if (report != 4) {
      // Keys that sort before "0" (an empty last name or organisation)
      // are left out.
      const bool softSeek = cursor.settings().softSeek;
      // With soft seek, a key that is not found lands on the next key after "0". The cursor's own
      // soft-seek setting is put back right after.
      engine_.setSoftSeek(true);
      engine_.seek(QStringLiteral("0"));
      engine_.setSoftSeek(softSeek);
    }
  }
  // Also reached when the seek finds no key from "0" on, for example when every record has an
  // empty last name in report 1.
  if (cursor.eof()) {
    ui_.infoBox(printing::kNoRecordsToPrint);
    return BuiltInJobEnd::NoRecords;
  }

  ReportJobSettings settings;
  settings.texts = fixedReportStatusTexts();
  // Every margin is set to the border, whatever the job's defaults are.
  for (double& m : settings.margins) m = kBuiltInReportBorder;
  settings.makeWindow = [](platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                           platform::Ui& ui, platform::Help* help,
                           QWidget* parent) -> std::unique_ptr<TReportStatus> {
    return std::make_unique<TBuiltInReportPrint>(canvas, run, preview, ui, help, parent);
  };
  ReportJob job(ui_, services_, hooks_, std::move(settings));
  // The copy carries the clamped number, so the run and the order set above use the same report.
  BuiltInReportOptions options = request.options;
  options.report = report;
  BuiltInReportRun run(cursor, options);
  const FixedJobEnd end = job.run(run, request.preview, printer);
  endLine_ = job.endLine();
  records_ = run.recordsPrinted();
  // Maps the run's end onto the job's own enum; Failed falls through to the return below.
  switch (end) {
    case FixedJobEnd::Completed:
      return BuiltInJobEnd::Completed;
    case FixedJobEnd::Stopped:
      return BuiltInJobEnd::Stopped;
    case FixedJobEnd::Aborted:
      return BuiltInJobEnd::Aborted;
    case FixedJobEnd::Failed:
      break;
  }
  return BuiltInJobEnd::Failed;
}

}  // namespace reports
