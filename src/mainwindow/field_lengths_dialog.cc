/*
 * Builds the field-width dialog: a grid of 18 three-character boxes, each tied to a field name,
 * with buttons for defaults, accept, cancel and help. Widths go from widths_ into the boxes
 * through showWidths. When editing of a box finishes, the box is reset from fallback_ if its text
 * fails parseFieldLength. On accept, every box is checked once more and the valid numbers are
 * copied back into widths_. Defaults replaces both widths_ and fallback_, so later bad entries
 * fall back to the defaults.
 */
#include "mainwindow/field_lengths_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace mainwindow {
namespace {

// One dialog box: its label text, the field name passed to NewFileWidths, and the object name
// given to its editor.
struct BoxDef {
  const char* caption;
  const char* field;
  const char* objectName;
};

// The boxes in the order the dialog shows them, first column then second.
const BoxDef kBoxes[] = {
    {"First Name", "FNAME", "FNameEdit"},     {"Last Name", "LNAME", "LNameEdit"},
    {"Prefix", "PREFIX", "PrefixEdit"},       {"Title", "TITLE", "TitleEdit"},
    {"Organization", "ORG", "OrgEdit"},       {"Address #1", "STREET", "StreetEdit"},
    {"Address #2", "STREET2", "Street2Edit"}, {"City", "CITY", "CityEdit"},
    {"State", "STATE", "StateEdit"},          {"Zip/Postal", "ZIP", "ZipEdit"},
    {"Country", "COUNTRY", "CountryEdit"},    {"Phone #1", "PHONE", "PhoneEdit"},
    {"Phone #2", "PHONE2", "Phone2Edit"},     {"Fax", "FAX", "FaxEdit"},
    {"E-Mail", "EMAIL", "EmailEdit"},         {"Codes", "CODES", "CodesEdit"},
    {"Comments #1", "USER1", "User1Edit"},    {"Comments #2", "USER2", "User2Edit"},
};

}  // namespace

// Starts from the shared new-file defaults and changes only the fax width, to 30.
data::NewFileWidths fieldLengthDefaults() {
  data::NewFileWidths widths = data::newFileWidthDefaults();
  widths.fax = 30;
  return widths;
}

int parseFieldLength(const QString& text) {
  // At most three digits after trimming: "  45 " gives 45; "5" is below 10 and "100" above 80, so
  // both give 0; "4a" and "" fail the pattern and give 0.
  static const QRegularExpression digits("^[0-9]{1,3}$");
  const QString t = text.trimmed();
  if (!digits.match(t).hasMatch()) return 0;
  const int n = t.toInt();
  return n >= kFieldLengthMin && n <= kFieldLengthMax ? n : 0;
}

TSpecifyFieldLengths::TSpecifyFieldLengths(const data::NewFileWidths& widths, platform::Help& help,
                                           QWidget* parent)
    : QDialog(parent), widths_(widths), fallback_(widths), help_(help) {
  setObjectName("TSpecifyFieldLengths");
  setWindowTitle("Specify Field Lengths");
  setWhatsThis("The number of characters each text field of a new address file can hold.");

  auto* grid = new QGridLayout;
  // Nine rows per column: boxes 0 to 8 go to grid columns 0 and 1, boxes 9 to 17 to columns 2 and
  // 3. For example, box 11 (Phone #1) has 11 % 9 = 2 and (11 / 9) * 2 = 2, so it lands at row 2
  // with its label in column 2.
  const int perColumn = 9;
  int i = 0;
  for (const BoxDef& def : kBoxes) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(def.objectName);
    edit->setMaxLength(3);
    // Room for four zeros plus a margin, enough for the three digits the box accepts.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000") + 16);
    edit->setWhatsThis(QString("How many characters the %1 field of new address files holds, "
                               "from 10 to 80.")
                           .arg(def.caption));
    auto* label = new QLabel(def.caption, this);
    label->setBuddy(edit);
    const int row = i % perColumn;
    const int column = (i / perColumn) * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    Box box{def.field, edit};
    boxes_.append(box);
    // The Box is captured by value, so the slot does not depend on where boxes_ keeps its elements
    // as the list grows.
    connect(edit, &QLineEdit::editingFinished, this, [this, box] { checkBox(box); });
    ++i;
  }
  // Keeps a gap between the first column's editors and the second column's labels.
  grid->setColumnMinimumWidth(2, 120);

  auto* note = new QLabel(
      "NOTE: Minimum size = 10 characters                  Maximum size = 80 characters", this);
  note->setObjectName("NoteLabel");

  useForAll_ = new QCheckBox("Use these settings for all new databases", this);
  useForAll_->setObjectName("UseForAllCheck");
  useForAll_->setWhatsThis(
      "Ticked: these widths are kept and every new address file gets them. Not ticked: only the "
      "file you are creating now gets them.");

  auto* defaults = new QPushButton("Defaults", this);
  defaults->setObjectName("DefaultsButton");
  defaults->setWhatsThis("Puts the usual widths into every box.");
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis("Takes these widths and closes the window.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window without taking what you typed.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about field lengths.");
  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");

  connect(defaults, &QPushButton::clicked, this, &TSpecifyFieldLengths::defaultsClick);
  connect(ok, &QPushButton::clicked, this, &TSpecifyFieldLengths::accept);
  connect(cancel, &QPushButton::clicked, this, &TSpecifyFieldLengths::reject);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { help_.showContext(kFieldLengthsHelpContext); });
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { help_.showContext(kFieldLengthsHelpContext); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  buttons->addWidget(defaults);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addWidget(useForAll_);
  layout->addLayout(buttons);

  // Fills the boxes from the widths passed in; fallback_ holds the same values, so an early bad
  // entry reverts to them.
  showWidths();
}

bool TSpecifyFieldLengths::useForAll() const {
  return useForAll_->isChecked();
}

void TSpecifyFieldLengths::showWidths() {
  for (const Box& box : boxes_) box.edit->setText(QString::number(widths_.width(box.field)));
}

// Only fallback_ supplies the replacement, never widths_, so a bad box reverts to the opening or
// last Defaults value, not to a number typed earlier.
void TSpecifyFieldLengths::checkBox(const Box& box) {
  if (parseFieldLength(box.edit->text()) == 0)
    box.edit->setText(QString::number(fallback_.width(box.field)));
}

void TSpecifyFieldLengths::defaultsClick() {
  widths_ = fieldLengthDefaults();
  // Keeping fallback_ in step means a later invalid entry reverts to the default width rather than
  // to the opening one.
  fallback_ = widths_;
  showWidths();
}

void TSpecifyFieldLengths::accept() {
  for (const Box& box : boxes_) {
    // The box that still has focus may not have finished editing, so every box is checked again
    // here. A fallback outside 10 to 80 would still parse to 0 below and leave widths_ as it was
    // for that field.
    checkBox(box);
    const int width = parseFieldLength(box.edit->text());
    if (width != 0) widths_.setWidth(box.field, width);
  }
  QDialog::accept();
}

}  // namespace mainwindow
