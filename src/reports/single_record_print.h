// The current-record printout: the fields a user ticks (PrintField, in the
// order they print), SingleRecordRun, the one-record sheet drawn on any
// canvas, its status window TSingleRecordPrint ("Print Status Screen"),
// and printSingleRecord, one print or preview of it ("Preview Report").
#pragma once

#include <QString>
#include <array>

#include "reports/report_job.h"

namespace data {
class RecordCursor;
}

namespace reports {

struct PrintField {
  const char* box;      // the check box's name
  const char* caption;  // the check box's text
  const char* label;    // printed before the value; empty for the memo
  const char* column;   // the field printed; "DisplayDate" is the record's display date
};

inline constexpr int kPrintFieldCount = 21;
inline constexpr int kMemoChoice = 20;  // the memo, printed last, without a label

// The 21 choices in the order they print.
const std::array<PrintField, kPrintFieldCount>& printFields();

using PrintChoices = std::array<bool, kPrintFieldCount>;
PrintChoices allChoices();

class SingleRecordRun : public FixedReportRun {
 public:
  // cursor: the address file standing on the record to print.
  SingleRecordRun(data::RecordCursor& cursor, const PrintChoices& choices);

  void PrintReport(platform::PrintCanvas& canvas) override { PrintTheReport(canvas); }
  void PrintTheReport(platform::PrintCanvas& canvas);
  // "Page n" and today's date at the top right, a rule above and below.
  void PrintHeaderFooter(platform::PrintCanvas& canvas);
  // The label in bold in the first column, the value in the second.
  void PrintItem(platform::PrintCanvas& canvas, const QString& label, const QString& value);
  void PrinttheMemo(platform::PrintCanvas& canvas);

 private:
  QString value(const PrintField& field) const;

  data::RecordCursor& cursor_;
  PrintChoices choices_;
};

class TSingleRecordPrint : public TReportStatus {
  Q_OBJECT

 public:
  TSingleRecordPrint(platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                     platform::Ui& ui, platform::Help* help, QWidget* parent = nullptr);
};

// Prints or previews the cursor's current record (DoPrint). printer: the
// canvas to print on, or null for a new one on the current printer.
FixedJobEnd printSingleRecord(data::RecordCursor& cursor, const PrintChoices& choices,
                               bool preview, platform::Ui& ui,
                               const printing::PrintServices& services, ReportJobHooks hooks = {},
                               platform::PrintCanvas* printer = nullptr,
                               QString* endLine = nullptr);

}  // namespace reports
