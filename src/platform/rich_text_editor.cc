/*
 * Builds a rich-text editing widget from a toolbar, an inch ruler and a text edit that draws page
 * breaks. Toolbar actions and boxes build partial character formats and hand them to mergeFormat,
 * which merges them into the selection (or into the typing format) and gives the focus back to the
 * text. The edit's format and cursor signals come back through formatChanged and cursorMoved,
 * which set the boxes, checks and ruler to match, while syncing_ keeps the boxes' own signals from
 * applying anything. The page layout sets the ruler and, with word wrap on, the wrap width.
 */
#include "platform/rich_text_editor.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFontComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/page_settings_dialog.h"
#include "platform/paragraph_dialog.h"
#include "platform/ruler_widget.h"
#include "platform/text_find_dialog.h"
#include "platform/text_pages.h"
#include "platform/ui.h"

namespace platform {
namespace {

constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 1638;  // what RTF's half points can hold
// The sizes offered in the list; any other size inside the validator's range can still be typed.
constexpr int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A swatch for the colour buttons: the letter over a bar of the colour.
QIcon colorIcon(const QString& letter, const QColor& color) {
  // 16 by 16 pixels: the letter fills the top 12 rows, and the colour fills a 14-pixel bar in the
  // bottom 4 rows, one pixel in from each side.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, letter);
  p.fillRect(QRect(1, 12, 14, 4), color);
  return QIcon(pixmap);
}

// The text with its page breaks shown: a dashed line across the page above
// every paragraph that starts a new page.
class PageBreakTextEdit : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The text is painted first, so that the lines lie over it.
    QTextEdit::paintEvent(event);
    QPainter p(viewport());
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    // Block rectangles are in document coordinates; subtracting the scroll values puts them in
    // viewport pixels.
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
      if (!(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) continue;
      const QRectF r = layout->blockBoundingRect(b).translated(-scroll);
      // The line sits one pixel above the paragraph's top margin. For example, a block whose
      // rectangle tops at 200, with a top margin of 10 and scrolled down 150, draws at y = 50 - 10
      // - 1 = 39.
      const int y = qRound(r.top() - b.blockFormat().topMargin()) - 1;
      // Lines outside the repainted area are skipped, with a pixel of slack on each side.
      if (y < event->rect().top() - 1 || y > event->rect().bottom() + 1) continue;
      p.drawLine(0, y, viewport()->width(), y);
    }
  }
};

}  // namespace

RichTextEditor::RichTextEditor(QWidget* parent) : QWidget(parent) {
  toolBar_ = new QToolBar(this);
  ruler_ = new RulerWidget(this);
  edit_ = new PageBreakTextEdit(this);
  edit_->setAcceptRichText(true);
  edit_->setTabChangesFocus(false);  // Tab keys go into the text
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  edit_->installEventFilter(this);
  edit_->setWhatsThis(QStringLiteral(
      "The text. Type here; select words with the mouse, or with Shift and the arrow keys, to "
      "change their font, size, colour or style with the buttons above."));
  ruler_->setWhatsThis(QStringLiteral(
      "A ruler in inches across the text, with the indents of the paragraph at the cursor."));
  // The toolbar has to exist before sizeBox_ and action() are used below.
  buildToolBar();
  sizeBox_->lineEdit()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(ruler_);
  layout->addWidget(edit_, 1);

  connect(edit_, &QTextEdit::currentCharFormatChanged, this, &RichTextEditor::formatChanged);
  connect(edit_, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::cursorMoved);
  // Copy and Cut follow whether there is a selection, and they start off disabled because there is
  // none yet.
  connect(edit_, &QTextEdit::copyAvailable, action(Command::Copy), &QAction::setEnabled);
  connect(edit_, &QTextEdit::copyAvailable, action(Command::Cut), &QAction::setEnabled);
  action(Command::Copy)->setEnabled(false);
  action(Command::Cut)->setEnabled(false);
  // The ruler's zero lies over where the text starts.
  connect(edit_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // Example: a frame of 1 and a margin of 4, scrolled 30 pixels right, put the ruler's zero at
    // -25.
    ruler_->setTextOrigin(edit_->frameWidth() + static_cast<int>(document()->documentMargin()) -
                          value);
  });
  ruler_->setTextOrigin(edit_->frameWidth() + static_cast<int>(document()->documentMargin()));

  // The default page comes first, then wrap is turned off; the two calls after it set the boxes,
  // checks and ruler from the empty document.
  setPageLayout(PageLayout{});
  setWordWrap(false);
  formatChanged(edit_->currentCharFormat());
  cursorMoved();
}

