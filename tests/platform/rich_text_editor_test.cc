// The letter editor driven through its real toolbar, keys and dialogs: font
// and size boxes with their hints, colours, Normal/Bold/Italic/Underline,
// alignments, clipboard, the ruler following the paragraph, word wrap at the
// page's text width, page breaks and inserted text in the insertion point's
// format, the paragraph and page settings dialogs, find and replace, and the
// help each dialog opens.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "platform/page_settings_dialog.h"
#include "platform/paragraph_dialog.h"
#include "platform/recording_help.h"
#include "platform/rich_text_editor.h"
#include "platform/rtf_writer.h"
#include "platform/ruler_widget.h"
#include "platform/scripted_ui.h"
#include "platform/text_find_dialog.h"
#include "support/whats_this.h"

namespace platform {
namespace {

using Command = RichTextEditor::Command;

class RichTextEditorTest : public ::testing::Test {
 protected:
  // Each test gets a shown 900 by 600 editor wired to a scripted UI. Focus is in its text box so
  // typed keys land there.
  void SetUp() override {
    editor.setUi(&ui);
    editor.resize(900, 600);
    editor.show();
    // Waiting for exposure means clicks and grabs hit a painted window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    edit()->setFocus();
  }
  QTextEdit* edit() { return editor.textEdit(); }
  void type(const QString& text) { QTest::keyClicks(edit(), text); }
  void click(Command c) {
    // Clicks the toolbar widget that shows a command's action, as a user would, rather than
    // triggering the action directly.
    QWidget* button = editor.toolBar()->widgetForAction(editor.action(c));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Selects characters [from, to) of the document.
  void select(int from, int to) {
    QTextCursor c(editor.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit()->setTextCursor(c);
  }
  // A cursor reports the format of the character before it, so formatAt(0) reads the first
  // character.
  QTextCharFormat formatAt(int position) {
    QTextCursor c(editor.document());
    c.setPosition(position + 1);  // the format of the character at position
    return c.charFormat();
  }
  // Runs action, which opens a modal dialog of type D; drive works it.
  template <typename D>
  void withDialog(const std::function<void()>& action, const std::function<void(D&)>& drive) {
    bool driven = false;
    // A zero-time single shot runs once the dialog's event loop has started, since action blocks
    // in it. driven shows the dialog was found and worked, because an ASSERT inside this lambda
    // only leaves the lambda.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      drive(*dialog);
      driven = true;
    });
    action();
    EXPECT_TRUE(driven);
  }

