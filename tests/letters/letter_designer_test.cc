// The letter designer: markers from "Insert field", the default letter font
// (its caption, its settings keys, a new letter starting on it), word wrap,
// page breaks, the RTF files of the File menu, a legal page kept, Spell
// Check only with a dictionary and coming back on a letter without faults,
// Ok and Cancel results, and the help of the editor's dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "data/settings.h"
#include "letters/letter_designer.h"
#include "letters/letter_rtf.h"
#include "platform/page_settings_dialog.h"
#include "platform/paragraph_dialog.h"
#include "platform/recording_help.h"
#include "platform/rich_text_editor.h"
#include "platform/scripted_ui.h"
#include "platform/text_find_dialog.h"
#include "platform/text_pages.h"
#include "support/modal_guard.h"
#include "support/whats_this.h"

namespace letters {
namespace {

// The caption keeps a blank after "pt" whether or not bold or italic follow. An empty description
// yields Arial at 10 pt.
TEST(DefaultLetterFont, CaptionKeepsTheBlankAfterPt) {
  EXPECT_EQ(defaultFontCaption({}), "&Default Font: Arial, 10 pt ");
  EXPECT_EQ(defaultFontCaption({"Times New Roman", 12, true, true}),
            "&Default Font: Times New Roman, 12 pt , bold, italic");
  EXPECT_EQ(defaultFontCaption({"Courier New", 9, false, true}),
            "&Default Font: Courier New, 9 pt , italic");
}

// Each test gets a fresh folder holding a settings file and an .aff/.dic dictionary whose only
// word is "dear". The fixture also supplies a scripted UI and a help recorder, which it shares
// with every designer it builds.
class LetterDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    settings = std::make_unique<data::Settings>(folder + "QUILLP.ini");
    QFile aff(folder + "dict.aff"), dic(folder + "dict.dic");
    ASSERT_TRUE(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
    aff.write("SET UTF-8\n");
    dic.write("1\ndear\n");
  }
  // withDictionary set to false points the dictionary source at a file that is never written.
  // Preview is replaced by a recorder that keeps the plain text, the page layout and the page
  // count instead of showing anything.
  std::unique_ptr<TLetterDesign> designer(bool withDictionary = true) {
    LetterDesignContext c;
    c.ui = &ui;
    c.settings = settings.get();
    c.programFolder = folder;
    c.dictionarySources = {withDictionary ? folder + "dict.aff" : folder + "none.aff"};
    c.help = &help;
    c.preview = [this](const QTextDocument& doc, const platform::PageLayout& page, QWidget*) {
      previewed = doc.toPlainText();
      previewPage = page;
      previewPages = platform::TextPages(doc, page).pageCount();
    };
    return std::make_unique<TLetterDesign>(c);
  }
  QTextEdit* edit(TLetterDesign& d) { return d.editor()->textEdit(); }

