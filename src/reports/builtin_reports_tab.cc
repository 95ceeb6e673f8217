// TBuiltInReportsTab: see builtin_reports_tab.h.
#include "reports/builtin_reports_tab.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace reports {

TBuiltInReportsTab::TBuiltInReportsTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TBuiltInReportsTab"));
  setWhatsThis(QStringLiteral("Four ready-made lists of the address file to print or preview."));
  auto* layout = new QVBoxLayout(this);
  auto* listLabel = new QLabel(QStringLiteral("Select Report:"), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ReportList"));
  list_->addItems(builtInReportNames());
  list_->setWhatsThis(QStringLiteral(
      "The report to print: three lists of one line a record and a listing of every major field "
      "on three lines a record."));
  listLabel->setBuddy(list_);
  layout->addWidget(listLabel);
  layout->addWidget(list_);

  auto* form = new QFormLayout;
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("TitleField"));
  title_->setWhatsThis(QStringLiteral("The title printed at the top of every page."));
  form->addRow(QStringLiteral("Report Title"), title_);
  layout->addLayout(form);
  memo_ = new QCheckBox(QStringLiteral("Print Memo"), this);
  memo_->setObjectName(QStringLiteral("PrintMemo"));
  memo_->setWhatsThis(QStringLiteral("Prints each record's memo below its line."));
  codes_ = new QCheckBox(QStringLiteral("Print Codes"), this);
  codes_->setObjectName(QStringLiteral("PrintCodes"));
  codes_->setWhatsThis(QStringLiteral("Prints each record's codes below its line."));
  layout->addWidget(memo_);
  layout->addWidget(codes_);
  layout->addStretch();

  // Both signals are needed: clicking the row that is already current changes no row, so only
  // itemClicked resets the title then. Picking a report overwrites any title the user typed.
  connect(list_, &QListWidget::itemClicked, this, [this] { ReportListClick(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { ReportListClick(); });
  selectReport(1);
}

void TBuiltInReportsTab::selectReport(int report) {
  // Out-of-range numbers are clamped, so 0 picks the first row and 9 the fourth.
  list_->setCurrentRow(std::clamp(report, 1, kBuiltInReportCount) - 1);
  // Called directly, because setting the row that is already current emits no currentRowChanged.
  ReportListClick();
}

void TBuiltInReportsTab::ReportListClick() {
  const int row = list_->currentRow();
  // The row is -1 when no entry is current, and the title is left as it is.
  if (row < 0) return;
  title_->setText(defaultReportTitle(row + 1));
}

BuiltInReportOptions TBuiltInReportsTab::options() const {
  BuiltInReportOptions o;
  // With no current row, currentRow is -1, and max turns the result into report 1.
  o.report = std::max(1, list_->currentRow() + 1);
  o.title = title_->text();
  o.printMemo = memo_->isChecked();
  o.printCodes = codes_->isChecked();
  return o;
}

}  // namespace reports