RichTextEditor::~RichTextEditor() = default;

QTextDocument* RichTextEditor::document() {
  return edit_->document();
}

QWidget* RichTextEditor::ruler() {
  return ruler_;
}

// actions_ holds the actions in the order buildToolBar adds them: font colour, background, normal,
// bold, italic, underline, the four alignments, copy, cut and paste. Each Command's value must
// therefore equal its action's position there.
QAction* RichTextEditor::action(Command command) const {
  return actions_[static_cast<size_t>(command)];
}

void RichTextEditor::buildToolBar() {
  fontBox_ = new QFontComboBox(toolBar_);
  fontBox_->setToolTip(QStringLiteral("Font"));
  fontBox_->setWhatsThis(QStringLiteral(
      "The font of the selected text, or of what you type next. Pick a font from the list or "
      "type its name and press Enter."));
  fontBox_->setEditable(true);
  toolBar_->addWidget(fontBox_);
  // A name is taken when picked from the list or typed and entered, never
  // while it is being typed: each taking hands the focus back to the text.
  connect(fontBox_, &QComboBox::textActivated, this, &RichTextEditor::applyFontName);
  connect(fontBox_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    // A change made while the name line has the focus is left to Return or textActivated; a change
    // made by formatChanged is stopped by syncing_ in applyFontName.
    if (!fontBox_->lineEdit()->hasFocus()) applyFontName(font.family());
  });
  fontBox_->lineEdit()->installEventFilter(this);

  sizeBox_ = new QComboBox(toolBar_);
  sizeBox_->setToolTip(QStringLiteral("Font Size"));
  sizeBox_->setWhatsThis(QStringLiteral(
      "The size of the selected text, or of what you type next, in points (72 points make an "
      "inch). Pick a size or type one and press Enter."));
  sizeBox_->setEditable(true);
  for (int size : kSizes) sizeBox_->addItem(QString::number(size));
  // Typed sizes are held to 6 through 1638 points, and NoInsert keeps typed sizes out of the list.
  sizeBox_->setValidator(new QIntValidator(kMinFontSize, kMaxFontSize, sizeBox_));
  sizeBox_->setInsertPolicy(QComboBox::NoInsert);
  toolBar_->addWidget(sizeBox_);
  // A size picked from the list, or typed and entered (the list does not
  // take sizes it lacks, so Return is watched on the line itself).
  connect(sizeBox_, &QComboBox::textActivated, this, &RichTextEditor::applySize);

  auto add = [this](const QString& text, const QString& whatsThis,
                    const QString& shortcut = QString()) {
    auto* a = new QAction(text, this);
    // The tooltip is the text without the & that marks a mnemonic.
    a->setToolTip(QString(text).remove('&'));
    a->setWhatsThis(whatsThis);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    // Adding the action to this widget with this context makes its shortcut work only while the
    // focus is in the editor or its children, so two editors do not clash.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    toolBar_->addAction(a);
    actions_.push_back(a);
    return a;
  };
  QAction* fontColor =
      add(QStringLiteral("Font Color"),
          QStringLiteral("Opens the colour window to choose the colour of the selected text."));
  fontColor->setIcon(colorIcon(QStringLiteral("A"), Qt::black));
  QAction* background =
      add(QStringLiteral("Background Color"),
          QStringLiteral("Opens the colour window to choose a colour behind the selected text, "
                         "as if marked with a highlighter pen."));
  background->setIcon(colorIcon(QStringLiteral("ab"), Qt::yellow));
  connect(fontColor, &QAction::triggered, this, [this] { pickColor(false); });
  connect(background, &QAction::triggered, this, [this] { pickColor(true); });
  toolBar_->addSeparator();

  QAction* normal =
      add(QStringLiteral("Normal"),
          QStringLiteral("Takes bold, italic and underlining off the selected text."));
  QAction* bold = add(QStringLiteral("Bold"),
                      QStringLiteral("Makes the selected text bold, or plain again (Ctrl+B)."),
                      QStringLiteral("Ctrl+B"));
  QAction* italic =
      add(QStringLiteral("Italic"),
          QStringLiteral("Makes the selected text italic, or upright again (Ctrl+I)."),
          QStringLiteral("Ctrl+I"));
  QAction* underline =
      add(QStringLiteral("Underline"),
          QStringLiteral("Underlines the selected text, or takes the line off (Ctrl+U)."),
          QStringLiteral("Ctrl+U"));
  for (QAction* a : {bold, italic, underline}) a->setCheckable(true);
  // Clears strike-out as well as the three styles it names.
  connect(normal, &QAction::triggered, this, [this] {
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    mergeFormat(f);
  });
  // on is the checked state after the click, so the same action both sets and clears bold.
  connect(bold, &QAction::triggered, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
  });
  connect(italic, &QAction::triggered, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
  });
  connect(underline, &QAction::triggered, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
  });
  toolBar_->addSeparator();

  // An action group is exclusive by default, so checking one alignment unchecks the others.
  auto* alignments = new QActionGroup(this);
  struct Align {
    QString text;
    Qt::Alignment alignment;
    QString whatsThis;
  };
  const Align aligns[] = {
      {QStringLiteral("Left"), Qt::AlignLeft | Qt::AlignAbsolute,
       QStringLiteral("Lines the paragraph up on the left margin.")},
      {QStringLiteral("Right"), Qt::AlignRight | Qt::AlignAbsolute,
       QStringLiteral("Lines the paragraph up on the right margin.")},
      {QStringLiteral("Justified"), Qt::AlignJustify,
       QStringLiteral("Spreads the paragraph's lines so that they line up on both margins.")},
      {QStringLiteral("Center"), Qt::AlignHCenter,
       QStringLiteral("Centres each line of the paragraph between the margins.")}};
  for (const Align& entry : aligns) {
    const Qt::Alignment alignment = entry.alignment;
    QAction* a = add(entry.text, entry.whatsThis);
    a->setCheckable(true);
    alignments->addAction(a);
    // The alignment is captured by value because aligns is gone once buildToolBar returns.
    connect(a, &QAction::triggered, this, [this, alignment] { setAlignment(alignment); });
  }
  toolBar_->addSeparator();

  connect(add(QStringLiteral("Copy"),
              QStringLiteral("Copies the selected text to the clipboard (Ctrl+C).")),
          &QAction::triggered, edit_, &QTextEdit::copy);
  connect(add(QStringLiteral("Cut"),
              QStringLiteral("Moves the selected text to the clipboard (Ctrl+X).")),
          &QAction::triggered, edit_, &QTextEdit::cut);
  connect(add(QStringLiteral("Paste"),
              QStringLiteral("Puts the text from the clipboard where the cursor is (Ctrl+V).")),
          &QAction::triggered, edit_, &QTextEdit::paste);
}

