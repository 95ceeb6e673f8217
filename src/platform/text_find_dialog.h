// TextFinder and TextFindDialog: finding and replacing text in the letter
// editor. TextFinder is the logic over a QTextEdit (find the next match from
// the caret, wrapping round once; replace the match keeping its character
// format; replace all); TextFindDialog is the modeless Find or Replace
// window that drives it.
#pragma once

#include <QDialog>
#include <QString>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace platform {

class Help;

inline constexpr int kTextFindHelpContext = 1095;

class TextFinder {
 public:
  explicit TextFinder(QTextEdit& edit) : edit_(edit) {}

  // Selects the next match after the caret (or the selection), going on
  // from the top once the end is reached. False when there is none.
  bool findNext(const QString& text, QTextDocument::FindFlags flags);
  // When the selection is a match, replaces it by with in the match's own
  // character format; then selects the next match. False when no match is
  // left.
  bool replace(const QString& text, const QString& with, QTextDocument::FindFlags flags);
  // Replaces every match in the document as one undo step; the count.
  int replaceAll(const QString& text, const QString& with, QTextDocument::FindFlags flags);

 private:
  bool selectionMatches(const QString& text, QTextDocument::FindFlags flags) const;

  QTextEdit& edit_;
};

class TextFindDialog : public QDialog {
  Q_OBJECT
 public:
  // replace: the Replace window (with "Replace with" and its buttons).
  // Help and F1 open help (may be null) on the window's page.
  TextFindDialog(QTextEdit& edit, bool replace, Help* help, QWidget* parent = nullptr);

  QLineEdit* findEdit() const { return find_; }
  QLineEdit* replaceEdit() const { return with_; }
  QCheckBox* matchCaseBox() const { return matchCase_; }
  QCheckBox* wholeWordsBox() const { return wholeWords_; }
  QPushButton* findNextButton() const { return findNext_; }
  QPushButton* replaceButton() const { return replace_; }
  QPushButton* replaceAllButton() const { return replaceAll_; }
  // What the last command found or did.
  QLabel* statusLabel() const { return status_; }

 private:
  QTextDocument::FindFlags flags() const;
  void findNextClicked();
  void replaceClicked();
  void replaceAllClicked();
  void notFound();

  TextFinder finder_;
  QLineEdit* find_;
  QLineEdit* with_ = nullptr;
  QCheckBox* matchCase_;
  QCheckBox* wholeWords_;
  QPushButton* findNext_;
  QPushButton* replace_ = nullptr;
  QPushButton* replaceAll_ = nullptr;
  QLabel* status_;
};

}  // namespace platform
