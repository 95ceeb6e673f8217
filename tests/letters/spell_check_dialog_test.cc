// The Spell Check window on a letter: Replace, Skip Word, Add Word into the
// user's dictionary, the end of the letter, a letter without faults, a
// user dictionary that cannot be made, and the modal run ending by itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include "letters/spell_check_dialog.h"
#include "platform/scripted_ui.h"
#include "support/modal_guard.h"

namespace letters {
namespace {

class SpellCheckDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed check here stops SetUp, so no test runs without its temporary folder.
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    write("quillp.aff", "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n");
    // The word count 7 comes first and then the seven words, one per line. No quillpu.dct is
    // written here, so each test starts with no user dictionary unless it writes one.
    write("quillp.dct", "7\ndear\nfriend\nletter\nthe\nyour\nhere\nis\n");
  }
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray read(const QString& name) {
    QFile f(folder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Processing events after the click lets the dialog act on it, for example by moving to the next
  // word or finishing, before the test checks anything. The button must exist under that object
  // name, because the lookup result is used without a check.
  void click(TSpellCheckDialog& d, const char* name) {
    d.findChild<QPushButton*>(name)->click();
    QApplication::processEvents();
  }

  QTemporaryDir dir;
  QString folder;
  platform::ScriptedUi ui;
  QTextEdit editor;
};

TEST_F(SpellCheckDialogTest, ReplaceSkipAndAddThenComplete) {
  editor.setPlainText("Dear frend, your lettr here Zorblat the [Full Name] Zorblat end");
  // Building the dialog creates quillpu.dct when it is absent, which the next two checks observe.
  TSpellCheckDialog dialog(&editor, folder, ui, nullptr);
  EXPECT_TRUE(QFile::exists(folder + "quillpu.dct"));
  EXPECT_TRUE(dialog.addEnabled());
  dialog.show();
  // The first stop is checked only after the dialog is shown and one event pass has run.
  QApplication::processEvents();

  // "Dear" passes because the dictionary holds "dear", so the first unknown word is "frend".
  EXPECT_EQ(dialog.word(), "frend");
  EXPECT_TRUE(dialog.suggestions().contains("friend"));
  EXPECT_EQ(dialog.replaceWith(), dialog.suggestions().first());
  EXPECT_EQ(editor.textCursor().selectedText(), "frend");
  dialog.findChild<QLineEdit*>("ReplaceAs")->setText("friend");
  // Replace writes the text of ReplaceAs into the editor in place of "frend". "your" is known, so
  // the next stop is "lettr".
  click(dialog, "Replace");

  EXPECT_EQ(dialog.word(), "lettr");
  // Skip Word leaves "lettr" in the letter. "here" is known, so the dialog stops at "Zorblat".
  click(dialog, "GetNextWordButton");
  EXPECT_EQ(dialog.word(), "Zorblat");
  // Add Word appends "Zorblat" and a newline to quillpu.dct. After that the walk passes "the", the
  // marker [Full Name] and the second "Zorblat", and stops at "end".
  click(dialog, "Addbutton");
  EXPECT_EQ(read("quillpu.dct"), "Zorblat\n");
  // The added word is known for the rest of the letter.
  EXPECT_EQ(dialog.word(), "end");
  // Skipping the last unknown word reaches the end of the letter, which completes the check.
  click(dialog, "GetNextWordButton");

  EXPECT_TRUE(dialog.completed());
  EXPECT_EQ(ui.infoTexts(), QStringList{"Spell check complete"});
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(editor.toPlainText(),
            "Dear friend, your lettr here Zorblat the [Full Name] Zorblat end");
  // The selection that marked each stop is cleared at the end.
  EXPECT_FALSE(editor.textCursor().hasSelection());
}

// Every word is known and the bracketed marker is passed over, so the check completes with no
// button pressed. The second event pass gives that completion time to arrive.
TEST_F(SpellCheckDialogTest, CleanLetterCompletesAtOnce) {
  editor.setPlainText("Dear friend, here is your letter. [Name and Address]");
  TSpellCheckDialog dialog(&editor, folder, ui, nullptr);
  dialog.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.completed());
  EXPECT_EQ(ui.infoTexts(), QStringList{"Spell check complete"});
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SpellCheckDialogTest, ExistingUserDictionaryIsReadAndUnwritableOneDisablesAdd) {
  // Listing "frend" in the user dictionary makes "Dear frend" clean, so the first dialog completes
  // at once.
  write("quillpu.dct", "frend\n");
  editor.setPlainText("Dear frend");
  {
    TSpellCheckDialog dialog(&editor, folder, ui, nullptr);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.completed());
  }
  QFile::remove(folder + "quillpu.dct");
  // A folder with the user dictionary's name means the file cannot be created, so Add is disabled.
  // The check still runs, and "frend" is unknown again.
  ASSERT_TRUE(QDir(folder).mkdir("quillpu.dct"));  // in the way of the file
  TSpellCheckDialog dialog(&editor, folder, ui, nullptr);
  EXPECT_FALSE(dialog.addEnabled());
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.word(), "frend");
}

// Runs the dialog modally, as in use, and checks that exec() returns Accepted by itself once the
// end of the letter is reached.
TEST_F(SpellCheckDialogTest, ExecComesBackByItselfAtTheEndOfTheLetter) {
  write("quillpu.dct", "Zorblat\n");
  struct Case {
    QString text;
    int skips;  // Skip Word presses the letter needs
  } cases[] = {
      {"Dear friend, here is your letter.", 0},
      {"Dear Zorblat, here is your Zorblat letter.", 0},  // known from quillpu.dct
      {"Dear frend, here is your lettr.", 2},
  };
  for (const Case& c : cases) {
    // Clearing the scripted UI lets each case expect exactly one message.
    ui.clear();
    editor.setPlainText(c.text);
    TSpellCheckDialog dialog(&editor, folder, ui, nullptr);
    QStringList stops;
    // Skips each word the dialog stops at, as a user would while it runs.
    QTimer user;
    // The timer fires inside exec()'s event loop and acts as the user. It presses Skip Word only
    // while the dialog is showing a word and fewer than c.skips presses have been made. It never
    // presses twice on the same word, because the timer can fire again before the dialog moves on.
    // In the third case it stops at "frend" and then at "lettr".
    QObject::connect(&user, &QTimer::timeout, &dialog, [&] {
      if (!dialog.isVisible() || dialog.word().isEmpty() || stops.size() >= c.skips) return;
      if (!stops.isEmpty() && stops.last() == dialog.word()) return;
      stops << dialog.word();
      dialog.findChild<QPushButton*>("GetNextWordButton")->click();
    });
    user.start(1);
    // The guard is given the dialog, and fired() reports whether exec() failed to come back by
    // itself.
    testsupport::ModalGuard guard([&] { return &dialog; });
    const int result = dialog.exec();
    EXPECT_FALSE(guard.fired()) << "exec() did not come back: " << c.text.toStdString();
    EXPECT_EQ(result, QDialog::Accepted) << c.text.toStdString();
    EXPECT_TRUE(dialog.completed()) << c.text.toStdString();
    EXPECT_EQ(stops.size(), c.skips) << c.text.toStdString();
    EXPECT_EQ(ui.infoTexts(), QStringList{"Spell check complete"}) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace letters
