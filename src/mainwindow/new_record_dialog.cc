/*
 * Builds the "New Record" prompt from a NewRecordAsk: the name editors appear only when names is
 * set, and the ZIP editor only when zip is set. Each editor is limited to its field's width in the
 * open file. Enter walks from last name to first name to ZIP and then presses OK. Page Down
 * presses OK from anywhere, and so does a forward Tab off the first name when no ZIP is asked. The
 * caller reads last(), first() and zip() once the dialog ends.
 */
#include "mainwindow/new_record_dialog.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/help.h"

namespace mainwindow {
namespace {

// Limits typing to maxLength characters, so a value typed here never exceeds the width of its
// field in the file.
QLineEdit* makeEdit(QWidget* parent, const char* objectName, int maxLength,
                    const QString& whatsThis) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(objectName);
  edit->setMaxLength(maxLength);
  edit->setWhatsThis(whatsThis);
  return edit;
}

// The buddy lets the label's & mnemonic, such as Alt+L for "&Last Name", move focus to its editor.
QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TGetFirstLastZip::TGetFirstLastZip(const NewRecordAsk& ask, platform::Help* help, QWidget* parent)
    : QDialog(parent), ask_(ask), help_(help) {
  setObjectName("TGetFirstLastZip");
  setWindowTitle("New Record");
  setWhatsThis("Type what the new record starts with. Page Down accepts.");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  // Next free grid row. With both groups asked, last name is row 0, first name row 1 and ZIP row
  // 2.
  int row = 0;
  if (ask_.names) {
    lastEdit_ = makeEdit(this, "LNameEdit", ask_.lastWidth,
                         "The new record's last name. A record with the same last and first "
                         "name already in the file is shown before the new one is added.");
    firstEdit_ = makeEdit(this, "FNameEdit", ask_.firstWidth, "The new record's first name.");
    grid->addWidget(makeLabel(this, "LNameLabel", "&Last Name", lastEdit_), row, 0);
    grid->addWidget(lastEdit_, row++, 1);
    grid->addWidget(makeLabel(this, "FNameLabel", "&First Name", firstEdit_), row, 0);
    grid->addWidget(firstEdit_, row++, 1);
    // Sends the first-name editor's events through eventFilter, which watches for a Tab out of it.
    firstEdit_->installEventFilter(this);
    // Enter moves on, as it does in the record view.
    connect(lastEdit_, &QLineEdit::returnPressed, this, [this] { firstEdit_->setFocus(); });
    connect(firstEdit_, &QLineEdit::returnPressed, this, [this] {
      if (zipEdit_) {
        zipEdit_->setFocus();
      } else {
        // okButton_ is created further down, but this lambda only runs on a key press after
        // construction, when it is already set.
        okButton_->click();
      }
    });
  }
  if (ask_.zip) {
    // Without the name editors the ZIP editor takes the last name's place.
    zipEdit_ = makeEdit(this, "ZipEdit", ask_.zipWidth,
                        "The new record's ZIP or postal code. City and state are taken from a "
                        "record of the file with this code. Enter accepts.");
    grid->addWidget(makeLabel(this, "ZipLabel", "Zip Code or Postal Code", zipEdit_), row, 0);
    grid->addWidget(zipEdit_, row++, 1);
    connect(zipEdit_, &QLineEdit::returnPressed, this, [this] { okButton_->click(); });
  }

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("OkButton");
  okButton_->setWhatsThis("Adds the new record with what you typed.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Adds no record.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Shows help about adding a record.");
  buttons->addStretch();
  for (QPushButton* b : {okButton_, cancel, helpButton}) {
    // Enter belongs to the editors (see above), never to a default button.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(okButton_, &QPushButton::clicked, this, &TGetFirstLastZip::accept);
  connect(cancel, &QPushButton::clicked, this, &TGetFirstLastZip::reject);
  auto showHelp = [this] {
    // help_ may be null; then Help and F1 do nothing.
    if (help_) help_->showContext(kHelpContext);
  };
  connect(helpButton, &QPushButton::clicked, this, showHelp);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

  // Fixes the window at the size its shown rows need, which is one to three editors.
  setFixedSize(sizeHint());
}

QString TGetFirstLastZip::last() const {
  return lastEdit_ ? lastEdit_->text() : QString();
}
QString TGetFirstLastZip::first() const {
  return firstEdit_ ? firstEdit_->text() : QString();
}
QString TGetFirstLastZip::zip() const {
  return zipEdit_ ? zipEdit_->text() : QString();
}

void TGetFirstLastZip::keyPressEvent(QKeyEvent* event) {
  // Page Down accepts from any editor, whichever editors were asked for. Other keys, Escape
  // included, go on to QDialog.
  if (event->key() == Qt::Key_PageDown) {
    okButton_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Tabbing on from the first name, with no ZIP to ask for, finishes the
// dialog. Only moving forward counts: going back to the last name, or
// clicking Cancel or Help, must not add a record.
bool TGetFirstLastZip::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on to QDialog either way, so the editor still loses focus normally after
  // OK is clicked.
  if (watched == firstEdit_ && event->type() == QEvent::FocusOut && !zipEdit_ && isVisible() &&
      static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
    okButton_->click();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mainwindow
