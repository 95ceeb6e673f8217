/*
 * Lets the user tick columns of the address file, choose which records and which case, and then
 * runs CaseConversion inside the window. The check boxes follow kCaseColumns in order, so box i
 * stands for that table's field i. Convert asks first, hides the options and runs the conversion
 * synchronously. Its progress callback pumps events now and then, so Cancel and Esc still reach
 * cancelButtonClick. That method only raises a flag, which the callback returns to stop the run.
 * When the run ends, the window accepts, and outcome() holds the result.
 */
#include "utilities/convert_case_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/progress_pacer.h"
#include "utilities/window_controls.h"

namespace utilities {

TConvertToUpper::TConvertToUpper(data::Apollo& engine, bool filterSet, platform::Ui& ui,
                                 platform::Help* help, QWidget* parent)
    : QDialog(parent), conversion_(engine, ui), ui_(ui) {
  setObjectName("TConvertToUpper");
  setWindowTitle("Convert Case");
  setWhatsThis("Changes the capitals of the ticked columns and writes them into the file.");

  options_ = new QWidget(this);
  options_->setObjectName("Options");
  options_->setWhatsThis("What to convert, in which records, and how.");

  auto* columnBox = new QGroupBox("Columns", options_);
  columnBox->setObjectName("ColumnsBox");
  columnBox->setWhatsThis("Tick the columns whose capitals should change.");
  auto* grid = new QGridLayout(columnBox);
  int i = 0;
  for (const CaseColumn& col : kCaseColumns) {
    auto* box = new QCheckBox(col.label, columnBox);
    box->setObjectName(col.control);
    box->setChecked(true);
    box->setWhatsThis(QString("Converts the %1 column.").arg(col.label));
    columns_ << box;
    // Eight boxes to a column: the fifteen columns and All fill two columns, with All at row 7 of
    // the second column.
    grid->addWidget(box, i % 8, i / 8);
    ++i;
  }
  all_ = new QCheckBox("All", columnBox);
  all_->setObjectName("cAll");
  all_->setChecked(true);
  all_->setWhatsThis("Ticks every column, or clears every tick.");
  grid->addWidget(all_, i % 8, i / 8);

  auto* recordBox = new QGroupBox("Which fields should be converted ?", options_);
  recordBox->setObjectName("RecordsBox");
  recordBox->setWhatsThis("The records to convert.");
  currentRecord_ = radioButton("rCurrentRecord", "Current Record Only",
                               "Converts only the record shown in the main window.", recordBox);
  allRecords_ =
      radioButton("rAllRecords", "All Records",
                  "Converts every record of the file that is not marked deleted.", recordBox);
  filterRecords_ = radioButton("rFilterRecords", "All Records Matching Filter",
                               "Converts every record the filter shows.", recordBox);
  currentRecord_->setChecked(true);
  // With no filter set, the filter choice cannot be picked; current record stays the default.
  filterRecords_->setEnabled(filterSet);
  auto* recordLayout = new QVBoxLayout(recordBox);
  for (QRadioButton* b : {currentRecord_, allRecords_, filterRecords_}) recordLayout->addWidget(b);

  auto* kindBox = new QGroupBox("Conversion", options_);
  kindBox->setObjectName("ConversionBox");
  kindBox->setWhatsThis("How the capitals change.");
  upper_ = radioButton("ToUpperCase", "Uppercase", "Every letter becomes a capital.", kindBox);
  firstCapital_ = radioButton("ToProperCase", "First letter capitalized",
                              "The first letter of the value and every letter after a blank become "
                              "capitals, the others small letters.",
                              kindBox);
  lower_ = radioButton("ToLowerCase", "Lowercase", "Every letter becomes a small letter.", kindBox);
  upper_->setChecked(true);
  auto* kindLayout = new QVBoxLayout(kindBox);
  for (QRadioButton* b : {upper_, firstCapital_, lower_}) kindLayout->addWidget(b);

  auto* optionsLayout = new QHBoxLayout(options_);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  optionsLayout->addWidget(columnBox);
  auto* right = new QVBoxLayout;
  right->addWidget(recordBox);
  right->addWidget(kindBox);
  optionsLayout->addLayout(right);

  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("Gauge1");
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the file is converted.");
  gauge_->hide();

  convertButton_ = new QPushButton("Convert", this);
  convertButton_->setObjectName("ConvertButton");
  convertButton_->setDefault(true);
  convertButton_->setWhatsThis("Converts the ticked columns after asking. It cannot be undone.");
  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("Cancelbutton");
  cancelButton_->setWhatsThis(
      "Closes the window; while converting, asks whether to stop after the record in hand.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kConvertCaseHelpContext, "Opens the help page about converting case.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  // clicked fires only on the user's click. Ticking single boxes never changes All, so All only
  // pushes its state down to the boxes.
  connect(all_, &QCheckBox::clicked, this, &TConvertToUpper::cAllClick);
  connect(convertButton_, &QPushButton::clicked, this, &TConvertToUpper::convertButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TConvertToUpper::cancelButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options_);
  layout->addWidget(gauge_);
  layout->addLayout(buttonRow({mouseHelpButton_}, {convertButton_, cancelButton_, helpButton_}));
}

void TConvertToUpper::cAllClick() {
  for (QCheckBox* box : columns_) box->setChecked(all_->isChecked());
}

QStringList TConvertToUpper::tickedFields() const {
  QStringList fields;
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i]->isChecked()) fields << kCaseColumns[i].field;
  return fields;
}

