/*
 * TextFinder does the searching and replacing on the editor's document and cursor, and
 * TextFindDialog builds the Find or Replace window, passes TextFinder the two texts and the flags
 * from its check boxes, and reports the outcome in the status label. Replace depends on the
 * selection that an earlier Find Next left behind. It changes that selection only when a search
 * from its start finds exactly it, then moves on to the next match. Replace All works from the top
 * of the document inside one edit block.
 */
#include "platform/text_find_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"

namespace platform {

bool TextFinder::findNext(const QString& text, QTextDocument::FindFlags flags) {
  // An empty search text counts as not found, so the status reports it.
  if (text.isEmpty()) return false;
  QTextDocument* doc = edit_.document();
  // A find from a cursor with a selection begins after the selection, so a match that is already
  // selected is stepped over and repeated clicks walk through the matches.
  QTextCursor found = doc->find(text, edit_.textCursor(), flags);
  // This is the wrap to the top, done once. When the only match is the current selection, it is
  // found and selected again.
  if (found.isNull()) found = doc->find(text, 0, flags);
  if (found.isNull()) return false;
  edit_.setTextCursor(found);
  edit_.ensureCursorVisible();
  return true;
}

bool TextFinder::selectionMatches(const QString& text, QTextDocument::FindFlags flags) const {
  const QTextCursor c = edit_.textCursor();
  if (!c.hasSelection()) return false;
  // The selection is a match when a search from its start finds exactly it.
  const QTextCursor again = edit_.document()->find(text, c.selectionStart(), flags);
  return !again.isNull() && again.selectionStart() == c.selectionStart() &&
         again.selectionEnd() == c.selectionEnd();
}

bool TextFinder::replace(const QString& text, const QString& with, QTextDocument::FindFlags flags) {
  if (selectionMatches(text, flags)) {
    QTextCursor c = edit_.textCursor();
    // The format of the match's first character, not the one before it.
    QTextCursor first(edit_.document());
    // For a match spanning 10 to 15, the cursor at 11 reads the format of the character at 10.
    first.setPosition(c.selectionStart() + 1);
    // insertText replaces the selected match and leaves the cursor at the end of the new text with
    // no selection.
    c.insertText(with, first.charFormat());
    // This puts the edit's cursor after the inserted text, so the following findNext never matches
    // inside the replacement itself.
    edit_.setTextCursor(c);
  }
  // This runs even when the selection was not a match, so the first Replace click only selects the
  // first match.
  return findNext(text, flags);
}

int TextFinder::replaceAll(const QString& text, const QString& with,
                           QTextDocument::FindFlags flags) {
  if (text.isEmpty()) return 0;
  QTextDocument* doc = edit_.document();
  // A separate cursor opens the edit block so that it encloses every insertText of the loop and
  // undo reverts them together.
  QTextCursor edit(doc);
  edit.beginEditBlock();
  int count = 0;
  QTextCursor found = doc->find(text, 0, flags);
  while (!found.isNull()) {
    QTextCursor first(doc);
    first.setPosition(found.selectionStart() + 1);
    found.insertText(with, first.charFormat());
    ++count;
    // After insertText the cursor sits at the end of the replacement. Replacing "a" with "aa" in
    // "aaa" therefore makes 3 replacements, not an endless loop.
    found = doc->find(text, found.position(), flags);  // after the replacement
  }
  edit.endEditBlock();
  return count;
}

// The with_, replace_ and replaceAll_ fields are created only when replace is true and stay null
// otherwise.
TextFindDialog::TextFindDialog(QTextEdit& edit, bool replace, Help* help, QWidget* parent)
    : QDialog(parent), finder_(edit) {
  setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
  setWhatsThis(replace ? QStringLiteral("Finds words in the letter and changes them.")
                       : QStringLiteral("Finds words in the letter."));
  find_ = new QLineEdit;
  find_->setObjectName("FindWhat");
  find_->setWhatsThis(QStringLiteral("The words to look for in the letter."));
  matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
  matchCase_->setObjectName("MatchCase");
  matchCase_->setWhatsThis(QStringLiteral(
      "Ticked, only text with the same capital and small letters is found: \"Smith\" but not "
      "\"SMITH\". Unticked, capitals do not matter."));
  wholeWords_ = new QCheckBox(QStringLiteral("&Whole words only"));
  wholeWords_->setObjectName("WholeWords");
  wholeWords_->setWhatsThis(QStringLiteral(
      "Ticked, only whole words are found: \"art\" finds \"art\" but not \"party\"."));
  findNext_ = new QPushButton(QStringLiteral("&Find Next"));
  findNext_->setObjectName("FindNext");
  findNext_->setWhatsThis(QStringLiteral(
      "Selects the next place after the cursor where the words are. At the end of the letter "
      "it goes on from the top."));
  // As the default button, Find Next is what Enter in the text field triggers.
  findNext_->setDefault(true);
  status_ = new QLabel;
  status_->setWhatsThis(
      QStringLiteral("Tells what the last command did: that the words were not found, or how "
                     "many were replaced."));
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setObjectName("Close");
  close->setWhatsThis(QStringLiteral("Closes this window. The letter keeps every change made."));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Fi&nd what:"), find_);
  if (replace) {
    with_ = new QLineEdit;
    with_->setObjectName("ReplaceWith");
    with_->setWhatsThis(QStringLiteral(
        "The words that take the place of the ones found. Leave it empty to remove them."));
    form->addRow(QStringLiteral("Re&place with:"), with_);
  }
  form->addRow(matchCase_);
  form->addRow(wholeWords_);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext_);
  if (replace) {
    replace_ = new QPushButton(QStringLiteral("&Replace"));
    replace_->setObjectName("Replace");
    replace_->setWhatsThis(QStringLiteral(
        "Changes the selected match to the replacement, then selects the next match."));
    replaceAll_ = new QPushButton(QStringLiteral("Replace &All"));
    replaceAll_->setObjectName("ReplaceAll");
    replaceAll_->setWhatsThis(QStringLiteral(
        "Changes every match in the whole letter at once and tells how many were changed."));
    buttons->addWidget(replace_);
    buttons->addWidget(replaceAll_);
    connect(replace_, &QPushButton::clicked, this, &TextFindDialog::replaceClicked);
    connect(replaceAll_, &QPushButton::clicked, this, &TextFindDialog::replaceAllClicked);
  }
  buttons->addWidget(close);
  const HelpButtons helpButtons = makeHelpButtons(
      this, help, kTextFindHelpContext,
      replace ? QStringLiteral("Opens help on finding and replacing words in the letter.")
              : QStringLiteral("Opens help on finding words in the letter."));
  buttons->addWidget(helpButtons.help);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addLayout(buttons);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addWidget(status_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);

