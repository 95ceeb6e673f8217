// TLabelSetupScreen: see label_setup_screen.h.
#include "labels/label_setup_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/apollo.h"
#include "data/placement.h"
#include "labels/label_cells_dialog.h"
#include "labels/presort.h"
#include "layout/design.h"
#include "platform/help_buttons.h"
#include "platform/printers.h"
#include "platform/ui.h"
#include "printing/design_list_widget.h"
#include "printing/printer_calibration_dialog.h"

namespace labels {

namespace {

// Builds a command button with its caption, object name and What's This text. The parent widget
// owns it through Qt's object tree, so the caller keeps only the pointer.
QPushButton* makeButton(const QString& text, const QString& name, const QString& whatsThis,
                        QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  return b;
}

// Formats a measure with three decimals for the stock panel. For example, 2.625 shows as "2.625"
// and 1 shows as "1.000".
QString inches(float v) {
  return QString::number(double(v), 'f', 3);
}

}  // namespace

// The design and LabelDesigns are built before any widget because reloadList and SetLabelButtons,
// called at the end, read both. Each panel is then laid out, and the signals are connected only
// after the starting choices are set.
TLabelSetupScreen::TLabelSetupScreen(const LabelSetupContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TLabelSetupScreen"));
  setWindowTitle(QStringLiteral("Print Labels"));
  platform::Ui& ui = *context_.services.ui;

  // The label design is bound to the address engine's cursor so its fields can print. With no
  // address engine, DataSet stays null.
  design_ = std::make_unique<layout::Design>(layout::DesignKind::Label);
  design_->DataSet = context_.address ? context_.address->cursor() : nullptr;
  design_->EngineTable = context_.address;
  // LabelDesigns works on the label table through the same design object this screen prints with.
  // It reads its templates from the program folder's sysdata folder.
  designs_ = std::make_unique<LabelDesigns>(
      *context_.labels, *design_, context_.programFolder + "sysdata/", ui, context_.hooks);

  auto* top = new QHBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("LabelSetupGrid"));
  list_->setWhatsThis(QStringLiteral("The label designs. Pick the one to print or to change."));
  auto* listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel(QStringLiteral("Description"), this));
  listBox->addWidget(list_);
  top->addLayout(listBox, 2);

  auto* stockBox = new QGroupBox(QStringLiteral("Label Stock"), this);
  auto* stockForm = new QFormLayout(stockBox);
  // showStock fills these eight rows by index from its own array, so both arrays must keep this
  // order.
  const QString captions[8] = {"Sheet Name", "Label Height", "Label Width", "# Across",
                               "# Down",     "Paper Size",   "Paper Width", "Paper Height"};
  for (int i = 0; i < 8; ++i) {
    stock_[i] = new QLabel(stockBox);
    stock_[i]->setObjectName(QStringLiteral("Stock%1").arg(i));
    stockForm->addRow(captions[i], stock_[i]);
  }
  stockBox->setWhatsThis(QStringLiteral("The label stock of the selected design."));
  top->addWidget(stockBox, 1);

  auto* commands = new QVBoxLayout;
  newButton_ = makeButton("&New", "NewButton", "Creates a new label design.", this);
  modifyButton_ =
      makeButton("&Modify", "ModifyButton", "Opens the selected design in the designer.", this);
  deleteButton_ = makeButton("&Delete", "DeleteButton", "Deletes the selected design.", this);
  cloneButton_ = makeButton("C&lone", "CloneButton", "Copies the selected design.", this);
  printButton_ =
      makeButton("&Print", "PrintButton", "Prints labels with the selected design.", this);
  previewButton_ =
      makeButton("Pre&view", "PreviewButton", "Shows the labels on screen before printing.", this);
  auto* okButton = makeButton("&Ok", "OkButton", "Closes this window.", this);
  // The buttons are stacked in this order, with the help buttons and a stretch below them.
  for (QPushButton* b : {newButton_, modifyButton_, deleteButton_, cloneButton_, printButton_,
                         previewButton_, okButton}) {
    commands->addWidget(b);
  }
  const platform::HelpButtons help =
      platform::makeHelpButtons(this, context_.help, kLabelSetupHelpContext,
                                QStringLiteral("Opens help on printing labels."));
  commands->addWidget(help.help);
  commands->addWidget(help.mouseHelp);
  commands->addStretch();
  top->addLayout(commands);

  whatToPrint_ = new QGroupBox(QStringLiteral("What to Print"), this);
  whatToPrint_->setObjectName(QStringLiteral("WhatToPrint"));
  whatToPrint_->setWhatsThis(QStringLiteral("Which records get a label, and in what order."));
  auto* what = new QVBoxLayout(whatToPrint_);
  rbQAll_ = new QRadioButton(QStringLiteral("All records"), whatToPrint_);
  rbQAll_->setObjectName(QStringLiteral("rbQAll"));
  rbQAll_->setWhatsThis(QStringLiteral("Prints every record of the file, whatever the filter."));
  rbQFilter_ = new QRadioButton(QStringLiteral("Records matching filter"), whatToPrint_);
  rbQFilter_->setObjectName(QStringLiteral("rbQFilter"));
  rbQFilter_->setWhatsThis(QStringLiteral("Prints the records the filter shows."));
  rbQCurrent_ = new QRadioButton(QStringLiteral("Only current record"), whatToPrint_);
  rbQCurrent_->setObjectName(QStringLiteral("rbQCurrent"));
  rbQCurrent_->setWhatsThis(QStringLiteral("Prints the record shown in the main window."));
  startFromCurrent_ = new QCheckBox(QStringLiteral("Start from current record"), whatToPrint_);
  startFromCurrent_->setObjectName(QStringLiteral("cbStartFromCurrent"));
  startFromCurrent_->setWhatsThis(
      QStringLiteral("Begins with the record shown in the main window."));
  presort_ = new QCheckBox(QStringLiteral("Presort for Bulk Mail"), whatToPrint_);
  presort_->setObjectName(QStringLiteral("cbPresort"));
  presort_->setWhatsThis(
      QStringLiteral("Prints in bulk-mail presort order with a separator label before each "
                     "package."));
  for (QWidget* w : std::initializer_list<QWidget*>{rbQAll_, rbQFilter_, rbQCurrent_,
                                                    startFromCurrent_, presort_}) {
    what->addWidget(w);
  }
  // These checks happen before the toggled signals are connected below. So recordChoiceChanged
  // does not run during construction, and presortValid_ keeps its initial false.
  if (context_.filterAvailable) {
    rbQFilter_->setChecked(true);
  } else {
    rbQFilter_->setEnabled(false);
    rbQAll_->setChecked(true);
  }
  // Only the button being switched on reports. One change of choice therefore runs
  // recordChoiceChanged once, not again for the button switched off.
  for (QRadioButton* rb : {rbQAll_, rbQFilter_, rbQCurrent_}) {
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      if (on) recordChoiceChanged();
    });
  }
  // Starting from the current record changes which records a presort covered, so any earlier
  // presort is marked stale.
  connect(startFromCurrent_, &QCheckBox::toggled, this, [this] { presortValid_ = false; });

  printerPanel_ = new QGroupBox(QStringLiteral("Printer"), this);
  printerPanel_->setObjectName(QStringLiteral("PrinterPanel"));
  printerPanel_->setWhatsThis(QStringLiteral("The printer the labels go to and its settings."));
  auto* printerBox = new QVBoxLayout(printerPanel_);
  printerList_ = new QComboBox(printerPanel_);
  printerList_->setObjectName(QStringLiteral("PrinterList"));
  printerList_->setWhatsThis(QStringLiteral("The printer the labels print on."));
  printerBox->addWidget(printerList_);
  // Without a printers service the list stays empty, and choosing or syncing a printer does
  // nothing.
  if (context_.services.printers)
    printerList_->addItems(context_.services.printers->printerNames());
  // textActivated fires only on a user's choice, not when ShowSetup sets the index, so only user
  // choices reach selectPrinter.
  connect(printerList_, &QComboBox::textActivated, this, [this](const QString& name) {
    if (context_.services.printers) context_.services.printers->selectPrinter(name);
  });
  auto* calibrate = new QPushButton(QStringLiteral("Printer &Calibration..."), printerPanel_);
  calibrate->setObjectName(QStringLiteral("CalibrationButton"));
  calibrate->setWhatsThis(
      QStringLiteral("Corrects a printer that prints a little off place or off size."));
  printerBox->addWidget(calibrate);
  // The calibration window runs modally over this screen and shares its print services and help.
  connect(calibrate, &QPushButton::clicked, this, [this] {
    printing::PrinterCalibrationDialog(context_.services, context_.help, this).exec();
  });

  // The window keeps one size from visit to visit, with designs or without:
  // the hidden panels keep their place, and the stock's values have room
  // for a long sheet name from the start.
  for (QWidget* w : {static_cast<QWidget*>(whatToPrint_), static_cast<QWidget*>(printerPanel_)}) {
    // Hidden panels keep their space, so SetLabelButtons can hide them without the window
    // resizing.
    QSizePolicy keep = w->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    w->setSizePolicy(keep);
  }
  // The sheet-name row is reserved wide enough for a long stock name, so the window does not grow
  // when a design with one is shown.
  stock_[0]->setMinimumWidth(
      fontMetrics().horizontalAdvance(QStringLiteral("Avery 55160  Address")));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(whatToPrint_);
  bottom->addWidget(printerPanel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);

  // Row -1 comes when the list is emptied and is ignored. Otherwise the label table's cursor moves
  // to the row the item keeps under Qt::UserRole, and the stock panel follows it.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    context_.labels->goTo(list_->item(row)->data(Qt::UserRole).toUInt());
    showStock();
  });
  connect(newButton_, &QPushButton::clicked, this, &TLabelSetupScreen::newClick);
  connect(modifyButton_, &QPushButton::clicked, this, &TLabelSetupScreen::modifyClick);
  connect(deleteButton_, &QPushButton::clicked, this, &TLabelSetupScreen::deleteClick);
  connect(cloneButton_, &QPushButton::clicked, this, &TLabelSetupScreen::cloneClick);
  connect(printButton_, &QPushButton::clicked, this, &TLabelSetupScreen::printClick);
  connect(previewButton_, &QPushButton::clicked, this, &TLabelSetupScreen::previewClick);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  // The list is filled before SetLabelButtons, which reads its count.
  reloadList();
  SetLabelButtons();
}