  ScriptedUi ui;
  RichTextEditor editor;
};

TEST_F(RichTextEditorTest, TheFontBoxesHaveTheirHintsAndSizesStartAtSix) {
  EXPECT_EQ(editor.fontBox()->toolTip(), "Font");
  EXPECT_EQ(editor.sizeBox()->toolTip(), "Font Size");
  EXPECT_EQ(editor.sizeBox()->itemText(0), "6");
  // Two boxes, thirteen commands and three separators.
  EXPECT_EQ(editor.toolBar()->actions().size(), 18);

  type("Hello");
  select(0, 5);
  // The chosen font goes to the selected text.
  editor.fontBox()->setCurrentFont(QFont("Liberation Mono"));
  editor.sizeBox()->lineEdit()->selectAll();
  // 13 is typed rather than picked from the list, and it is applied all the same.
  QTest::keyClicks(editor.sizeBox()->lineEdit(), "13");
  QTest::keyClick(editor.sizeBox()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(formatAt(4).fontPointSize(), 13);  // a size the list lacks
  editor.sizeBox()->lineEdit()->selectAll();
  QTest::keyClicks(editor.sizeBox()->lineEdit(), "20");
  QTest::keyClick(editor.sizeBox()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(formatAt(0).fontFamilies().toStringList(), QStringList{"Liberation Mono"});
  EXPECT_EQ(formatAt(4).fontPointSize(), 20);

  // A size below 6 is not taken.
  select(0, 5);
  editor.sizeBox()->lineEdit()->selectAll();
  QTest::keyClicks(editor.sizeBox()->lineEdit(), "4");
  QTest::keyClick(editor.sizeBox()->lineEdit(), Qt::Key_Return);
  // Below 6 the size is refused: the text keeps 20 and the box shows 20 again.
  EXPECT_EQ(formatAt(0).fontPointSize(), 20);
  EXPECT_EQ(editor.sizeBox()->currentText(), "20");
  // The boxes follow the caret.
  select(2, 2);
  EXPECT_EQ(editor.sizeBox()->currentText(), "20");
  EXPECT_EQ(editor.fontBox()->currentText(), "Liberation Mono");
}

TEST_F(RichTextEditorTest, StyleButtonsSetAndNormalClearsThem) {
  type("one two");
  select(0, 3);
  click(Command::Bold);
  // All three styles go onto "one", the selection from 0 to 3.
  click(Command::Italic);
  click(Command::Underline);
  EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatAt(2).fontItalic());
  EXPECT_TRUE(formatAt(1).fontUnderline());
  // Character 4 is the t of "two", outside the selection, and stays unbolded.
  EXPECT_NE(formatAt(4).fontWeight(), QFont::Bold);
  EXPECT_TRUE(editor.action(Command::Bold)->isChecked());
  // Normal clears bold, italic and underline together, and the Bold button unchecks.
  click(Command::Normal);
  EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold);
  EXPECT_FALSE(formatAt(1).fontItalic());
  EXPECT_FALSE(formatAt(2).fontUnderline());
  EXPECT_FALSE(editor.action(Command::Bold)->isChecked());
}

TEST_F(RichTextEditorTest, ColoursComeFromTheColourDialogAndCancelKeepsThem) {
  type("red");
  select(0, 3);
  // Each colour command takes the next colour from the script.
  ui.colors << QColor(Qt::red);
  click(Command::FontColor);
  EXPECT_EQ(formatAt(1).foreground().color(), QColor(Qt::red));
  ui.colors << QColor(Qt::yellow);
  click(Command::BackgroundColor);
  EXPECT_EQ(formatAt(1).background().color(), QColor(Qt::yellow));
  // With the script empty the dialog counts as cancelled. All three colour dialogs were still
  // shown.
  click(Command::FontColor);  // no colour scripted: cancelled
  EXPECT_EQ(formatAt(1).foreground().color(), QColor(Qt::red));
  EXPECT_EQ(ui.shown.size(), 3);
}

TEST_F(RichTextEditorTest, AlignmentButtonsSetTheParagraphAndFollowTheCaret) {
  type("first");
  QTest::keyClick(edit(), Qt::Key_Return);
  type("second");
  const struct {
    Command command;
    Qt::Alignment alignment;
  } cases[] = {{Command::AlignCenter, Qt::AlignHCenter},
               {Command::AlignRight, Qt::AlignRight},
               {Command::AlignJustify, Qt::AlignJustify},
               {Command::AlignLeft, Qt::AlignLeft}};
  // The caret is in the second paragraph, so each button sets the last block and checks only its
  // own action.
  for (const auto& c : cases) {
    click(c.command);
    EXPECT_TRUE(editor.document()->lastBlock().blockFormat().alignment() & c.alignment);
    EXPECT_TRUE(editor.action(c.command)->isChecked());
  }
  // After centring the second paragraph, the caret moves into the first. The buttons now show
  // Left, and the first block was never centred.
  click(Command::AlignCenter);
  select(1, 1);
  EXPECT_TRUE(editor.action(Command::AlignLeft)->isChecked());
  EXPECT_FALSE(editor.document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
}

TEST_F(RichTextEditorTest, CutCopyAndPasteGoThroughTheClipboard) {
  type("alpha beta");
  // Copy and Cut are disabled with no selection.
  EXPECT_FALSE(editor.action(Command::Copy)->isEnabled());
  select(0, 6);
  EXPECT_TRUE(editor.action(Command::Cut)->isEnabled());
  // Cut removes "alpha " (six characters) and puts it on the clipboard.
  click(Command::Cut);
  EXPECT_EQ(editor.document()->toPlainText(), "beta");
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha ");
  select(0, 4);
  click(Command::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "beta");
  edit()->moveCursor(QTextCursor::End);
  // Paste puts the clipboard text at the caret, here the end.
  click(Command::Paste);
  EXPECT_EQ(editor.document()->toPlainText(), "betabeta");
}

TEST_F(RichTextEditorTest, WordWrapIsOffOrAtThePagesTextWidth) {
  EXPECT_FALSE(editor.wordWrap());
  EXPECT_EQ(edit()->lineWrapMode(), QTextEdit::NoWrap);
  editor.setWordWrap(true);
  EXPECT_EQ(edit()->lineWrapMode(), QTextEdit::FixedPixelWidth);
  // The wrap width is the page width less both side margins, in screen pixels.
  EXPECT_EQ(edit()->lineWrapColumnOrWidth(), 624);  // 6.5 inches at 96 pixels
  // PageLayout is in twips, 1440 to the inch. 20160 wide less 720 on each side is 18720 twips, 13
  // inches, 1248 pixels.
  PageLayout legalWide{20160, 12240, 720, 720, 720, 720};
  editor.setPageLayout(legalWide);
  EXPECT_EQ(edit()->lineWrapColumnOrWidth(), 13 * 96);
  editor.setWordWrap(false);
  EXPECT_EQ(edit()->lineWrapMode(), QTextEdit::NoWrap);
}

// A page break shows in the text as a line across the page above the
// paragraph it starts; a paragraph without one has none.
TEST_F(RichTextEditorTest, APageBreakShowsAsALineAboveItsParagraph) {
  type("one");
  editor.insertPageBreak();
  type("two");
  QTest::keyClick(edit(), Qt::Key_Return);
  type("three");
  // Letting events run lets layout and painting finish before the grab.
  QApplication::processEvents();
  const QImage shot = edit()->viewport()->grab().toImage();
  QAbstractTextDocumentLayout* layout = editor.document()->documentLayout();
  // Marked pixels of a row, right of any text.
  auto marked = [&](int y) {
    int n = 0;
    for (int x = shot.width() / 2; x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) < 200) ++n;
    return n;
  };
  const QTextBlock second = editor.document()->findBlockByNumber(1);
  const QTextBlock third = editor.document()->findBlockByNumber(2);
  // Scanning only the right half avoids the text. The row just above the second block must be
  // marked for more than an eighth of the width.
  const int above = qRound(layout->blockBoundingRect(second).top()) - 1;
  EXPECT_GT(marked(above), shot.width() / 8);
  // The third block has no break, so the same row above it is blank.
  EXPECT_EQ(marked(qRound(layout->blockBoundingRect(third).top()) - 1), 0);
}

TEST_F(RichTextEditorTest, APageBreakCarriesTheInsertionFormatAndEnterDoesNotRepeatIt) {
  type("Dear");
  QTextCharFormat big;
  big.setFontPointSize(14);
  big.setFontWeight(QFont::Bold);
  // The insertion format goes to the page break's new paragraph and to the text typed after it.
  editor.setInsertionFormat(big);
  editor.insertPageBreak();
  type("Next");
  const QTextBlock second = editor.document()->findBlockByNumber(1);
  EXPECT_TRUE(second.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_FALSE(editor.document()->firstBlock().blockFormat().pageBreakPolicy() &
               QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_EQ(second.charFormat().fontPointSize(), 14);
  EXPECT_EQ(formatAt(second.position()).fontWeight(), QFont::Bold);
  // Enter after the break starts a plain paragraph; the break policy is not copied to it.
  QTest::keyClick(edit(), Qt::Key_Return);
  type("More");
  ASSERT_EQ(editor.document()->blockCount(), 3);
  EXPECT_FALSE(editor.document()->lastBlock().blockFormat().pageBreakPolicy() &
               QTextFormat::PageBreak_AlwaysBefore);
  // The break adds no character, so the text is three plain lines.
  EXPECT_EQ(editor.document()->toPlainText(), "Dear\nNext\nMore");
}

TEST_F(RichTextEditorTest, InsertedTextTakesTheInsertionPointsFormat) {
  type("To ");
  QTextCharFormat marker;
  marker.setFontFamilies(QStringList{"Liberation Serif"});
  marker.setFontPointSize(18);
  marker.setFontItalic(true);
  editor.setInsertionFormat(marker);
  EXPECT_EQ(editor.insertionFormat().fontPointSize(), 18);
  // insertText uses the insertion format, not the format before the caret. Positions 3 to 7 are
  // "[Zip]".
  editor.insertText("[Zip]");
  EXPECT_EQ(editor.document()->toPlainText(), "To [Zip]");
  for (int i = 3; i < 8; ++i) {
    EXPECT_EQ(formatAt(i).fontPointSize(), 18) << i;
    EXPECT_TRUE(formatAt(i).fontItalic()) << i;
  }
  EXPECT_FALSE(formatAt(0).fontItalic());
  // The size box follows the caret to the end of the inserted text.
  EXPECT_EQ(editor.sizeBox()->currentText(), "18");
}

TEST_F(RichTextEditorTest, TheParagraphDialogSetsIndentsAndSpacingAndTheRulerShowsThem) {
  type("first");
  QTest::keyClick(edit(), Qt::Key_Return);
  type("second");
  auto* ruler = static_cast<RulerWidget*>(editor.ruler());
  withDialog<ParagraphDialog>([&] { editor.showParagraphSettings(); },
                              [](ParagraphDialog& d) {
                                // Indents are in inches and spacing is in points. 0.5 inch is 36
                                // points, 1 inch is 72, and 0.25 inch is 18.
                                d.firstLineBox()->setValue(0.5);
                                d.leftBox()->setValue(1);
                                d.rightBox()->setValue(0.25);
                                d.beforeBox()->setValue(6);
                                d.afterBox()->setValue(12);
                                QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok),
                                                  Qt::LeftButton);
                              });
  const QTextBlockFormat f = editor.document()->lastBlock().blockFormat();
  EXPECT_EQ(f.textIndent(), 36);
  EXPECT_EQ(f.leftMargin(), 72);
  EXPECT_EQ(f.rightMargin(), 18);
  EXPECT_EQ(f.topMargin(), 6);
  EXPECT_EQ(f.bottomMargin(), 12);
  // Only the paragraph with the caret changes.
  EXPECT_EQ(editor.document()->firstBlock().blockFormat().leftMargin(), 0);
  EXPECT_EQ(ruler->leftIndent(), 72);
  // Ruler markers are screen pixels from inch 0. The left marker is at 1 inch. The first-line
  // marker is the left indent plus the first-line indent, 1.5 inches. The right marker is 6.5 less
  // 0.25, or 6.25 inches.
  EXPECT_DOUBLE_EQ(ruler->leftMarkerX() - ruler->xOfInch(0), 96);
  EXPECT_DOUBLE_EQ(ruler->firstLineMarkerX() - ruler->xOfInch(0), 1.5 * 96);
  EXPECT_DOUBLE_EQ(ruler->rightMarkerX() - ruler->xOfInch(0), 6.25 * 96);

  // Cancel changes nothing; the ruler follows the caret to the other
  // paragraph.
  withDialog<ParagraphDialog>([&] { editor.showParagraphSettings(); },
                              [](ParagraphDialog& d) {
                                // The dialog opens on the paragraph's current values.
                                EXPECT_DOUBLE_EQ(d.leftBox()->value(), 1);
                                d.leftBox()->setValue(3);
                                QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Cancel),
                                                  Qt::LeftButton);
                              });
  EXPECT_EQ(editor.document()->lastBlock().blockFormat().leftMargin(), 72);
  select(1, 1);
  EXPECT_EQ(ruler->leftIndent(), 0);