  connect(findNext_, &QPushButton::clicked, this, &TextFindDialog::findNextClicked);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QTextDocument::FindFlags TextFindDialog::flags() const {
  QTextDocument::FindFlags f;
  // With neither box ticked the flags are empty, giving a search that ignores case and matches
  // inside words.
  if (matchCase_->isChecked()) f |= QTextDocument::FindCaseSensitively;
  if (wholeWords_->isChecked()) f |= QTextDocument::FindWholeWords;
  return f;
}

void TextFindDialog::notFound() {
  status_->setText(QStringLiteral("\"%1\" was not found.").arg(find_->text()));
}

void TextFindDialog::findNextClicked() {
  // The old message is cleared first, so a successful find leaves the label empty.
  status_->clear();
  if (!finder_.findNext(find_->text(), flags())) notFound();
}

void TextFindDialog::replaceClicked() {
  status_->clear();
  // with_ is never null here, because this slot is connected only in the Replace window.
  if (!finder_.replace(find_->text(), with_->text(), flags())) notFound();
}

void TextFindDialog::replaceAllClicked() {
  const int n = finder_.replaceAll(find_->text(), with_->text(), flags());
  // No clear is needed first, because both branches set the label's text.
  if (n == 0) {
    notFound();
  } else {
    // For example, n of 3 shows "3 replacements made.".
    status_->setText(n == 1 ? QStringLiteral("1 replacement made.")
                            : QStringLiteral("%1 replacements made.").arg(n));
  }
}

}  // namespace platform
