// The four built-in list reports: BuiltInReportRun draws one of them for
// the records of the address file's view onto any canvas (PrintReport1 to
// PrintReport4, their page headings HeaderFooter1 to HeaderFooter4, codes
// and memos, cells clipped before the next column).
//
//   1. Name, Address, City/St/Zip, Phone, in last-name order
//   2. Name, Organization, Phone, Fax, in last-name order
//   3. Organization, Name, Phone, Fax, in organisation order
//   4. all major fields on three lines a record, in last-name order
#pragma once

#include <QString>
#include <QStringList>

#include "reports/report_job.h"

namespace data {
class RecordCursor;
}

namespace reports {

inline constexpr int kBuiltInReportCount = 4;

// The entries of the "Select Report:" list, in order.
const QStringList& builtInReportNames();
// The index tag that orders a report's records.
QString builtInReportOrder(int report);
// The title a report starts with: "Report " and its number.
QString defaultReportTitle(int report);

struct BuiltInReportOptions {
  int report = 1;  // 1 to 4
  QString title = QStringLiteral("Report 1");
  bool printMemo = false;
  bool printCodes = false;
};

// Every built-in report keeps this much of the sheet free on each side, as
// a printer's unprintable border does, so that its page heading prints
// whole on every printer.
inline constexpr double kBuiltInReportBorder = 0.25;

class BuiltInReportRun : public FixedReportRun {
 public:
  // cursor: the address file, its view and order set, standing on the
  // first record to print.
  BuiltInReportRun(data::RecordCursor& cursor, BuiltInReportOptions options);

  void PrintReport(platform::PrintCanvas& canvas) override;
  void PrintReport1(platform::PrintCanvas& canvas) { printList(canvas); }
  void PrintReport2(platform::PrintCanvas& canvas) { printList(canvas); }
  void PrintReport3(platform::PrintCanvas& canvas) { printList(canvas); }
  void PrintReport4(platform::PrintCanvas& canvas);

  // The title, page number, date, column headings and the two rules.
  void HeaderFooter1(platform::PrintCanvas& canvas) { heading(canvas); }
  void HeaderFooter2(platform::PrintCanvas& canvas) { heading(canvas); }
  void HeaderFooter3(platform::PrintCanvas& canvas) { heading(canvas); }
  void HeaderFooter4(platform::PrintCanvas& canvas) { heading(canvas); }

  // The record's codes and memo, as the options ask.
  void HandleCodesAndMemo(platform::PrintCanvas& canvas);
  // The text at the next tab stop, clipped 0.2 inch before width ends.
  void DoTextRect(platform::PrintCanvas& canvas, const QString& text, double width);

  int recordsPrinted() const { return records_; }

  // The name cell of reports 1 to 3 and the name of report 4.
  static QString listName(const QString& last, const QString& first, const QString& middle);
  static QString fullName(const QString& last, const QString& prefix, const QString& first,
                          const QString& middle);

 private:
  void setUpPage(platform::PrintCanvas& canvas);
  void heading(platform::PrintCanvas& canvas);
  void newPage(platform::PrintCanvas& canvas);
  void printList(platform::PrintCanvas& canvas);
  void printListRecord(platform::PrintCanvas& canvas);
  void printRecord4(platform::PrintCanvas& canvas);
  void setReportFont(platform::PrintCanvas& canvas);
  QString field(const QString& name) const;

  data::RecordCursor& cursor_;
  BuiltInReportOptions options_;
  int memoWidth_ = 0;  // screen pixels
  int records_ = 0;
};

}  // namespace reports
