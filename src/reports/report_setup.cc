// TReportSetup: see report_setup.h.
#include "reports/report_setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/apollo.h"
#include "data/placement.h"
#include "platform/help_buttons.h"
#include "platform/printers.h"
#include "platform/ui.h"
#include "platform/window_buttons.h"
#include "printing/design_list_widget.h"
#include "printing/print_canvas_factory.h"
#include "reports/builtin_reports_print.h"
#include "reports/builtin_reports_tab.h"
#include "reports/report_designer.h"

namespace reports {

// The "Print Report" dialog offers two tabs: fixed built-in list reports and a list of designed
// reports that can be modified, created, deleted or cloned. A shared record choice ("What to
// Print") and the Print, Preview and Printer Setup buttons serve both tabs. Designed reports are
// loaded and saved through ReportDesigns over the reports cursor and edited in TReportDesigner or
// a lent design hook. They are printed by ReportPrintJob into the long-lived printed_ design,
// while built-in reports go to BuiltInReportJob or a lent hook. Every change to the list or tab is
// followed by reloadList and then SetReportButtons, so the buttons track whether a report row
// exists.
TReportSetup::TReportSetup(const ReportSetupContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TReportSetup"));
  setWindowTitle(QStringLiteral("Print Report"));
  setWhatsThis(QStringLiteral("Prints the built-in list reports and the reports you design."));
  // ReportDesigns works on the reports cursor with its layout files under the sysdata folder;
  // programFolder must end in "/" for this path to join correctly.
  designs_ = std::make_unique<ReportDesigns>(*context_.reports, context_.programFolder + "sysdata/",
                                             *context_.services.ui);
  printed_ = std::make_unique<ReportDesign>();
  // printed_ starts with a new report's settings at the screen's pixels per inch, and it is kept
  // across runs so that a report whose layout file is missing prints with the last settings read.
  printed_->vars = ReportVars::newReport(layout::screenPixelsPerInch());
  // The bands are connected only when an address engine is lent; without one, DoPrintUserDefined
  // returns before any run, so the unconnected design is never printed.
  if (context_.address) printed_->connect(context_.address->cursor(), context_.address);

  notebook_ = new QTabWidget(this);
  notebook_->setObjectName(QStringLiteral("Notebook"));
  notebook_->setWhatsThis(
      QStringLiteral("Built In Reports: four ready-made lists of your addresses. Report "
                     "Designer: the reports you laid out yourself."));
  // The built-in page must stay at tab index 0, because builtInTabShown tests for exactly that
  // index.
  notebook_->addTab(makeBuiltInPage(), QStringLiteral("Built In Reports"));
  designerPage_ = makeDesignerPage();
  notebook_->addTab(designerPage_, QStringLiteral("Report Designer"));
  notebook_->setCurrentIndex(0);

  whatToPrint_ = new QGroupBox(QStringLiteral("What to Print"), this);
  whatToPrint_->setObjectName(QStringLiteral("WhatToPRintPanel"));
  whatToPrint_->setWhatsThis(
      QStringLiteral("Which records the report prints: all of them, those the filter shows, or "
                     "only the record on screen."));
  auto* what = new QVBoxLayout(whatToPrint_);
  rbQAll_ = new QRadioButton(QStringLiteral("All records"), whatToPrint_);
  rbQAll_->setObjectName(QStringLiteral("rbQAll"));
  rbQAll_->setWhatsThis(QStringLiteral("Prints every record of the file, whatever the filter."));
  rbQFilter_ = new QRadioButton(QStringLiteral("Records matching filter"), whatToPrint_);
  rbQFilter_->setObjectName(QStringLiteral("rbQFilter"));
  rbQFilter_->setWhatsThis(QStringLiteral("Prints the records the filter shows."));
  rbOnlyThis_ = new QRadioButton(QStringLiteral("Only current record"), whatToPrint_);
  rbOnlyThis_->setObjectName(QStringLiteral("rbOnlyThis"));
  rbOnlyThis_->setWhatsThis(QStringLiteral("Prints the record shown in the main window."));
  startCurrent_ = new QCheckBox(QStringLiteral("Start from current record"), whatToPrint_);
  startCurrent_->setObjectName(QStringLiteral("StartCurrentCheck"));
  startCurrent_->setWhatsThis(QStringLiteral("Begins with the record shown in the main window."));
  onePerPage_ = new QCheckBox(QStringLiteral("One Record Per Page"), whatToPrint_);
  onePerPage_->setObjectName(QStringLiteral("OneRecordPerPage"));
  onePerPage_->setWhatsThis(
      QStringLiteral("Starts every record of a designed report on a new "
                     "page."));
  for (QWidget* w : std::initializer_list<QWidget*>{rbQAll_, rbQFilter_, rbOnlyThis_, startCurrent_,
                                                    onePerPage_})
    what->addWidget(w);
  // With no filter in the main window, the filter choice is disabled and All is checked, so
  // scope() cannot fall through to MatchingFilter from an unchecked default.
  if (context_.filterAvailable) {
    rbQFilter_->setChecked(true);
  } else {
    rbQFilter_->setEnabled(false);
    rbQAll_->setChecked(true);
  }
  // The window keeps its size when the panel is hidden.
  QSizePolicy keep = whatToPrint_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  whatToPrint_->setSizePolicy(keep);
  // The per-page box is hidden whenever the built-in tab shows, and it keeps its space too, so
  // switching tabs does not shift the panel.
  QSizePolicy keepBox = onePerPage_->sizePolicy();
  keepBox.setRetainSizeWhenHidden(true);
  onePerPage_->setSizePolicy(keepBox);

  auto* ok = platform::pushButton(this, QStringLiteral("ReturnButton"), QStringLiteral("Ok"),
                                  QStringLiteral("Closes this window."));
  ok->setDefault(true);
  printButton_ = platform::pushButton(this, QStringLiteral("PrintNow"), QStringLiteral("Print"),
                                      QStringLiteral("Prints the report."));
  previewButton_ =
      platform::pushButton(this, QStringLiteral("Previewbutton"), QStringLiteral("Preview"),
                           QStringLiteral("Shows the report on screen before printing."));
  auto* setup =
      platform::pushButton(this, QStringLiteral("PrinterSetup"), QStringLiteral("Printer Setup"),
                           QStringLiteral("Chooses the printer."));
  const platform::HelpButtons help =
      platform::makeHelpButtons(this, context_.help, kReportSetupHelpContext,
                                QStringLiteral("Opens help on printing reports."));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(printButton_, &QPushButton::clicked, this, &TReportSetup::PrintNowClick);
  connect(previewButton_, &QPushButton::clicked, this, &TReportSetup::PreviewButtonClick);
  connect(setup, &QPushButton::clicked, this, &TReportSetup::PrinterSetupClick);
  // Print, Preview, the panel and the per-page box all depend on which tab shows, so every tab
  // change re-evaluates them.
  connect(notebook_, &QTabWidget::currentChanged, this, [this] { SetReportButtons(); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(help.mouseHelp);
  bottom->addStretch();
  for (QWidget* w :
       std::initializer_list<QWidget*>{ok, printButton_, previewButton_, setup, help.help})
    bottom->addWidget(w);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(notebook_, 1);
  top->addWidget(whatToPrint_);
  layout->addLayout(top);
  layout->addLayout(bottom);

  // The list must be filled first, because SetReportButtons reads its row count.
  reloadList();
  SetReportButtons();
}

TReportSetup::~TReportSetup() = default;

QWidget* TReportSetup::makeBuiltInPage() {
  builtInPage_ = new TBuiltInReportsTab(this);
  return builtInPage_;
}

QWidget* TReportSetup::makeDesignerPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("DesignerPage"));
  page->setWhatsThis(
      QStringLiteral("Your own reports. Pick one to print or preview it, or press New to lay out "
                     "a new one."));
  list_ = new QListWidget(page);
  list_->setObjectName(QStringLiteral("UserReportsGrid"));
  list_->setWhatsThis(QStringLiteral("Your reports. Pick the one to print or to change."));
  modifyButton_ =
      platform::pushButton(page, QStringLiteral("ModifyButton"), QStringLiteral("Modify"),
                           QStringLiteral("Opens the selected report in the designer."));
  newButton_ = platform::pushButton(page, QStringLiteral("NewButton"), QStringLiteral("New"),
                                    QStringLiteral("Designs a new report."));
  deleteButton_ =
      platform::pushButton(page, QStringLiteral("DeleteButton"), QStringLiteral("Delete"),
                           QStringLiteral("Deletes the selected report."));
  cloneButton_ = platform::pushButton(page, QStringLiteral("CloneButton"), QStringLiteral("Clone"),
                                      QStringLiteral("Copies the selected report."));
  connect(modifyButton_, &QPushButton::clicked, this, &TReportSetup::ModifyButtonClick);
  connect(newButton_, &QPushButton::clicked, this, &TReportSetup::NewButtonClick);
  connect(deleteButton_, &QPushButton::clicked, this, &TReportSetup::DeleteButtonClick);
  connect(cloneButton_, &QPushButton::clicked, this, &TReportSetup::CloneButtonClick);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list is cleared or emptied, and there is no item to read then.
    if (row < 0) return;
    // This moves the reports cursor to the record id stored in the item, so the next Modify,
    // Delete, Clone or Print acts on the report the user picked.
    context_.reports->goTo(list_->item(row)->data(Qt::UserRole).toUInt());
  });
  auto* listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel(QStringLiteral("Description"), page));
  listBox->addWidget(list_);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {modifyButton_, newButton_, deleteButton_, cloneButton_})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* row = new QHBoxLayout(page);
  row->addLayout(listBox, 1);
  row->addLayout(buttons);
  return page;
}

void TReportSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show re-evaluates the buttons; later shows leave them as the last command set
  // them.
  if (activated_) return;
  activated_ = true;
  SetReportButtons();
}

bool TReportSetup::builtInTabShown() const {
  return notebook_->currentIndex() == 0;
}

void TReportSetup::reloadList() {
  printing::fillDesignList(list_, *context_.reports);
}

void TReportSetup::SetReportButtons() {
  // A designed report counts as present only when the cursor stands on a row and the list has
  // items. On the designer tab with an empty list, Print and Preview are disabled and the What to
  // Print panel is hidden, while the built-in tab keeps them enabled regardless.
  const bool exists = designs_->hasRow() && list_->count() > 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{modifyButton_, deleteButton_, cloneButton_, list_})
    w->setEnabled(exists);
  const bool printable = exists || builtInTabShown();
  printButton_->setEnabled(printable);
  previewButton_->setEnabled(printable);
  whatToPrint_->setVisible(printable);
  onePerPage_->setVisible(!builtInTabShown());
}

printing::RecordScope TReportSetup::scope() const {
  // The three radio buttons are exclusive; when neither All nor Only current is checked, the
  // filter's records are meant.
  if (rbQAll_->isChecked()) return printing::RecordScope::AllRecords;
  if (rbOnlyThis_->isChecked()) return printing::RecordScope::CurrentRecord;
  return printing::RecordScope::MatchingFilter;
}