void RichTextEditor::applyFontName(const QString& text) {
  if (syncing_) return;
  // MatchFixedString compares without regard to case, so "arial" takes the list's "Arial". A name
  // that is not in the list puts the font in force back into the box.
  const int index = fontBox_->findText(text.trimmed(), Qt::MatchFixedString);
  if (index < 0) {
    formatChanged(edit_->currentCharFormat());  // back to the font in force
    return;
  }
  QTextCharFormat f;
  f.setFontFamilies(QStringList{fontBox_->itemText(index)});
  mergeFormat(f);
}

void RichTextEditor::applySize(const QString& text) {
  if (syncing_) return;
  bool ok = false;
  const int size = text.toInt(&ok);
  // A typed "4", or an empty or non-numeric text, writes the current size back into the box
  // instead.
  if (!ok || size < kMinFontSize || size > kMaxFontSize) {
    formatChanged(edit_->currentCharFormat());  // back to the size in force
    return;
  }
  QTextCharFormat f;
  f.setFontPointSize(size);
  mergeFormat(f);
}

void RichTextEditor::mergeFormat(const QTextCharFormat& format) {
  // With no selection this is the format text typed next gets.
  edit_->mergeCurrentCharFormat(format);
  // The focus returns to the text, so typing can go on after a toolbar click or after Return in a
  // box.
  edit_->setFocus();
}

