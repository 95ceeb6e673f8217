// RichTextEditor: the letter editor, a QTextEdit with its toolbar (font,
// size, colours, Normal/Bold/Italic/Underline, alignments, clipboard), a
// ruler in inches, the page layout in twips, word wrap at the page's text
// width, page breaks, and the find, replace, paragraph and page dialogs.
//
// Lengths inside the document (indents, spacing) are points; the page is
// twips, as RTF keeps it.
#pragma once

#include <QTextCharFormat>
#include <QWidget>
#include <memory>

#include "platform/page_layout.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QTextDocument;
class QTextEdit;
class QToolBar;

namespace platform {

class Help;
class RulerWidget;
class TextFindDialog;
class Ui;

class RichTextEditor : public QWidget {
  Q_OBJECT
 public:
  explicit RichTextEditor(QWidget* parent = nullptr);
  ~RichTextEditor() override;

  // Where the colour dialogs are asked; without one, Qt's own.
  void setUi(Ui* ui) { ui_ = ui; }
  // What the editor's dialogs open with Help and F1; without one, nothing.
  void setHelp(Help* help) { help_ = help; }

  QTextEdit* textEdit() { return edit_; }
  QTextDocument* document();
  QToolBar* toolBar() { return toolBar_; }
  QWidget* ruler();

  PageLayout pageLayout() const { return page_; }
  void setPageLayout(const PageLayout& page);

  // Off: lines run on as far as they go. On: they wrap at the page's text
  // width, as they will print.
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);

  // A page break at the caret: the text after it starts a new page, in the
  // insertion point's character format.
  void insertPageBreak();
  // text at the caret in the insertion point's character format.
  void insertText(const QString& text);
  // The character format text typed next gets.
  QTextCharFormat insertionFormat() const;
  void setInsertionFormat(const QTextCharFormat& format);

  // The editor's own dialogs. Find and Replace stay open beside the text;
  // the paragraph and page dialogs are modal and apply on OK.
  void showFind();
  void showReplace();
  void showParagraphSettings();
  void showPageSettings();
  // The open Find or Replace window (null when none is open).
  TextFindDialog* findDialog() const { return findDialog_; }

  // The toolbar's controls, by what they do.
  enum class Command {
    FontColor,
    BackgroundColor,
    Normal,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignRight,
    AlignJustify,
    AlignCenter,
    Copy,
    Cut,
    Paste
  };
  QAction* action(Command command) const;
  QFontComboBox* fontBox() const { return fontBox_; }
  QComboBox* sizeBox() const { return sizeBox_; }

 signals:
  void pageLayoutChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolBar();
  // What the toolbar's boxes take: a font name of the list (in any case), a
  // size from the smallest to the largest; anything else puts the box back.
  void applyFontName(const QString& text);
  void applySize(const QString& text);
  void mergeFormat(const QTextCharFormat& format);
  void pickColor(bool background);
  void setAlignment(Qt::Alignment alignment);
  void formatChanged(const QTextCharFormat& format);
  void cursorMoved();
  void applyWrap();
  void showFindDialog(bool replace);

  Ui* ui_ = nullptr;
  Help* help_ = nullptr;
  QToolBar* toolBar_;
  RulerWidget* ruler_;
  QTextEdit* edit_;
  QFontComboBox* fontBox_;
  QComboBox* sizeBox_;
  std::vector<QAction*> actions_;  // by Command
  PageLayout page_;
  bool wordWrap_ = false;
  bool syncing_ = false;  // the toolbar follows the caret, not the other way
  TextFindDialog* findDialog_ = nullptr;
};

}  // namespace platform