  // In centimetres: an inch shows as 2.54, and 5.08 is two inches.
  edit()->moveCursor(QTextCursor::End);
  withDialog<ParagraphDialog>([&] { editor.showParagraphSettings(); },
                              [](ParagraphDialog& d) {
                                // Changing units converts the values already shown. Then 5.08 cm
                                // is set and becomes 144 points, while the untouched first-line
                                // indent stays 36.
                                d.unitsBox()->setCurrentText("Centimetres");
                                EXPECT_DOUBLE_EQ(d.leftBox()->value(), 2.54);
                                EXPECT_DOUBLE_EQ(d.firstLineBox()->value(), 1.27);
                                d.leftBox()->setValue(5.08);
                                QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok),
                                                  Qt::LeftButton);
                              });
  EXPECT_NEAR(editor.document()->lastBlock().blockFormat().leftMargin(), 144, 1e-9);
  EXPECT_NEAR(editor.document()->lastBlock().blockFormat().textIndent(), 36, 1e-9);

  // Values the boxes round come back exactly when left alone.
  QTextBlockFormat odd;
  // 23.76 points is 0.8382 cm, more digits than the box shows. OK without edits must store the
  // exact value, not the shown one.
  odd.setLeftMargin(23.76);
  odd.setTopMargin(6.25);
  // A block format set through a copy of the text cursor changes the document itself.
  edit()->textCursor().setBlockFormat(odd);
  withDialog<ParagraphDialog>([&] { editor.showParagraphSettings(); },
                              [](ParagraphDialog& d) {
                                d.unitsBox()->setCurrentText("Centimetres");
                                QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok),
                                                  Qt::LeftButton);
                              });
  EXPECT_EQ(editor.document()->lastBlock().blockFormat().leftMargin(), 23.76);
  EXPECT_EQ(editor.document()->lastBlock().blockFormat().topMargin(), 6.25);
}

