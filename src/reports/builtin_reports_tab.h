// TBuiltInReportsTab: the page of the report screen's "Built In Reports"
// tab: the list "Select Report:" of the four built-in reports, "Report
// Title" (picking report k makes it "Report k"), "Print Memo" and "Print
// Codes". The screen's Print and Preview run the chosen report through
// BuiltInReportJob with the options the page gives.
#pragma once

#include <QWidget>

#include "reports/builtin_reports.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace reports {

inline constexpr int kBuiltInReportsHelpContext = 1137;

class TBuiltInReportsTab : public QWidget {
  Q_OBJECT

 public:
  explicit TBuiltInReportsTab(QWidget* parent = nullptr);

  // The report, title, memo and codes as the page shows them.
  BuiltInReportOptions options() const;
  // Picks report k (1 to 4), as a click on its entry does.
  void selectReport(int report);
  void ReportListClick();

 private:
  QListWidget* list_ = nullptr;
  QLineEdit* title_ = nullptr;
  QCheckBox* memo_ = nullptr;
  QCheckBox* codes_ = nullptr;
};

}  // namespace reports