TLabelSetupScreen::~TLabelSetupScreen() = default;

// firstActivation runs on the first show only. Later shows of the same screen leave the printer
// choice and the presort file as they are.
void TLabelSetupScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  firstActivation();
}

// Syncs the printer list and buttons. It then deletes any presort file left from an earlier visit,
// so presort mode has nothing to reuse until a new presort is made.
void TLabelSetupScreen::firstActivation() {
  ShowSetup();
  SetLabelButtons();
  // A presort belongs to the visit that made it.
  QFile::remove(presortFilePath(context_.programFolder));
}

// Refilling the list can change the current design, so the stock panel is redrawn with it.
void TLabelSetupScreen::reloadList() {
  printing::fillDesignList(list_, *context_.labels);
  showStock();
}

// The definition is read even with no designs, but all eight values are shown only when there is a
// current row and the list holds items; otherwise each is blanked. A definition without a template
// description shows "[User Defined]".
void TLabelSetupScreen::showStock() {
  const bool any = designs_->hasRow() && list_->count() > 0;
  const LabelDefinition def = designs_->read();
  const QString values[8] = {def.templateDescription.isEmpty() ? QStringLiteral("[User Defined]")
                                                               : def.templateDescription,
                             inches(def.labelHeight),
                             inches(def.labelWidth),
                             QString::number(def.across),
                             QString::number(def.down),
                             def.paperSize,
                             inches(def.sheetWidth),
                             inches(def.sheetDepth)};
  for (int i = 0; i < 8; ++i) stock_[i]->setText(any ? values[i] : QString());
}