// The line height in points: at least that high, written to RTF and read
// back; Automatic is the fonts' own height again.
TEST_F(RichTextEditorTest, TheParagraphDialogSetsTheLineHeight) {
  type("line");
  auto setHeight = [&](double points) {
    withDialog<ParagraphDialog>([&] { editor.showParagraphSettings(); },
                                [points](ParagraphDialog& d) {
                                  d.lineHeightBox()->setValue(points);
                                  QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok),
                                                    Qt::LeftButton);
                                });
  };
  // 18 points becomes a minimum line height. RTF writes it as 18 × 20 = 360 twips with \slmult0,
  // and a positive \sl means "at least".
  setHeight(18);
  QTextBlockFormat f = editor.document()->firstBlock().blockFormat();
  EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::MinimumHeight);
  EXPECT_EQ(f.lineHeight(), 18);
  EXPECT_TRUE(writeRtf(*editor.document(), editor.pageLayout()).contains("\\sl360\\slmult0"));
  withDialog<ParagraphDialog>([&] { editor.showParagraphSettings(); },
                              [](ParagraphDialog& d) {
                                EXPECT_EQ(d.lineHeightBox()->value(), 18);
                                // The box shows one decimal and a "pt" suffix.
                                EXPECT_EQ(d.lineHeightBox()->text(), "18.0 pt");
                                // reject closes the dialog without pressing a button and changes
                                // nothing.
                                d.reject();
                              });
  // 0 means Automatic: single height, and RTF gets no \sl at all.
  setHeight(0);
  f = editor.document()->firstBlock().blockFormat();
  EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::SingleHeight);
  EXPECT_FALSE(writeRtf(*editor.document(), editor.pageLayout()).contains("\\sl"));
}

