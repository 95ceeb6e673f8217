#include "platform/text_find_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace platform {

bool TextFinder::findNext(const QString& text, QTextDocument::FindFlags flags) {
  if (text.isEmpty()) return false;
  QTextDocument* doc = edit_.document();
  QTextCursor found = doc->find(text, edit_.textCursor(), flags);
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
    first.setPosition(c.selectionStart() + 1);
    c.insertText(with, first.charFormat());
    edit_.setTextCursor(c);
  }
  return findNext(text, flags);
}

int TextFinder::replaceAll(const QString& text, const QString& with,
                           QTextDocument::FindFlags flags) {
  if (text.isEmpty()) return 0;
  QTextDocument* doc = edit_.document();
  QTextCursor edit(doc);
  edit.beginEditBlock();
  int count = 0;
  QTextCursor found = doc->find(text, 0, flags);
  while (!found.isNull()) {
    QTextCursor first(doc);
    first.setPosition(found.selectionStart() + 1);
    found.insertText(with, first.charFormat());
    ++count;
    found = doc->find(text, found.position(), flags);  // after the replacement
  }
  edit.endEditBlock();
  return count;
}

TextFindDialog::TextFindDialog(QTextEdit& edit, bool replace, QWidget* parent)
    : QDialog(parent), finder_(edit) {
  setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
  find_ = new QLineEdit;
  matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
  wholeWords_ = new QCheckBox(QStringLiteral("&Whole words only"));
  findNext_ = new QPushButton(QStringLiteral("&Find Next"));
  findNext_->setDefault(true);
  status_ = new QLabel;
  auto* close = new QPushButton(QStringLiteral("Close"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Fi&nd what:"), find_);
  if (replace) {
    with_ = new QLineEdit;
    form->addRow(QStringLiteral("Re&place with:"), with_);
  }
  form->addRow(matchCase_);
  form->addRow(wholeWords_);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext_);
  if (replace) {
    replace_ = new QPushButton(QStringLiteral("&Replace"));
    replaceAll_ = new QPushButton(QStringLiteral("Replace &All"));
    buttons->addWidget(replace_);
    buttons->addWidget(replaceAll_);
    connect(replace_, &QPushButton::clicked, this, &TextFindDialog::replaceClicked);
    connect(replaceAll_, &QPushButton::clicked, this, &TextFindDialog::replaceAllClicked);
  }
  buttons->addWidget(close);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(status_);

  connect(findNext_, &QPushButton::clicked, this, &TextFindDialog::findNextClicked);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QTextDocument::FindFlags TextFindDialog::flags() const {
  QTextDocument::FindFlags f;
  if (matchCase_->isChecked()) f |= QTextDocument::FindCaseSensitively;
  if (wholeWords_->isChecked()) f |= QTextDocument::FindWholeWords;
  return f;
}

void TextFindDialog::notFound() {
  status_->setText(QStringLiteral("\"%1\" was not found.").arg(find_->text()));
}

void TextFindDialog::findNextClicked() {
  status_->clear();
  if (!finder_.findNext(find_->text(), flags())) notFound();
}

void TextFindDialog::replaceClicked() {
  status_->clear();
  if (!finder_.replace(find_->text(), with_->text(), flags())) notFound();
}

void TextFindDialog::replaceAllClicked() {
  const int n = finder_.replaceAll(find_->text(), with_->text(), flags());
  if (n == 0) {
    notFound();
  } else {
    status_->setText(n == 1 ? QStringLiteral("1 replacement made.")
                            : QStringLiteral("%1 replacements made.").arg(n));
  }
}

}  // namespace platform
