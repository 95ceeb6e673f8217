// A built-in report printed or previewed (DoPrintBuiltIns): the address
// file ordered by the report's tag, the records chosen, the start found
// (reports 1 to 3 begin at the first key from "0" on, leaving out records
// without a last name or organisation), the run through its status window
// TBuiltInReportPrint ("Print Status Screen"), the preview "Preview
// Report" afterwards. The address file's view, order and record come back
// however the run ends.
#pragma once

#include "printing/record_choice.h"
#include "reports/builtin_reports.h"

namespace data {
class Apollo;
}

namespace reports {

class TBuiltInReportPrint : public TReportStatus {
  Q_OBJECT

 public:
  TBuiltInReportPrint(platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                      platform::Ui& ui, platform::Help* help, QWidget* parent = nullptr);
};

struct BuiltInReportRequest {
  BuiltInReportOptions options;
  printing::RecordScope scope = printing::RecordScope::MatchingFilter;
  bool fromCurrent = false;
  bool preview = false;
};

enum class BuiltInJobEnd {
  Completed,  // printed, or previewed (and the preview shown)
  Stopped,    // a preview stopped by the user: the pages made are shown
  Aborted,
  Failed,
  ViewRefused,  // the engine refused the view of the record choice
  NoRecords,    // nothing to print ("No records to print"); no page started
};

class BuiltInReportJob {
 public:
  // engine: the address file's.
  BuiltInReportJob(data::Apollo& engine, platform::Ui& ui, const printing::PrintServices& services,
                   ReportJobHooks hooks = {});

  // printer: the report screen's canvas (its print dialog chose the
  // printer), or null for a new one on the current printer.
  BuiltInJobEnd DoPrintBuiltIns(const BuiltInReportRequest& request,
                                platform::PrintCanvas* printer = nullptr);

  // The status line the last run ended with (empty when it never ran).
  const QString& endLine() const { return endLine_; }
  int recordsPrinted() const { return records_; }

 private:
  data::Apollo& engine_;
  platform::Ui& ui_;
  printing::PrintServices services_;
  ReportJobHooks hooks_;
  QString endLine_;
  int records_ = 0;
};

}  // namespace reports