TEST_F(RichTextEditorTest, ThePageDialogSetsPaperAndMarginsInTwips) {
  // The spy expects one signal per accepted dialog.
  QSignalSpy changed(&editor, &RichTextEditor::pageLayoutChanged);
  const struct {
    QString paper;
    int width;
    int height;
  } papers[] = {{"Legal", 12240, 20160}, {"A4", 11906, 16838}, {"Letter", 12240, 15840}};
  for (const auto& p : papers) {
    withDialog<PageSettingsDialog>([&] { editor.showPageSettings(); },
                                   [&](PageSettingsDialog& d) {
                                     d.paperBox()->setCurrentText(p.paper);
                                     d.leftBox()->setValue(0.5);
                                     QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok),
                                                       Qt::LeftButton);
                                   });
    // Only the left margin changed, to 0.5 inch or 720 twips; the other margins keep 1440. Legal
    // is 8.5 by 14 inches, 12240 by 20160 twips.
    EXPECT_EQ(editor.pageLayout(), (PageLayout{p.width, p.height, 720, 1440, 1440, 1440}))
        << p.paper.toStdString();
  }
  EXPECT_EQ(changed.size(), 3);
  EXPECT_EQ(static_cast<RulerWidget*>(editor.ruler())->pageLayout(), editor.pageLayout());

  // A custom size; the dialog names the paper a page is on when it opens.
  withDialog<PageSettingsDialog>([&] { editor.showPageSettings(); },
                                 [](PageSettingsDialog& d) {
                                   // The page is Letter now, so the dialog opens on Letter. Typing
                                   // a size switches the box to Custom. 5.5 inches is 7920 twips
                                   // and 8.5 is 12240.
                                   EXPECT_EQ(d.paperBox()->currentText(), "Letter");
                                   d.widthBox()->setValue(5.5);
                                   d.heightBox()->setValue(8.5);
                                   EXPECT_EQ(d.paperBox()->currentText(), "Custom");
                                   QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok),
                                                     Qt::LeftButton);
                                 });
  EXPECT_EQ(editor.pageLayout(), (PageLayout{7920, 12240, 720, 1440, 1440, 1440}));
}

