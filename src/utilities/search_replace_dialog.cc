/*
 * Builds the Search and Replace window: the column, the find condition, the action and the record
 * scope, with a hidden progress panel that takes their place during a run. request() gathers the
 * choices into a ReplaceRequest. doitClick asks for confirmation, then runs SearchReplace with a
 * callback that moves the gauge and lets events run, reports the count and closes the window.
 * While the walk is going on, running_ blocks both a second run and closing the window.
 * targetFieldClick keeps both text boxes limited to the width of the chosen field.
 */
#include "utilities/search_replace_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/window_controls.h"
#include "xbase/table.h"

namespace utilities {

namespace {

QLineEdit* lineEdit(const char* name, const QString& whatsThis, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setWhatsThis(whatsThis);
  return e;
}

// The group's title also serves as its What's This text.
QGroupBox* group(const char* name, const QString& title, QWidget* parent) {
  auto* g = new QGroupBox(title, parent);
  g->setObjectName(name);
  g->setWhatsThis(title);
  return g;
}

}  // namespace

TSearchAndReplace::TSearchAndReplace(data::Apollo& engine, const QString& filter, platform::Ui& ui,
                                     platform::Help* help, QWidget* parent)
    : QDialog(parent), engine_(engine), replace_(engine, ui), filter_(filter), ui_(ui) {
  setObjectName("TSearchAndReplace");
  setWindowTitle("Search and Replace");
  setWhatsThis("Changes one column in every record whose value meets a condition.");

  options_ = new QWidget(this);
  options_->setObjectName("Options");
  options_->setWhatsThis("The column, the condition, the change and the records.");

  targetField_ = new QComboBox(options_);
  targetField_->setObjectName("TargetField");
  targetField_->setWhatsThis("The column to look at and to change.");
  // The items follow kReplaceColumns, so a combo index is also an index into that table in
  // request() and targetFieldClick.
  for (const ReplaceColumn& col : kReplaceColumns) targetField_->addItem(col.caption);
  auto* targetLabel = new QLabel("Search for field:", options_);
  targetLabel->setBuddy(targetField_);

  auto* findBox = group("FindBox", "Where the field value:", options_);
  findExact_ = radioButton("FindExact", "Is exactly equal to  (leave empty for blank)",
                           "The whole value, without its trailing blanks, must be the text below; "
                           "with no text, the records whose column is empty.",
                           findBox);
  findPartial_ =
      radioButton("FindPartial", "Contains", "The value must contain the text below.", findBox);
  // The initial choices (exact, case sensitive, whole field, all records) are the same as
  // ReplaceRequest's defaults.
  findExact_->setChecked(true);
  findValue_ = lineEdit("FindValue", "The text to look for.", findBox);
  caseSensitive_ = new QCheckBox("Case sensitive", findBox);
  caseSensitive_->setObjectName("CaseSensitive");
  caseSensitive_->setWhatsThis("Ticked, capitals and small letters must be as typed.");
  caseSensitive_->setChecked(true);
  auto* findLayout = new QVBoxLayout(findBox);
  for (QWidget* w :
       std::initializer_list<QWidget*>{findExact_, findPartial_, findValue_, caseSensitive_})
    findLayout->addWidget(w);

  auto* actionBox = group("ActionBox", "And do this action:", options_);
  replaceWhole_ = radioButton("ReplaceWhole", "Replace the whole field with",
                              "The whole value becomes the text below.", actionBox);
  replacePartial_ =
      radioButton("ReplacePartial", "Replace only the matching text with",
                  "Every occurrence of the text looked for becomes the text below.", actionBox);
  replaceWhole_->setChecked(true);
  replaceValue_ = lineEdit("ReplaceValue", "The new text; empty deletes.", actionBox);
  auto* actionLayout = new QVBoxLayout(actionBox);
  for (QWidget* w : std::initializer_list<QWidget*>{replaceWhole_, replacePartial_, replaceValue_})
    actionLayout->addWidget(w);

  auto* usingBox = group("UsingBox", "Using:", options_);
  replaceAll_ = radioButton("ReplaceAll", "All Records",
                            "Every record of the file not marked deleted.", usingBox);
  replaceFilter_ = radioButton("ReplaceFilter", "Records matching current Filter",
                               "Only the records the filter shows.", usingBox);
  replaceAll_->setChecked(true);
  // With no main-window filter, the filtered scope cannot be chosen.
  replaceFilter_->setEnabled(!filter.isEmpty());
  auto* usingLayout = new QVBoxLayout(usingBox);
  usingLayout->addWidget(replaceAll_);
  usingLayout->addWidget(replaceFilter_);

  auto* optionsLayout = new QVBoxLayout(options_);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(targetLabel);
  targetRow->addWidget(targetField_, 1);
  optionsLayout->addLayout(targetRow);
  optionsLayout->addWidget(findBox);
  optionsLayout->addWidget(actionBox);
  optionsLayout->addWidget(usingBox);

  progressPanel_ = new QWidget(this);
  progressPanel_->setObjectName("ProgressPanel");
  progressPanel_->setWhatsThis("How much of the file is done.");
  gauge_ = new QProgressBar(progressPanel_);
  gauge_->setObjectName("Gauge1");
  // The range is the 0 to 100 percent reported by the run's progress callback.
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the file is done.");
  auto* progressLayout = new QHBoxLayout(progressPanel_);
  progressLayout->addWidget(new QLabel("Replacing Records ", progressPanel_));
  progressLayout->addWidget(gauge_, 1);
  // The panel stays hidden until doitClick swaps it in for the options.
  progressPanel_->hide();

  doit_ = new QPushButton("Replace ", this);
  doit_->setObjectName("Doit");
  doit_->setDefault(true);
  doit_->setWhatsThis("Says what will change, and on Yes changes it. It cannot be undone.");
  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("Cancelbutton");
  // Without this, Enter could land on Cancel instead of the default Replace button.
  cancelButton_->setAutoDefault(false);
  cancelButton_->setWhatsThis("Closes the window without changing anything.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kSearchReplaceHelpContext, "Opens the help page about search and replace.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  // The length limits follow each change of column.
  connect(targetField_, &QComboBox::currentIndexChanged, this,
          &TSearchAndReplace::targetFieldClick);
  connect(doit_, &QPushButton::clicked, this, &TSearchAndReplace::doitClick);
  // Cancel goes through the overridden reject, which does nothing during a run.
  connect(cancelButton_, &QPushButton::clicked, this, &TSearchAndReplace::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options_);
  layout->addWidget(progressPanel_);
  layout->addLayout(buttonRow({mouseHelpButton_}, {doit_, cancelButton_, helpButton_}));
  // Called once so the limits match the column first shown.
  targetFieldClick();
}

void TSearchAndReplace::targetFieldClick() {
  int width = 0;
  const data::RecordCursor& c = *engine_.cursor();
  const int column = targetField_->currentIndex();
  // The index is -1 when the combo is empty; that case, a closed cursor or a missing field leaves
  // width 0, and the boxes get 32767.
  if (c.isOpen() && column >= 0) {
    const int f = c.table()->fieldIndex(kReplaceColumns[column].field);
    if (f >= 0) width = c.table()->fields()[size_t(f)].length;
  }
  // A shorter limit cuts what is typed already.
  for (QLineEdit* e : {findValue_, replaceValue_}) e->setMaxLength(width > 0 ? width : 32767);
}

ReplaceRequest TSearchAndReplace::request() const {
  ReplaceRequest r;
  // Clamping keeps a -1 index from reading before the start of kReplaceColumns.
  const int column = std::max(0, targetField_->currentIndex());
  r.field = kReplaceColumns[column].field;
  r.caption = kReplaceColumns[column].caption;
  r.exact = findExact_->isChecked();
  r.findValue = findValue_->text();
  r.caseSensitive = caseSensitive_->isChecked();
  r.wholeField = replaceWhole_->isChecked();
  r.replaceValue = replaceValue_->text();
  // The filter is passed only when its scope is both chosen and enabled; otherwise r.filter stays
  // empty and all live records are used.
  if (replaceFilter_->isChecked() && replaceFilter_->isEnabled()) r.filter = filter_;
  return r;
}

void TSearchAndReplace::doitClick() {
  // The progress callback calls processEvents, so window events can arrive in the middle of a run;
  // this guard ignores them.
  if (running_) return;
  const ReplaceRequest r = request();
  // Answering No leaves everything untouched and the window open.
  if (!ui_.yesNoBox(replaceConfirmation(r), "Replace")) return;
  // The choices, Help and Cancel are hidden and Replace is disabled, so nothing can alter the
  // request or close the window mid-run.
  helpButton_->hide();
  mouseHelpButton_->hide();
  options_->hide();
  progressPanel_->show();
  doit_->setEnabled(false);
  cancelButton_->hide();
  running_ = true;
  // The callback only moves the gauge and lets events run; it offers no way to stop the walk.
  outcome_ = replace_.run(r, [this](int percent) {
    gauge_->setValue(percent);
    QCoreApplication::processEvents();
  });
  // running_ is cleared before the boxes, so closing works again once the run is over.
  running_ = false;
  ui_.infoBox(QString("Replaced %1 records").arg(outcome_.replaced));
  // After a failure the user has already seen the engine's reason, so only the count is shown.
  if (!outcome_.failed) ui_.infoBox("Replacement done");
  // The window is accepted even after a failure; the caller can read outcome().
  accept();
}

void TSearchAndReplace::reject() {
  // While running_ is set, Esc and the close button are ignored.
  if (!running_) QDialog::reject();
}

}  // namespace utilities
