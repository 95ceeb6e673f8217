/*
 * Builds the dialog that names a new address file: a name field of at most eight characters, a
 * note shown when the name is refused, and buttons for field lengths, Ok, Cancel and help. Every
 * text change goes through nameChanged. It enables Ok only for names data::validNewFileName
 * accepts, shows the note otherwise and grows the window to fit it. The field widths start from
 * the settings and are edited in TSpecifyFieldLengths; they go back to the settings only when that
 * dialog is accepted with its use-for-all choice.
 */
#include "mainwindow/new_database_dialog.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "data/address_file.h"
#include "mainwindow/field_lengths_dialog.h"

namespace mainwindow {

TNewDataBaseName::TNewDataBaseName(data::Settings& settings, platform::Help& help, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      help_(help),
      widths_(data::loadNewFileWidths(settings)) {
  setObjectName("TNewDataBaseName");
  setWindowTitle("Create new database");
  setWhatsThis("Names a new, empty address file.");

  auto* prompt = new QLabel("Enter the database name (no extension)", this);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName("NameEdit");
  // Limits typing to 8 characters; validNewFileName still decides whether those characters make an
  // acceptable name.
  nameEdit_->setMaxLength(8);
  nameEdit_->setWhatsThis(
      "The new file's name: up to 8 letters, digits or underscores, starting with a letter or an "
      "underscore. The file is made in the DATA folder with the extension .DBF.");
  prompt->setBuddy(nameEdit_);

  note_ = new QLabel(data::kInvalidNameNote, this);
  note_->setObjectName("NoteLabel");
  note_->setWordWrap(true);
  note_->setWhatsThis("Why the name cannot be used.");

  auto* lengths = new QPushButton("Specify Field Lengths", this);
  lengths->setObjectName("FieldLengthsButton");
  lengths->setWhatsThis("Sets how many characters each text field of the new file holds.");
  okButton_ = new QPushButton("Ok [PgDn]", this);
  okButton_->setObjectName("OkButton");
  okButton_->setDefault(true);
  okButton_->setWhatsThis("Creates the file with this name. Page Down does the same.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window without creating a file.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about creating an address file.");
  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");

  connect(nameEdit_, &QLineEdit::textChanged, this, &TNewDataBaseName::nameChanged);
  connect(lengths, &QPushButton::clicked, this, &TNewDataBaseName::specifyFieldLengthsClick);
  connect(okButton_, &QPushButton::clicked, this, &TNewDataBaseName::accept);
  connect(cancel, &QPushButton::clicked, this, &TNewDataBaseName::reject);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { help_.showContext(kNewDatabaseHelpContext); });
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { help_.showContext(kNewDatabaseHelpContext); });
  // Page Down is Ok, as its caption says; a disabled Ok ignores it.
  auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  connect(pageDown, &QShortcut::activated, okButton_, &QPushButton::click);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  buttons->addWidget(lengths);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(nameEdit_);
  layout->addWidget(note_);
  layout->addLayout(buttons);

  // Sets Ok and the note for the starting empty text before the dialog is first shown.
  nameChanged();
}

// setText emits textChanged only when the text differs; the explicit call also covers setting the
// same text again.
void TNewDataBaseName::setName(const QString& name) {
  nameEdit_->setText(name);
  nameChanged();
}

QString TNewDataBaseName::name() const {
  return nameEdit_->text();
}

void TNewDataBaseName::nameChanged() {
  const bool valid = data::validNewFileName(nameEdit_->text());
  okButton_->setEnabled(valid);
  note_->setVisible(!valid);
  // The note wraps: the window grows to the note's height at its width, as
  // a window does not do by itself for text that wraps.
  if (!valid && layout()) {
    // Brings the layout up to date with the note just made visible before its height is asked for.
    layout()->activate();
    // For example, if the rows need 180 pixels at the current width and the window is 150 tall, it
    // grows to 180. The window is never shrunk here.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height()) resize(width(), needed);
  }
}

void TNewDataBaseName::specifyFieldLengthsClick() {
  // The lengths dialog starts from the widths this dialog holds.
  TSpecifyFieldLengths dialog(widths_, help_, this);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // "Defaults" takes effect even when the dialog is then cancelled.
  widths_ = dialog.widths();
  // The widths are stored for later new files only when the dialog was accepted and use-for-all
  // was chosen; otherwise they apply to this file alone.
  if (ok && dialog.useForAll()) data::saveNewFileWidths(settings_, widths_);
}

}  // namespace mainwindow