TEST_F(RichTextEditorTest, MarginsThatLeaveNoRoomAreRefusedAndCancelKeepsThePage) {
  editor.setPageLayout(PageLayout{12240, 20160, 1440, 1440, 1440, 1440});
  withDialog<PageSettingsDialog>(
      [&] { editor.showPageSettings(); },
      [](PageSettingsDialog& d) {
        EXPECT_EQ(d.paperBox()->currentText(), "Legal");
        QPushButton* ok = d.buttons()->button(QDialogButtonBox::Ok);
        // Margins of 4 and 4 inches on an 8.5-inch page leave 0.5 inch, under the inch required,
        // so OK disables. With 4 and 1, 3.5 inches remain.
        d.leftBox()->setValue(4);
        d.rightBox()->setValue(4);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(d.problemLabel()->text(),
                  "The margins must leave at least an inch for the text.");
        d.rightBox()->setValue(1);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(d.problemLabel()->text().isEmpty());
        QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      });
  // Cancel keeps the page as it was.
  EXPECT_EQ(editor.pageLayout(), (PageLayout{12240, 20160, 1440, 1440, 1440, 1440}));
}

TEST_F(RichTextEditorTest, FindSelectsMatchesWrappingRoundAndSaysWhenThereIsNone) {
  type("Dear Ann, dear Bob");
  edit()->moveCursor(QTextCursor::Start);
  editor.showFind();
  TextFindDialog* find = editor.findDialog();
  ASSERT_NE(find, nullptr);
  // Find opens without the replace field.
  EXPECT_EQ(find->replaceEdit(), nullptr);
  QTest::keyClicks(find->findEdit(), "dear");
  QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
  EXPECT_EQ(edit()->textCursor().selectionStart(), 0);
  QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
  // Matching ignores case at first: "Dear" at 0, then "dear" at 10.
  EXPECT_EQ(edit()->textCursor().selectionStart(), 10);
  QTest::mouseClick(find->findNextButton(), Qt::LeftButton);  // round to the top
  EXPECT_EQ(edit()->textCursor().selectionStart(), 0);
  find->matchCaseBox()->setChecked(true);
  // With Match case on, "Dear" at 0 no longer matches, so the search lands on 10 again.
  QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
  EXPECT_EQ(edit()->textCursor().selectionStart(), 10);
  find->findEdit()->setText("Carl");
  QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
  // A failed search leaves the previous selection and says so in the dialog.
  EXPECT_EQ(find->statusLabel()->text(), "\"Carl\" was not found.");
  EXPECT_EQ(edit()->textCursor().selectedText(), "dear");
}