// Commands that need a selected design, and the list itself, are enabled only when the list has
// items and there is a current row. New and Ok always stay usable. The two lower panels hide in
// place without a design.
void TLabelSetupScreen::SetLabelButtons() {
  const bool any = list_->count() > 0 && designs_->hasRow();
  for (QWidget* w : std::initializer_list<QWidget*>{modifyButton_, printButton_, previewButton_,
                                                    deleteButton_, cloneButton_, list_}) {
    w->setEnabled(any);
  }
  whatToPrint_->setVisible(any);
  printerPanel_->setVisible(any);
}

// Signals are blocked while the combo box follows the current printer. If that printer is not in
// the list, the selection stays where it was.
void TLabelSetupScreen::ShowSetup() {
  if (!context_.services.printers) return;
  QSignalBlocker block(printerList_);
  const int i = printerList_->findText(context_.services.printers->currentPrinter());
  if (i >= 0) printerList_->setCurrentIndex(i);
}

// Any change of record choice makes the presort stale. A presort is not offered for one record, so
// "Only current record" unchecks and disables it. Switching back re-enables the box but leaves it
// unchecked.
void TLabelSetupScreen::recordChoiceChanged() {
  presortValid_ = false;
  if (rbQCurrent_->isChecked()) {
    presort_->setChecked(false);
    presort_->setEnabled(false);
  } else {
    presort_->setEnabled(true);
  }
}