bool TReportSetup::startFromCurrent() const {
  return startCurrent_->isChecked();
}

bool TReportSetup::oneRecordPerPage() const {
  return onePerPage_->isChecked();
}

bool TReportSetup::openDesigner(ReportDesign& design, StoredReport& row, bool isNew) {
  // A lent design hook replaces the whole designer, including the copying back of the texts.
  if (context_.design) return context_.design(design, row, isNew, this);
  ReportDesignerContext c;
  c.cursor = context_.address ? context_.address->cursor() : nullptr;
  c.engine = context_.address;
  c.settings = context_.settings;
  c.ui = context_.services.ui;
  c.help = context_.help;
  c.programFolder = context_.programFolder;
  c.mainWindow = context_.services.mainWindow;
  TReportDesigner designer(c, design, this);
  designer.Description()->setText(row.description);
  designer.Layout()->setText(row.layout);
  data::centerForm(&designer, this);
  // Only a save copies the description and layout back into row. Any other close returns false
  // with row untouched, so the caller skips saving.
  if (designer.exec() != kReportDesignerSave) return false;
  row.description = designer.Description()->text();
  row.layout = designer.Layout()->text();
  return true;
}

void TReportSetup::NewButtonClick() {
  // New runs Modify with the flag set, and Modify clears the flag afterwards, so a later Modify
  // edits the existing row again.
  newReport_ = true;
  ModifyButtonClick();
}

