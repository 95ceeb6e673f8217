// The letter windows: every control and every menu command tells a
// first-time user what it does, and Help and F1 open each window's page.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "data/settings.h"
#include "data/system_tables.h"
#include "letters/letter_designer.h"
#include "letters/letter_fixture.h"
#include "letters/letter_preview.h"
#include "letters/letters_screen.h"
#include "letters/spell_check_dialog.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "support/whats_this.h"

namespace letters {
namespace {

// Builds on LetterFileTest with a two-record address file. It opens the letter table through
// SystemTables, makes a settings file and writes a one-word dictionary pair into folder, which is
// where the Spell Check window reads it.
class LetterWhatsThis : public LetterFileTest {
 protected:
  void SetUp() override {
    LetterFileTest::SetUp();
    makeFile({"Ann", "Bob"});
    data::SystemTables tables(folder + "sysdata/", ui);
    ASSERT_TRUE(tables.openLetterTable(letters, letterEngine));
    settings = std::make_unique<data::Settings>(folder + "QUILLP.ini");
    for (const auto& [name, text] :
         {std::pair{"quillp.aff", "SET UTF-8\n"}, std::pair{"quillp.dct", "1\ndear\n"}}) {
      QFile f(folder + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
    }
  }
  platform::RecordingHelp help;
  platform::FakePrinters printers;
  data::RecordCursor letters;
  // letterEngine takes the address of letters, which is declared earlier and so is built first.
  data::Apollo letterEngine{&letters};
  std::unique_ptr<data::Settings> settings;
};

TEST_F(LetterWhatsThis, EveryWindowDescribesEveryControlAndOpensItsHelp) {
  LettersScreenContext screen;
  screen.letters = &letters;
  screen.address = &engine;
  screen.services.ui = &ui;
  screen.services.printers = &printers;
  screen.help = &help;
  LetterDesignContext designing;
  designing.ui = &ui;
  designing.help = &help;
  designing.settings = settings.get();
  designing.programFolder = folder;
  QTextEdit editor;
  editor.setPlainText("Dear Ann");
  QTextDocument letter;
  makeLetter(letter, {"Dear [First Name]"});
  struct Window {
    const char* name;
    int context;
    std::function<std::unique_ptr<QDialog>()> make;
  };
  // Each window comes from a factory, so it is built inside its own loop pass and destroyed before
  // the next window is made.
  const Window windows[] = {
      {"Print Letters", kLettersScreenHelpContext,
       [&] { return std::make_unique<TQPLetters>(screen); }},
      {"Letter Designer", kLetterDesignHelpContext,
       [&] { return std::make_unique<TLetterDesign>(designing); }},
      {"Spell Check", kSpellCheckHelpContext,
       [&] { return std::make_unique<TSpellCheckDialog>(&editor, folder, ui, &help); }},
      {"Letter preview", kLetterPreviewHelpContext,
       [&] {
         return std::make_unique<TRTFPreviewForm>(letter, platform::PageLayout{}, &cursor, ui,
                                                  &help, settings.get());
       }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QDialog> d = w.make();
    testsupport::expectEveryControlDescribed(*d);
    // Names of menu commands with no description are collected and printed if the check fails.
    const QStringList commands = testsupport::undescribedActions(*d);
    EXPECT_TRUE(commands.isEmpty()) << commands.join("\n").toStdString();
    // Clearing the calls counts only this window's help requests.
    help.calls.clear();
    testsupport::askForHelp(*d);
    const QString page = QString("context %1").arg(w.context);
    // askForHelp makes two requests, one for Help and one for F1. Each is recorded as "context N"
    // with the window's context number.
    EXPECT_EQ(help.calls, QStringList({page, page}));
  }
}

}  // namespace
}  // namespace letters
