// TCountZipCodes, "Count Zip Codes": counts the records of the address
// file's view by ZIP code when it is first shown (Cancel asks "Cancel
// Count?"), then offers Print and Preview of the count's report.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

#include "reports/count_zip_codes.h"
#include "reports/report_job.h"

class QLabel;
class QPushButton;
class QWidget;

namespace reports {

inline constexpr int kCountZipCodesHelpContext = 1135;

class TCountZipCodes : public QDialog {
  Q_OBJECT

 public:
  explicit TCountZipCodes(const ReportWindowContext& context, QWidget* parent = nullptr);
  ~TCountZipCodes() override;

  // Counts and builds the report lines (run when the window is first shown).
  void DoTheSort();
  // Prints or previews the report, counting first when no count is done.
  void DoThePrintJob(bool preview);
  void PrinterSetupClick();
  void CancelButtonClick();

  const ZipCodeCount& count() const { return count_; }
  const QString& lastEndLine() const { return endLine_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetStatusLabel(const QString& text);
  platform::PrintCanvas& printer();

  ReportWindowContext context_;
  ZipCodeCount count_;
  std::unique_ptr<platform::PrintCanvas> printer_;
  QLabel* whatDoing_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* livePanel_ = nullptr;
  bool started_ = false;
  bool counting_ = false;
  bool cancelAsked_ = false;
  QElapsedTimer shownAt_;
  QString endLine_;
};

}  // namespace reports