void RichTextEditor::pickColor(bool background) {
  const QTextCharFormat current = edit_->currentCharFormat();
  QColor color = background ? current.background().color() : current.foreground().color();
  // With no brush behind the text, the dialog starts from white; an invalid colour starts from
  // black or white.
  if (!color.isValid() || (background && current.background().style() == Qt::NoBrush)) {
    color = background ? QColor(Qt::white) : QColor(Qt::black);
  }
  // When ui_ is set it supplies the colour dialog; either way, a cancel leaves the text as it was.
  if (ui_) {
    if (!ui_->chooseColor(&color)) return;
  } else {
    color = QColorDialog::getColor(color, this);
    if (!color.isValid()) return;
  }
  QTextCharFormat f;
  if (background) {
    f.setBackground(color);
  } else {
    f.setForeground(color);
  }
  mergeFormat(f);
}

void RichTextEditor::setAlignment(Qt::Alignment alignment) {
  edit_->setAlignment(alignment);
}

void RichTextEditor::formatChanged(const QTextCharFormat& format) {
  // syncing_ makes applyFontName and applySize ignore the signals raised by the box setters below.
  syncing_ = true;
  const QStringList families = format.fontFamilies().toStringList();
  const QString family = families.isEmpty() ? document()->defaultFont().family() : families[0];
  fontBox_->setCurrentFont(QFont(family));
  fontBox_->setEditText(family);  // a font this machine lacks still shows its name
  // A point size of 0 means unset, and the document's default font gives the size then. The size
  // is rounded, so 10.5 shows as 11.
  const double points =
      format.fontPointSize() > 0 ? format.fontPointSize() : document()->defaultFont().pointSizeF();
  sizeBox_->setEditText(QString::number(qRound(points)));
  // Any weight from Bold up, such as Black, shows the Bold button checked.
  action(Command::Bold)->setChecked(format.fontWeight() >= QFont::Bold);
  action(Command::Italic)->setChecked(format.fontItalic());
  action(Command::Underline)->setChecked(format.fontUnderline());
  syncing_ = false;
}

void RichTextEditor::cursorMoved() {
  formatChanged(edit_->currentCharFormat());
  const QTextBlockFormat block = edit_->textCursor().blockFormat();
  // The ruler takes the paragraph's first-line indent and its left and right margins.
  ruler_->setIndents(block.textIndent(), block.leftMargin(), block.rightMargin());
  const Qt::Alignment a = edit_->alignment();
  // The result is Left unless a right, justify or centre bit is set. The tests run in that order,
  // the last match is the one checked, and the group unchecks the rest.
  Command which = Command::AlignLeft;
  if (a & Qt::AlignRight) which = Command::AlignRight;
  if (a & Qt::AlignJustify) which = Command::AlignJustify;
  if (a & Qt::AlignHCenter) which = Command::AlignCenter;
  action(which)->setChecked(true);
}

void RichTextEditor::setPageLayout(const PageLayout& page) {
  page_ = page;
  ruler_->setPageLayout(page);
  applyWrap();
  emit pageLayoutChanged();
}

void RichTextEditor::setWordWrap(bool on) {
  wordWrap_ = on;
  applyWrap();
}

void RichTextEditor::applyWrap() {
  if (!wordWrap_) {
    edit_->setLineWrapMode(QTextEdit::NoWrap);
    return;
  }
  // The text width in points divided by 72 gives inches, and inches times the screen's logical DPI
  // give pixels: 468 points at 96 DPI wrap at 624 pixels.
  const double inches = textAreaPoints(page_).width() / 72.0;
  edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  edit_->setLineWrapColumnOrWidth(qRound(inches * edit_->logicalDpiX()));
}

void RichTextEditor::insertPageBreak() {
  QTextCursor c = edit_->textCursor();
  const QTextCharFormat chars = edit_->currentCharFormat();
  QTextBlockFormat block = c.blockFormat();
  block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  // One edit block makes the break a single undo step.
  c.beginEditBlock();
  c.removeSelectedText();
  // The new paragraph carries the break before it, along with the typing format, so text typed
  // after it keeps its font.
  c.insertBlock(block, chars);
  c.endEditBlock();
  edit_->setTextCursor(c);
  // The format is set again after the cursor is placed, so what is typed next uses the format that
  // was in force before the break.
  edit_->setCurrentCharFormat(chars);
}

void RichTextEditor::insertText(const QString& text) {
  QTextCursor c = edit_->textCursor();
  const QTextCharFormat chars = edit_->currentCharFormat();
  // The text goes in with the typing format, not with the format of the text beside the cursor.
  c.insertText(text, chars);
  edit_->setTextCursor(c);
}

