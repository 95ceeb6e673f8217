// TSpellCheckDialog: see spell_check_dialog.h.
#include "letters/spell_check_dialog.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/program_folder.h"
#include "platform/help_buttons.h"
#include "platform/ui.h"

namespace letters {

TSpellCheckDialog::TSpellCheckDialog(QTextEdit* editor, const QString& programFolder,
                                     platform::Ui& ui, platform::Help* help, QWidget* parent)
    : QDialog(parent), editor_(editor), ui_(ui) {
  setObjectName(QStringLiteral("TSpellCheckDialog"));
  setWindowTitle(QStringLiteral("Spell Check"));

  word_ = new QLineEdit(this);
  word_->setObjectName(QStringLiteral("Word"));
  word_->setReadOnly(true);
  word_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  word_->setWhatsThis(QStringLiteral("The word the dictionary does not know."));
  replaceAs_ = new QLineEdit(this);
  replaceAs_->setObjectName(QStringLiteral("ReplaceAs"));
  replaceAs_->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  replaceAs_->setWhatsThis(QStringLiteral("What Replace puts in the word's place."));
  wordList_ = new QListWidget(this);
  wordList_->setObjectName(QStringLiteral("WordList"));
  wordList_->setWhatsThis(QStringLiteral("Words the dictionary suggests. Click one to take it."));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Possible spelling error"), word_);
  form->addRow(QStringLiteral("Replace with"), replaceAs_);
  form->addRow(QStringLiteral("Possible replacements"), wordList_);

  // Replace is the default button, so Enter replaces the word.
  replace_ = new QPushButton(QStringLiteral("Replace "), this);
  replace_->setObjectName(QStringLiteral("Replace"));
  replace_->setDefault(true);
  replace_->setWhatsThis(QStringLiteral("Puts the Replace with text in the word's place."));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancelbutton"));
  cancel->setWhatsThis(QStringLiteral("Ends the spell check."));
  skip_ = new QPushButton(QStringLiteral("&Skip Word"), this);
  skip_->setObjectName(QStringLiteral("GetNextWordButton"));
  skip_->setWhatsThis(QStringLiteral("Leaves the word as it is and goes on."));
  add_ = new QPushButton(QStringLiteral("&Add Word"), this);
  add_->setObjectName(QStringLiteral("Addbutton"));
  add_->setWhatsThis(QStringLiteral("Adds the word to your own dictionary and goes on."));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {replace_, cancel, skip_, add_}) buttons->addWidget(b);
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kSpellCheckHelpContext, QStringLiteral("Opens help on the spell check."));
  buttons->addWidget(helpButtons.help);
  buttons->addWidget(helpButtons.mouseHelp);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(form, 1);
  layout->addLayout(buttons);

  connect(replace_, &QPushButton::clicked, this, &TSpellCheckDialog::ReplaceClick);
  connect(skip_, &QPushButton::clicked, this, &TSpellCheckDialog::GetNextWordButtonClick);
  connect(add_, &QPushButton::clicked, this, &TSpellCheckDialog::AddbuttonClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A single click already takes a suggestion into Replace with; a double click does the same.
  connect(wordList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { replaceAs_->setText(item->text()); });
  connect(wordList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { replaceAs_->setText(item->text()); });

  engine_.openMain(data::findFileNoCase(programFolder, QStringLiteral("quillp.dct")));
  const QString user = data::findFileNoCase(programFolder, QStringLiteral("quillpu.dct"));
  if (QFileInfo(user).isFile()) {
    engine_.openUser(user);
  } else {
    engine_.createUser(user);
  }
  // Add Word works only with an open user dictionary, a handle other than -1, since added words go
  // there.
  add_->setEnabled(engine_.userHandle() != -1);
  // The walk is made after the dictionaries are opened, over the same engine.
  walk_ = std::make_unique<SpellWalk>(*editor_->document(), engine_);
}

TSpellCheckDialog::~TSpellCheckDialog() = default;

bool TSpellCheckDialog::addEnabled() const {
  return add_->isEnabled();
}
QString TSpellCheckDialog::word() const {
  return word_->text();
}
QString TSpellCheckDialog::replaceWith() const {
  return replaceAs_->text();
}
QStringList TSpellCheckDialog::suggestions() const {
  QStringList out;
  for (int i = 0; i < wordList_->count(); ++i) out << wordList_->item(i)->text();
  return out;
}

void TSpellCheckDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // activated_ makes the walk start only on the first show.
  if (activated_) return;
  activated_ = true;
  // The first word is taken once the dialog's own event loop runs: a letter
  // without a fault closes the dialog at once, and a dialog closed before
  // exec() has started its loop would leave that loop running, hidden.
  QTimer::singleShot(0, this, [this] {
    walk_->restart();
    CheckNextWord();
  });
}

// Asks the walk for the next unknown word and its start offset in the document. When there is
// none, the dialog closes as completed and says so.
void TSpellCheckDialog::CheckNextWord() {
  int start = 0;
  QString found;
  if (!walk_->nextMisspelt(&start, &found)) {
    completed_ = true;
    // Closing ends a running exec() as soon as control is back in its loop;
    // hiding first would leave done() nothing to hide and the loop running.
    accept();
    ui_.infoBox(QStringLiteral("Spell check complete"));
    return;
  }
  // Fills the suggestions and selects the word in the editor, so Replace acts on it. For "teh"
  // found at 10, the selection runs from 10 to 13.
  wordList_->clear();
  const QStringList suggestions = engine_.suggest(found);
  wordList_->addItems(suggestions);
  QTextCursor selection(editor_->document());
  selection.setPosition(start);
  selection.setPosition(start + found.size(), QTextCursor::KeepAnchor);
  editor_->setTextCursor(selection);
  editor_->ensureCursorVisible();
  word_->setText(found);
  // Replace with starts as the first suggestion, or as the word itself when there are none.
  replaceAs_->setText(suggestions.isEmpty() ? found : suggestions.first());
}

// Replaces the editor's current selection, normally the word CheckNextWord selected. Without a
// selection nothing is replaced and the check just goes on.
void TSpellCheckDialog::ReplaceClick() {
  QTextCursor selection = editor_->textCursor();
  if (selection.hasSelection()) {
    selection.insertText(replaceAs_->text());
    editor_->setTextCursor(selection);
    // The walk resumes just after the inserted text, since the replacement's length can differ.
    // "teh" at 10 replaced by "the" continues at 13; replaced by "thee" it continues at 14.
    walk_->continueAt(selection.position());
  }
  CheckNextWord();
  editor_->viewport()->update();
}

void TSpellCheckDialog::GetNextWordButtonClick() {
  CheckNextWord();
}

void TSpellCheckDialog::AddbuttonClick() {
  // An empty word is never added; either way the check goes on.
  if (!word_->text().isEmpty()) engine_.addWord(word_->text());
  CheckNextWord();
}

// Every end of the dialog passes through here: Cancel, completion and closing the window. So the
// engine is closed and the selection dropped on each of them.
void TSpellCheckDialog::done(int result) {
  // The selection marks the last word only while the check runs.
  QTextCursor cursor = editor_->textCursor();
  cursor.clearSelection();
  editor_->setTextCursor(cursor);
  engine_.close();
  QDialog::done(result);
}

}  // namespace letters
