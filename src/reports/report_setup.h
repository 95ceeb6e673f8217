// TReportSetup ("Print Report"): the report screen. Its tabs are "Built In
// Reports" (the fixed list reports, a page of their own) and "Report
// Designer" (the list of designed reports with Modify, New, Delete and
// Clone); "What to Print" and the buttons Print, Preview, Printer Setup
// and Ok serve both. The work on the designed reports is ReportDesigns',
// the run ReportPrintJob's.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "reports/report_designs.h"
#include "reports/report_job.h"
#include "reports/report_run.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace data {
class Apollo;
class RecordCursor;
class Settings;
}  // namespace data
namespace platform {
class Help;
}

namespace reports {

inline constexpr int kReportSetupHelpContext = 1061;

class TBuiltInReportsTab;
class TReportSetup;

// How the built-in reports tab prints: the program's own job, unless a
// test lends its own.
struct BuiltInReportHooks {
  // Prints (with its own print dialog) or previews the chosen built-in
  // report for the screen's record choice; unset: the program's own job.
  std::function<void(TReportSetup& screen, bool preview)> print;
  // What the program's own job is lent (unset members: its own).
  ReportJobHooks job;
};

struct ReportSetupContext {
  data::RecordCursor* reports = nullptr;  // REPORT.DBF, view and order set
  data::Apollo* address = nullptr;        // the address file's engine (Apollo1)
  printing::PrintServices services;
  platform::Help* help = nullptr;
  data::Settings* settings = nullptr;  // window placement of the designer
  QString programFolder;               // ends in "/"
  bool filterAvailable = true;         // the main window has a filter
  // Opens the report designer on design and row (isNew: a new report);
  // true when the user saved, row then holding the description and layout
  // text. Unset: TReportDesigner.
  std::function<bool(ReportDesign& design, StoredReport& row, bool isNew, QWidget* parent)> design;
  ReportPrintHooks printHooks;  // unset members: the program's own
  BuiltInReportHooks builtIns;
};

class TReportSetup : public QDialog {
  Q_OBJECT

 public:
  explicit TReportSetup(const ReportSetupContext& context, QWidget* parent = nullptr);
  ~TReportSetup() override;

  // The commands, as the buttons give them.
  void NewButtonClick();
  void ModifyButtonClick();
  void DeleteButtonClick();
  void CloneButtonClick();
  void PrintNowClick();
  void PreviewButtonClick();
  void PrinterSetupClick();

  // The record choice of "What to Print".
  printing::RecordScope scope() const;
  bool startFromCurrent() const;
  bool oneRecordPerPage() const;
  const ReportSetupContext& context() const { return context_; }
  QTabWidget* Notebook() const { return notebook_; }
  bool builtInTabShown() const;

  const QString& lastEndLine() const { return endLine_; }
  ReportJobEnd lastEnd() const { return lastEnd_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* makeBuiltInPage();
  QWidget* makeDesignerPage();
  void SetReportButtons();
  void reloadList();
  void DoPrintUserDefined(bool preview);
  void DoPrintBuiltIns(bool preview);
  bool openDesigner(ReportDesign& design, StoredReport& row, bool isNew);

  ReportSetupContext context_;
  std::unique_ptr<ReportDesigns> designs_;
  // The report being printed; its settings stay from one report to the
  // next, as a report whose layout file is missing prints with them.
  std::unique_ptr<ReportDesign> printed_;
  bool newReport_ = false;
  bool activated_ = false;
  QString endLine_;
  ReportJobEnd lastEnd_ = ReportJobEnd::NotStarted;

  QTabWidget* notebook_ = nullptr;
  QWidget* designerPage_ = nullptr;
  TBuiltInReportsTab* builtInPage_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QPushButton* newButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* cloneButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QGroupBox* whatToPrint_ = nullptr;
  QRadioButton* rbQAll_ = nullptr;
  QRadioButton* rbQFilter_ = nullptr;
  QRadioButton* rbOnlyThis_ = nullptr;
  QCheckBox* startCurrent_ = nullptr;
  QCheckBox* onePerPage_ = nullptr;
};

}  // namespace reports