  QTemporaryDir dir;
  QString folder;
  std::unique_ptr<data::Settings> settings;
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
  QString previewed;
  platform::PageLayout previewPage;
  int previewPages = 0;
};

TEST_F(LetterDesignTest, InsertFieldPutsTheExactMarkerAtTheCaret) {
  auto d = designer();
  d->show();
  QApplication::processEvents();
  EXPECT_EQ(d->insertFieldCombo()->count(), 25);
  EXPECT_EQ(d->insertFieldCombo()->currentText(), "Full Name");
  edit(*d)->setPlainText("Box , end");
  QTextCursor c = edit(*d)->textCursor();
  // Position 4 falls after "Box " and before the comma, giving "Box [Zip], end".
  c.setPosition(4);
  edit(*d)->setTextCursor(c);
  const int zip = d->insertFieldCombo()->findText("Zip");
  // FieldClick takes a combo index, which is looked up by its text so the test does not depend on
  // the list order. The combo then shows the field just chosen.
  d->FieldClick(zip);
  EXPECT_EQ(d->editor()->document()->toPlainText(), "Box [Zip], end");
  EXPECT_EQ(d->insertFieldCombo()->currentText(), "Zip");
}

TEST_F(LetterDesignTest, DefaultFontMenuCaptionKeysAndNewLetter) {
  auto d = designer();
  EXPECT_EQ(d->menuAction("mnuDefaultFont")->text(), "&Default Font: Arial, 10 pt ");
  QFont chosen("Liberation Serif");
  chosen.setPointSize(12);
  chosen.setBold(true);
  chosen.setItalic(true);
  // The scripted UI answers the next font dialog with this font, with an empty colour.
  ui.fonts = {{chosen, QColor()}};
  // Choosing a font updates the menu caption and writes four Letter keys: name, size, bold and
  // italic.
  d->mnuDefaultFontClick();
  EXPECT_EQ(d->menuAction("mnuDefaultFont")->text(),
            "&Default Font: Liberation Serif, 12 pt , bold, italic");
  EXPECT_EQ(settings->readString("Letter", "DefaultFontName", ""), "Liberation Serif");
  EXPECT_EQ(settings->readInt("Letter", "DefaultFontSize", 0), 12);
  EXPECT_TRUE(settings->readBool("Letter", "DefaultFontBold", false));
  EXPECT_TRUE(settings->readBool("Letter", "DefaultFontItalic", false));

  // Cancel in the font dialog still writes the keys as they stand.
  settings->writeInt("Letter", "DefaultFontSize", 99);
  // No font is queued now. The 99 written just before is replaced by 12, so the keys come from the
  // designer's remembered font, not from the file as found.
  d->mnuDefaultFontClick();
  EXPECT_EQ(settings->readInt("Letter", "DefaultFontSize", 0), 12);

  // A second designer reads the saved keys, and with setNewLetter(true) the text typed into it
  // takes that default.
  auto fresh = designer();
  fresh->setNewLetter(true);
  fresh->show();
  QApplication::processEvents();
  edit(*fresh)->textCursor().insertText("Hello");
  QTextCursor c(fresh->editor()->document());
  // Position 1 is just after "H", so charFormat reports the format of the first typed character.
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontFamilies().toStringList(), QStringList{"Liberation Serif"});
  EXPECT_EQ(c.charFormat().fontPointSize(), 12);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(c.charFormat().fontItalic());
}

// A new letter typed as a user types it, paragraphs and all, is in the
// default letter font throughout, and its RTF names no other font.
TEST_F(LetterDesignTest, ANewLetterIsInTheDefaultFontInEveryParagraph) {
  // The default is written before the designer exists, so this test covers a default taken from
  // the settings rather than one chosen from the menu.
  writeDefaultLetterFont(*settings, {"Liberation Serif", 12, false, true});
  auto d = designer();
  d->setNewLetter(true);
  d->show();
  QApplication::processEvents();
  QTest::keyClicks(edit(*d), "Dear");
  // Two presses of Return make three blocks, the middle one empty. The end of every block, the
  // empty one included, must still carry the default font.
  QTest::keyClick(edit(*d), Qt::Key_Return);
  QTest::keyClick(edit(*d), Qt::Key_Return);
  QTest::keyClicks(edit(*d), "Sir");
  QTextDocument* doc = d->editor()->document();
  ASSERT_EQ(doc->blockCount(), 3);
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock);
    const QFont shown = c.charFormat().font();
    EXPECT_EQ(shown.family(), "Liberation Serif") << b.blockNumber();
    EXPECT_EQ(shown.pointSize(), 12) << b.blockNumber();
    EXPECT_TRUE(shown.italic()) << b.blockNumber();
  }
  // Arial is the caption's built-in default, so finding neither it nor "Sans Serif" in the RTF
  // shows that no paragraph fell back to another font.
  const QByteArray rtf = d->letterRtf();
  EXPECT_TRUE(rtf.contains("Liberation Serif"));
  EXPECT_FALSE(rtf.contains("Sans Serif"));
  EXPECT_FALSE(rtf.contains("Arial"));
}