QTextCharFormat RichTextEditor::insertionFormat() const {
  return edit_->currentCharFormat();
}

void RichTextEditor::setInsertionFormat(const QTextCharFormat& format) {
  edit_->setCurrentCharFormat(format);
  // The toolbar is brought to the new format at once.
  formatChanged(format);
}

bool RichTextEditor::eventFilter(QObject* watched, QEvent* event) {
  // Return in the font-name or size box takes what was typed (a size below
  // the smallest puts the size in force back) and goes no further: in a
  // dialog it would press the dialog's default button.
  const bool inFontBox = watched == fontBox_->lineEdit();
  if ((inFontBox || watched == sizeBox_->lineEdit()) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // While a completer's list is open, Return goes on to choose from that list.
    const QCompleter* completer = (inFontBox ? fontBox_ : sizeBox_)->completer();
    const bool completing = completer && completer->popup() && completer->popup()->isVisible();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !completing) {
      if (inFontBox) {
        applyFontName(fontBox_->currentText());
      } else {
        applySize(sizeBox_->currentText());
      }
      return true;
    }
  }
  // Enter in a paragraph that starts a page splits it, and the new
  // paragraph would take the page break along: a second blank page for
  // every Enter. The break stays with the first half only.
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Shift+Enter is left to QTextEdit, which breaks the line within the paragraph.
    if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
      QTextCursor c = edit_->textCursor();
      QTextBlockFormat block = c.blockFormat();
      if (block.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        // The new paragraph gets the format with the break bit cleared, while the current
        // paragraph keeps its break.
        block.setPageBreakPolicy(block.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        c.beginEditBlock();
        c.removeSelectedText();
        c.insertBlock(block, edit_->currentCharFormat());
        c.endEditBlock();
        edit_->setTextCursor(c);
        edit_->ensureCursorVisible();
        // The key is handled here, so QTextEdit never inserts its own paragraph.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void RichTextEditor::showFindDialog(bool replace) {
  if (findDialog_) {
    findDialog_->close();
    // Only one find dialog is open at a time: an open one closes before a new one is made, whether
    // or not it was for replace.
    findDialog_->deleteLater();
  }
  findDialog_ = new TextFindDialog(*edit_, replace, help_, this);
  findDialog_->setAttribute(Qt::WA_DeleteOnClose);
  // The pointer is cleared only if it still names this dialog. The old dialog's destroyed signal
  // comes after the new dialog is stored, and it must not clear that one.
  connect(findDialog_, &QObject::destroyed, this, [this, dialog = findDialog_] {
    if (findDialog_ == dialog) findDialog_ = nullptr;
  });
  const QTextCursor c = edit_->textCursor();
  // A selection within one paragraph becomes the search text; a selection that spans paragraphs
  // holds a paragraph separator and is left out.
  if (c.hasSelection() && !c.selectedText().contains(QChar::ParagraphSeparator)) {
    findDialog_->findEdit()->setText(c.selectedText());
  }
  findDialog_->show();
}

void RichTextEditor::showFind() {
  showFindDialog(false);
}

void RichTextEditor::showReplace() {
  showFindDialog(true);
}

void RichTextEditor::showParagraphSettings() {
  QTextCursor c = edit_->textCursor();
  ParagraphDialog dialog(ParagraphSettings::of(c.blockFormat()), help_, this);
  // Cancel leaves the paragraphs untouched.
  if (dialog.exec() != QDialog::Accepted) return;
  const ParagraphSettings s = dialog.settings();
  // Every paragraph the selection touches takes the settings.
  QTextCursor each(document());
  each.beginEditBlock();
  // The loop runs from the block holding the selection's start to the block holding its end, which
  // is one block when nothing is selected, and all of it is one undo step.
  const int last = document()->findBlock(c.selectionEnd()).blockNumber();
  for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
    QTextCursor at(b);
    at.setBlockFormat(s.appliedTo(b.blockFormat()));
    if (b.blockNumber() >= last) break;
  }
  each.endEditBlock();
  // cursorMoved sets the ruler to the new indents.
  cursorMoved();
}

void RichTextEditor::showPageSettings() {
  PageSettingsDialog dialog(page_, help_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // setPageLayout updates the ruler and the wrap width and emits pageLayoutChanged.
  setPageLayout(dialog.pageLayout());
}

}  // namespace platform