TEST_F(RichTextEditorTest, ReplaceKeepsEachMatchsOwnFormat) {
  type("[First] and [First]");
  select(0, 7);
  click(Command::Bold);
  select(12, 19);
  // The second "[First]" gets its own font, so each match has a different format.
  editor.fontBox()->setCurrentFont(QFont("Liberation Mono"));
  edit()->moveCursor(QTextCursor::Start);
  editor.showReplace();
  TextFindDialog* replace = editor.findDialog();
  ASSERT_NE(replace->replaceEdit(), nullptr);
  replace->findEdit()->setText("[First]");
  replace->replaceEdit()->setText("Ann");
  // Replace: the first press finds, the second replaces and finds on.
  QTest::mouseClick(replace->replaceButton(), Qt::LeftButton);
  EXPECT_EQ(editor.document()->toPlainText(), "[First] and [First]");
  QTest::mouseClick(replace->replaceButton(), Qt::LeftButton);
  EXPECT_EQ(editor.document()->toPlainText(), "Ann and [First]");
  // The replacement takes the bold of the first character it replaced. Position 4, the start of
  // "and", keeps its own format.
  EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
  EXPECT_NE(formatAt(4).fontWeight(), QFont::Bold);
  QTest::mouseClick(replace->replaceAllButton(), Qt::LeftButton);
  EXPECT_EQ(editor.document()->toPlainText(), "Ann and Ann");
  // Replace All counts the single remaining match, and "Ann" there keeps that match's font and
  // stays unbolded.
  EXPECT_EQ(replace->statusLabel()->text(), "1 replacement made.");
  EXPECT_EQ(formatAt(8).fontFamilies().toStringList(), QStringList{"Liberation Mono"});
  EXPECT_NE(formatAt(8).fontWeight(), QFont::Bold);
  // Nothing is left to replace, so the status says not found.
  QTest::mouseClick(replace->replaceAllButton(), Qt::LeftButton);
  EXPECT_EQ(replace->statusLabel()->text(), "\"[First]\" was not found.");
}

TEST_F(RichTextEditorTest, EachDialogOpensItsOwnHelpPage) {
  RecordingHelp help;
  editor.setHelp(&help);
  const struct {
    const char* dialog;
    void (RichTextEditor::*open)();
    bool modal;
    int context;
  } cases[] = {
      {"Find", &RichTextEditor::showFind, false, kTextFindHelpContext},
      {"Replace", &RichTextEditor::showReplace, false, kTextFindHelpContext},
      {"Paragraph", &RichTextEditor::showParagraphSettings, true, kParagraphHelpContext},
      {"Page", &RichTextEditor::showPageSettings, true, kPageSettingsHelpContext},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    help.calls.clear();
    auto ask = [](QWidget* dialog) {
      ASSERT_NE(dialog, nullptr);
      testsupport::askForHelp(*dialog);
      dialog->close();
    };
    // Modal dialogs block the open call, so the help request is queued to run inside them.
    // Modeless find dialogs return at once and are handled afterwards.
    if (c.modal) QTimer::singleShot(0, [&] { ask(QApplication::activeModalWidget()); });
    (editor.*c.open)();
    if (!c.modal) ask(editor.findDialog());
    const QString page = QString("context %1").arg(c.context);
    // Each dialog must reach the help twice, both times with its own context.
    EXPECT_EQ(help.calls, QStringList({page, page}));
  }
}

}  // namespace
}  // namespace platform