// The toolbar's font-name and size boxes take what is typed when Enter is
// pressed, not before, and keep the text out of the letter meanwhile; Enter
// there or in the Description opens no help and closes nothing.
TEST_F(LetterDesignTest, TypedFontNamesAndSizesTakeEffectOnEnterOnly) {
  auto d = designer();
  d->show();
  QApplication::processEvents();
  QFontComboBox* fontBox = d->editor()->fontBox();
  QLineEdit* name = fontBox->lineEdit();
  name->setFocus();
  // selectAll makes the typed name replace whatever family the box showed.
  name->selectAll();
  QTest::keyClicks(name, "Liberation Mono");
  EXPECT_FALSE(edit(*d)->hasFocus());
  EXPECT_EQ(name->text(), "Liberation Mono");
  EXPECT_TRUE(d->editor()->document()->isEmpty());
  // Enter applies the family to the insertion format, since the letter has no text yet, and hands
  // focus back to the editor.
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(d->editor()->insertionFormat().fontFamilies().toStringList(),
            QStringList{"Liberation Mono"});
  EXPECT_EQ(QApplication::focusWidget(), edit(*d));

  QLineEdit* size = d->editor()->sizeBox()->lineEdit();
  size->setFocus();
  size->selectAll();
  QTest::keyClicks(size, "14");
  QTest::keyClick(size, Qt::Key_Return);
  EXPECT_EQ(d->editor()->insertionFormat().fontPointSize(), 14);

  // Enter in Description is checked three ways: no help is requested, the designer stays visible,
  // and nothing is added to the letter.
  QLineEdit* description = d->findChild<QLineEdit*>("Description");
  description->setFocus();
  QTest::keyClicks(description, "Spring");
  QTest::keyClick(description, Qt::Key_Return);
  EXPECT_TRUE(help.calls.isEmpty());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->description(), "Spring");
  EXPECT_TRUE(d->editor()->document()->isEmpty());
}

// Preview lays the letter out on its page whether or not the editor wraps.
TEST_F(LetterDesignTest, PreviewWrapsLinesWithWordWrapOff) {
  auto d = designer();
  d->show();
  QApplication::processEvents();
  ASSERT_FALSE(d->editor()->wordWrap());
  QStringList words;
  // This puts 3000 words on one line with wrapping off. More than one preview page shows that the
  // page layout wraps the line by itself.
  for (int i = 0; i < 3000; ++i) words << "word";
  edit(*d)->setPlainText(words.join(' '));
  d->findChild<QPushButton*>("Previewbutton")->click();
  EXPECT_GT(previewPages, 1);
  // Preview must leave the editor's wrap setting untouched.
  EXPECT_FALSE(d->editor()->wordWrap());
}

TEST_F(LetterDesignTest, WordWrapPageBreakAndResults) {
  auto d = designer();
  d->show();
  QApplication::processEvents();
  // The menu caption reports the wrap state and changes with each click.
  EXPECT_EQ(d->menuAction("mnuWordWrap")->text(), "&Word Wrap is OFF");
  d->mnuWordWrapClick();
  EXPECT_EQ(d->menuAction("mnuWordWrap")->text(), "&Word Wrap is ON");
  EXPECT_TRUE(d->editor()->wordWrap());

  edit(*d)->setPlainText("one");
  edit(*d)->moveCursor(QTextCursor::End);
  // ui.answers queues the reply to the next yes/no question. false declines, so the document keeps
  // its single block.
  ui.answers = {false};
  d->InsertPageBreak1Click();
  EXPECT_EQ(ui.shown.last().text, "Insert a page break?");
  EXPECT_EQ(ui.shown.last().caption, "PAGE BREAK");
  EXPECT_EQ(d->editor()->document()->blockCount(), 1);
  ui.answers = {true};
  // Accepting adds a new block whose format asks for a page break before it.
  d->InsertPageBreak1Click();
  ASSERT_EQ(d->editor()->document()->blockCount(), 2);
  EXPECT_TRUE(d->editor()->document()->lastBlock().blockFormat().pageBreakPolicy() &
              QTextFormat::PageBreak_AlwaysBefore);

  d->findChild<QPushButton*>("Previewbutton")->click();
  EXPECT_EQ(previewed, d->editor()->document()->toPlainText());

  // Ok and Cancel set distinct results. The Cancel case uses a second designer so that its result
  // cannot be taken from the first.
  d->findChild<QPushButton*>("OkButton")->click();
  EXPECT_EQ(d->result(), kLetterDesignOk);
  auto other = designer();
  other->show();
  other->findChild<QPushButton*>("CancelButton")->click();
  EXPECT_EQ(other->result(), kLetterDesignCancel);
}