void TReportSetup::ModifyButtonClick() {
  const int ppi = layout::screenPixelsPerInch();
  const bool isNew = newReport_;
  // A new report needs no current row, but modifying an existing one does; otherwise only the list
  // and buttons are refreshed.
  if (isNew || designs_->hasRow()) {
    ReportDesign design;
    if (context_.address) design.connect(context_.address->cursor(), context_.address);
    StoredReport row;
    // The report is saved only when its load succeeded and the designer was left with a save,
    // passing the same isNew and ppi used to load it.
    if (designs_->load(design, isNew, &row, ppi) && openDesigner(design, row, isNew))
      designs_->save(design, isNew, row, ppi);
  }
  newReport_ = false;
  reloadList();
  SetReportButtons();
}

void TReportSetup::DeleteButtonClick() {
  designs_->remove();
  // Pending window events run between the removal and the refill of the list.
  QApplication::processEvents();
  reloadList();
  SetReportButtons();
}

void TReportSetup::CloneButtonClick() {
  designs_->clone();
  reloadList();
  SetReportButtons();
}

void TReportSetup::PrinterSetupClick() {
  const printing::PrintServices& s = context_.services;
  // Without a printer service there is nothing to select, and no dialog is shown.
  if (!s.printers) return;
  std::unique_ptr<platform::PrintCanvas> canvas = context_.printHooks.printerCanvas
                                                      ? context_.printHooks.printerCanvas()
                                                      : printing::makePrinterCanvas(s);
  // The program's printer changes only when the dialog is accepted and names a printer; an empty
  // name leaves the selection as it was.
  if (canvas->showPrintDialog() && !canvas->printerName().isEmpty())
    s.printers->selectPrinter(canvas->printerName());
}

void TReportSetup::PrintNowClick() {
  if (builtInTabShown()) {
    DoPrintBuiltIns(false);
  } else {
    DoPrintUserDefined(false);
  }
}

void TReportSetup::PreviewButtonClick() {
  if (builtInTabShown()) {
    DoPrintBuiltIns(true);
  } else {
    DoPrintUserDefined(true);
  }
}

void TReportSetup::DoPrintBuiltIns(bool preview) {
  // A lent print hook takes over the whole built-in job, including its own print dialog.
  if (context_.builtIns.print) return context_.builtIns.print(*this, preview);
  if (!context_.address || !context_.services.ui) return;
  printing::PrintServices services = context_.services;
  // The job's windows and help belong to this screen rather than the main window.
  services.mainWindow = this;
  services.help = context_.help;
  // Printing asks for the printer first, on the screen's canvas; a
  // preview takes the current printer's sheet.
  std::unique_ptr<platform::PrintCanvas> printer;
  if (!preview) {
    printer = context_.builtIns.job.printerCanvas ? context_.builtIns.job.printerCanvas()
                                                  : printing::makePrinterCanvas(services);
    // Cancelling the print dialog ends the command with nothing printed and endLine_ unchanged; a
    // preview passes a null printer canvas to the job.
    if (!printer->showPrintDialog()) return;
  }
  BuiltInReportJob job(*context_.address, *context_.services.ui, services, context_.builtIns.job);
  BuiltInReportRequest request;
  request.options = builtInPage_->options();
  request.scope = scope();
  request.fromCurrent = startFromCurrent();
  request.preview = preview;
  job.DoPrintBuiltIns(request, printer.get());
  // Only the status line is kept from a built-in run; lastEnd_ reports designed runs alone.
  endLine_ = job.endLine();
}

void TReportSetup::DoPrintUserDefined(bool preview) {
  // Without a current report row or an address engine nothing runs, and endLine_ and lastEnd_ keep
  // the previous run's values.
  if (!designs_->hasRow() || !context_.address) return;
  const StoredReport row = designs_->read();
  printing::PrintServices services = context_.services;
  services.mainWindow = this;
  services.help = context_.help;
  // The job reads the layout into printed_, so a report with a missing layout file runs on the
  // settings left by the last report read.
  ReportPrintJob job(*printed_, *context_.address, *context_.services.ui, services,
                     context_.printHooks);
  ReportPrintRequest request;
  // The layout path comes from the row's binary name through the design files' lookup; the
  // description names the report if that file cannot be read.
  request.layoutPath = designs_->files().existingFile(row.binary);
  request.description = row.description;
  request.preview = preview;
  request.scope = scope();
  request.fromCurrent = startFromCurrent();
  // One record per page applies only to designed reports, which is why the box is hidden on the
  // built-in tab.
  request.oneRecordPerPage = oneRecordPerPage();
  lastEnd_ = job.DoPrintUserDefined(request);
  endLine_ = job.endLine();
}

}  // namespace reports