// "Records matching filter" is the fallback whenever neither All nor Current is checked.
printing::RecordScope TLabelSetupScreen::scope() const {
  if (rbQAll_->isChecked()) return printing::RecordScope::AllRecords;
  if (rbQCurrent_->isChecked()) return printing::RecordScope::CurrentRecord;
  return printing::RecordScope::MatchingFilter;
}

// After New or Modify, the list and stock are rebuilt and the printer list is synced again.
// Buttons come last because they read the refilled list.
void TLabelSetupScreen::newClick() {
  designs_->newDesign(this);
  reloadList();
  ShowSetup();
  SetLabelButtons();
}

void TLabelSetupScreen::modifyClick() {
  designs_->modify(this);
  reloadList();
  ShowSetup();
  SetLabelButtons();
}

// Delete and Clone rebuild the list and buttons but leave the printer list as it is.
void TLabelSetupScreen::deleteClick() {
  designs_->remove();
  reloadList();
  SetLabelButtons();
}

void TLabelSetupScreen::cloneClick() {
  designs_->clone();
  reloadList();
  SetLabelButtons();
}

void TLabelSetupScreen::printClick() {
  printOrPreview(false);
}

void TLabelSetupScreen::previewClick() {
  printOrPreview(true);
}

// The design is cleared before the definition is read. A stock that cannot print ends the job with
// StockRefused and no end line. The printer list is synced afterwards whether or not anything
// printed.
void TLabelSetupScreen::printOrPreview(bool preview) {
  if (!designs_->hasRow()) return;
  design_->clear();
  const LabelDefinition def = designs_->read();
  // A stock that cannot print is refused before its cells are asked for.
  const QString problem = stockProblem(def);
  if (!problem.isEmpty()) {
    context_.services.ui->infoBox(problem);
    lastEnd_ = LabelJobEnd::StockRefused;
    endLine_.clear();
    return;
  }
  // Printing runs only when the cells dialog is accepted. The dialog also gets the printers
  // service, hence the resync below.
  if (DoPageSetup(def)) DoPrint(def, preview);
  ShowSetup();
}

// The dialog opens on the cells and copies chosen last time. It keeps new values only when
// accepted, so a cancelled dialog changes nothing for the next print.
bool TLabelSetupScreen::DoPageSetup(const LabelDefinition& def) {
  TSelectSpecificLabels dialog(def, cells_, copies_, presort_->isChecked(),
                               context_.services.printers, *context_.services.ui, context_.help,
                               this);
  data::centerForm(&dialog, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  cells_ = dialog.cells();
  copies_ = dialog.copies();
  return true;
}

// If printHooks has no presort hook, the screen's own hook is wrapped with this window as parent.
// It answers false when that hook is absent too. The job prints with this dialog as its main
// window.
void TLabelSetupScreen::DoPrint(const LabelDefinition& def, bool preview) {
  LabelPrintHooks hooks = context_.printHooks;
  if (!hooks.presort) {
    hooks.presort = [this] { return context_.hooks.presort && context_.hooks.presort(this); };
  }
  printing::PrintServices services = context_.services;
  services.mainWindow = this;
  services.help = context_.help;
  LabelPrintJob job(*design_, *context_.address, *context_.services.ui, services,
                    context_.programFolder, hooks);
  LabelPrintRequest request;
  request.definition = def;
  request.preview = preview;
  request.scope = scope();
  request.fromCurrent = startFromCurrent_->isChecked();
  request.presort = presort_->isChecked();
  request.cells = cells_;
  request.copies = copies_;
  // presortValid_ is passed by address so the job can read and update it. The job's end and end
  // line are kept for lastEnd() and lastEndLine().
  lastEnd_ = job.DoPrint(request, &presortValid_);
  endLine_ = job.endLine();
}

}  // namespace labels