TEST_F(LetterDesignTest, LegalPageSurvivesStoringAndRtfFilesOfTheFileMenu) {
  QTextDocument doc;
  doc.setPlainText("Dear [First]");
  platform::PageLayout legal;
  legal.paperHeight = 20160;
  auto d = designer();
  // The letter goes in as RTF built with this page. The editor must report the same layout, and
  // storing the letter again must give it back unchanged.
  ASSERT_TRUE(d->loadLetter(letterRtf(doc, legal)));
  d->show();
  QApplication::processEvents();
  EXPECT_EQ(d->editor()->pageLayout(), legal);
  QTextDocument back;
  platform::PageLayout page;
  ASSERT_TRUE(loadLetter(d->letterRtf(), back, &page));
  EXPECT_EQ(page, legal);
  EXPECT_EQ(back.toPlainText(), "Dear [First]");

  const QString file = folder + "out.rtf";
  ui.fileNames = {file};
  // The save goes to the name queued in ui.fileNames. The file is then loaded over changed text
  // and a default page, so both the text and the page must come back from the file.
  d->SaveasRTF1Click();
  ASSERT_TRUE(QFile::exists(file));
  edit(*d)->setPlainText("changed");
  d->editor()->setPageLayout(platform::PageLayout());
  ui.fileNames = {file};
  d->LoadRTF1Click();
  EXPECT_EQ(d->editor()->document()->toPlainText(), "Dear [First]");
  EXPECT_EQ(d->editor()->pageLayout(), legal);

  edit(*d)->moveCursor(QTextCursor::End);
  ui.fileNames = {file};
  // Inserting at the end adds the file's text directly after the existing text, hence the doubled
  // greeting at the start.
  d->InsertRTF1Click();
  EXPECT_TRUE(d->editor()->document()->toPlainText().startsWith("Dear [First]Dear [First]"));

  // A file that is not RTF leaves the letter as it was.
  QFile junk(folder + "junk.rtf");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not rtf at all");
  junk.close();
  const QString before = d->editor()->document()->toPlainText();
  ui.fileNames = {folder + "junk.rtf"};
  ui.clear();
  d->LoadRTF1Click();
  EXPECT_EQ(d->editor()->document()->toPlainText(), before);
  // Exactly one information message is expected for the unreadable file.
  EXPECT_EQ(ui.infoTexts().size(), 1);
}