CaseKind TConvertToUpper::kind() const {
  if (firstCapital_->isChecked()) return CaseKind::kFirstCapital;
  if (lower_->isChecked()) return CaseKind::kLower;
  return CaseKind::kUpper;
}

CaseRecords TConvertToUpper::records() const {
  if (allRecords_->isChecked()) return CaseRecords::kAll;
  // The isEnabled test keeps a filter run from starting when the constructor reported no filter.
  if (filterRecords_->isChecked() && filterRecords_->isEnabled()) return CaseRecords::kFilter;
  return CaseRecords::kCurrent;
}

void TConvertToUpper::convertButtonClick() {
  // The run pumps events, so a second Convert (for example by Enter on the default button) could
  // arrive mid-run; this returns at once.
  if (running_) return;
  const QStringList fields = tickedFields();
  if (fields.isEmpty()) {
    ui_.infoBox("No fields checked for conversion");
    return;
  }
  if (!ui_.noYesBox("Convert now? This process cannot be undone..", "Convert")) return;
  helpButton_->hide();
  mouseHelpButton_->hide();
  options_->hide();
  convertButton_->setEnabled(false);
  const CaseRecords which = records();
  // The gauge is shown only for all records. The current record needs none, and a filter run goes
  // without it.
  if (which == CaseRecords::kAll) gauge_->show();
  running_ = true;
  cancelRequested_ = false;
  // The window's events run every 20 ms rather than after every record,
  // which on a large file would cost more than the conversion itself.
  ProgressPacer pacer;
  outcome_ = conversion_.run(fields, kind(), which, [&](int percent) {
    if (pacer.due()) {
      gauge_->setValue(percent);
      QCoreApplication::processEvents();
    }
    // The flag is checked after every record, but it can only change inside processEvents, when
    // Cancel's question is answered.
    return !cancelRequested_;
  });
  running_ = false;
  gauge_->hide();
  // The window closes after every run, whether it finished, was cancelled or failed; the caller
  // reads outcome().
  accept();
}

void TConvertToUpper::cancelButtonClick() {
  if (!running_) {
    QDialog::reject();
    return;
  }
  // Only the first request asks. After a yes, more clicks do nothing, and the run stops after the
  // record in hand at the next callback.
  if (!cancelRequested_ && ui_.yesNoBox("Cancel case conversion?", "Convert Case"))
    cancelRequested_ = true;
}

// Esc and the close box take Cancel's path, so the window cannot close while the conversion runs.
void TConvertToUpper::reject() {
  cancelButtonClick();
}

}  // namespace utilities