// Save as RTF: a name typed without an extension gets ".rtf"; a name with
// one is written as typed.
TEST_F(LetterDesignTest, SaveAsRtfAddsTheExtensionWhenNoneIsTyped) {
  auto d = designer();
  d->show();
  edit(*d)->setPlainText("Dear friend");
  const struct {
    QString typed, written;
  } cases[] = {{"letter", "letter.rtf"}, {"copy.RTF", "copy.RTF"}, {"notes.doc", "notes.doc"}};
  for (const auto& c : cases) {
    ui.fileNames = {folder + c.typed};
    d->menuAction("SaveasRTF1")->trigger();
    EXPECT_TRUE(QFile::exists(folder + c.written)) << c.typed.toStdString();
    QTextDocument back;
    QFile f(folder + c.written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    platform::PageLayout page;
    // Each written file must read back as a letter with the same text.
    ASSERT_TRUE(loadLetter(f.readAll(), back, &page));
    EXPECT_EQ(back.toPlainText(), "Dear friend");
  }
  // No file named just "letter" may exist, which shows the name was not also written as typed.
  EXPECT_FALSE(QFile::exists(folder + "letter"));
}

// Without the main dictionary the Spell menu is disabled and no quillp.dct is made. With it,
// building the designer leaves quillp.dct and quillp.aff in the program folder.
TEST_F(LetterDesignTest, SpellCheckNeedsTheMainDictionary) {
  auto without = designer(false);
  EXPECT_FALSE(without->menuAction("mnuSpell")->isEnabled());
  EXPECT_FALSE(QFile::exists(folder + "quillp.dct"));
  auto with = designer(true);
  EXPECT_TRUE(with->menuAction("mnuSpell")->isEnabled());
  EXPECT_TRUE(QFile::exists(folder + "quillp.dct"));
  EXPECT_TRUE(QFile::exists(folder + "quillp.aff"));
}

TEST_F(LetterDesignTest, SpellCheckWithoutFaultsComesBackToTheDesigner) {
  // This user dictionary holds "Zorblat", so both texts below contain no fault: "Dear" matches the
  // main dictionary's "dear", and "Zorblat" is found only in this file.
  QFile user(folder + "quillpu.dct");
  ASSERT_TRUE(user.open(QIODevice::WriteOnly));
  user.write("Zorblat\n");
  user.close();
  for (const QString text : {"Dear", "Dear Zorblat"}) {
    ui.clear();
    auto d = designer();
    d->show();
    QApplication::processEvents();
    edit(*d)->setPlainText(text);
    // guard.fired() reports that the named spell dialog was found still open, and the assertion
    // below treats that as the check not returning.
    testsupport::ModalGuard guard([&] { return d->findChild<QDialog*>("TSpellCheckDialog"); });
    d->menuAction("mnuSpell")->trigger();
    EXPECT_FALSE(guard.fired()) << "Spell Check did not come back: " << text.toStdString();
    // The completion notice must be the only message. ui.clear() at the top of each pass keeps the
    // first pass's message out of the second.
    EXPECT_EQ(ui.infoTexts(), QStringList{"Spell check complete"}) << text.toStdString();
    EXPECT_EQ(d->findChild<QDialog*>("TSpellCheckDialog"), nullptr);
    // The designer is live again: Ok ends it as usual.
    d->findChild<QPushButton*>("OkButton")->click();
    EXPECT_EQ(d->result(), kLetterDesignOk);
  }
}

// The editor's own dialogs, opened from the designer's menus, open their
// pages with the designer's help.
TEST_F(LetterDesignTest, TheEditorsDialogsOpenTheirOwnHelpPages) {
  auto d = designer();
  d->show();
  QApplication::processEvents();
  const struct {
    const char* command;
    bool modal;  // else it stays open beside the letter
    int context;
  } cases[] = {
      {"Find1", false, platform::kTextFindHelpContext},
      {"Replace1", false, platform::kTextFindHelpContext},
      {"Paragraph1", true, platform::kParagraphHelpContext},
      {"Page1", true, platform::kPageSettingsHelpContext},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    help.calls.clear();
    // asking records help requests made as a dialog shows, and exactly one is expected for each
    // command.
    testsupport::HelpAskedOnShow asking;
    if (c.modal) {
      // A modal dialog would block trigger() until it closes. This zero-delay timer runs inside
      // the dialog's event loop and closes whichever modal widget is active.
      QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
      });
    }
    d->menuAction(c.command)->trigger();
    // Find and Replace stay open after trigger returns, so each is closed here before the next
    // command opens another.
    if (!c.modal && d->editor()->findDialog()) d->editor()->findDialog()->close();
    EXPECT_EQ(asking.asked.size(), 1);
    const QString page = QString("context %1").arg(c.context);
    // Each request is logged as "context" and its number, so both entries must name this dialog's
    // page.
    EXPECT_EQ(help.calls, QStringList({page, page}));
  }
}

}  // namespace
}  // namespace letters
