// The Print Letters window: its buttons on an empty table, New then Cancel
// or Ok, Modify, Clone and Delete through the buttons, Print handing the
// record choice and the copies to the run, and the help of its status window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "data/system_tables.h"
#include "letters/letter_fixture.h"
#include "letters/letter_merge.h"
#include "letters/letter_rtf.h"
#include "letters/letters_screen.h"
#include "platform/fake_printers.h"
#include "platform/logging_canvas.h"
#include "platform/recording_help.h"
#include "printing/print_status_window.h"
#include "support/whats_this.h"

namespace letters {
namespace {

// The letter table is opened in the same sysdata folder as the address files, through its own
// cursor and engine.
class LettersScreenTest : public LetterFileTest {
 protected:
  void SetUp() override {
    LetterFileTest::SetUp();
    data::SystemTables tables(folder + "sysdata/", ui);
    ASSERT_TRUE(tables.openLetterTable(letters, letterEngine));
    letters.first();
  }
  // The design hook records the description it was given, with " new" added for a new letter,
  // along with the RTF. It takes the next answer from designAnswers, where an empty list means
  // Cancel, and changes the description or RTF only when the test has set one. The straight run
  // replaces the status window unless programsStatusWindow is set.
  std::unique_ptr<TQPLetters> screen() {
    LettersScreenContext c;
    c.letters = &letters;
    c.address = &engine;
    c.services.ui = &ui;
    c.services.printers = &printers;
    c.filterAvailable = false;
    c.help = &help;
    c.hooks.design = [this](QString* description, QByteArray* rtf, bool isNew, QWidget*) {
      designed << *description + (isNew ? " new" : "");
      designedRtf = *rtf;
      // takeFirst consumes one answer per call to the designer, so each click uses up its own
      // answer.
      if (designAnswers.isEmpty() || !designAnswers.takeFirst()) return false;
      if (!newDescription.isNull()) *description = newDescription;
      if (!newRtf.isEmpty()) *rtf = newRtf;
      return true;
    };
    c.hooks.preview = [this](const QByteArray& rtf, QWidget*) { previewed = rtf; };
    c.printHooks.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      auto canvas = std::make_unique<platform::LoggingCanvas>();
      logged = canvas.get();
      return canvas;
    };
    if (!programsStatusWindow) {
      c.printHooks.runStatus = [this](platform::PrintCanvas& canvas, LetterRun& run) {
        run.merge = [this](QTextDocument& doc) {
          ReplaceTokens(doc, cursor);
          merged << doc.toPlainText();
        };
        canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLetters(c); };
        printing::PrintStatusOutcome outcome;
        outcome.job = canvas.runPrintJob();
        // The page count is read here, while the logging canvas still exists.
        pageCount = int(logged->pages.size());
        return outcome;
      };
    }
    auto s = std::make_unique<TQPLetters>(c);
    s->show();
    QApplication::processEvents();
    return s;
  }
  QPushButton* button(TQPLetters& s, const char* name) { return s.findChild<QPushButton*>(name); }
  QStringList listed(TQPLetters& s) {
    QStringList out;
    auto* list = s.findChild<QListWidget*>("LetterGrid");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Builds the RTF for a plain-text letter with the default page layout, as if it came from the
  // designer.
  QByteArray rtfOf(const QString& text) {
    QTextDocument doc;
    doc.setPlainText(text);
    return letterRtf(doc, platform::PageLayout());
  }

  data::RecordCursor letters;
  data::Apollo letterEngine{&letters};
  platform::FakePrinters printers{{"Office", "PDF file"}, "Office"};
  QStringList designed;
  QByteArray designedRtf;
  QList<bool> designAnswers;
  QString newDescription;
  QByteArray newRtf;
  QByteArray previewed;
  QStringList merged;
  platform::LoggingCanvas* logged = nullptr;
  int pageCount = 0;
  platform::RecordingHelp help;
  // The job shows its own status window, modally.
  bool programsStatusWindow = false;
};

// With no stored letters, only New, Printer Setup and Ok are enabled. The filter choice is
// disabled because the context has no filter, and the printer label shows the fake default,
// "Office". The copies box starts at 1 and stops at 999.
TEST_F(LettersScreenTest, EmptyTableLeavesOnlyNewSetupHelpAndOk) {
  auto s = screen();
  for (const char* name :
       {"ModifyLetter", "CloneButton", "DeleteLetter", "PrintNow", "Previewbutton"}) {
    EXPECT_FALSE(button(*s, name)->isEnabled()) << name;
  }
  EXPECT_FALSE(s->findChild<QListWidget*>("LetterGrid")->isEnabled());
  for (const char* name : {"NewLetter", "PrinterSetup", "ReturnButton"}) {
    EXPECT_TRUE(button(*s, name)->isEnabled()) << name;
  }
  EXPECT_TRUE(s->findChild<QRadioButton*>("rbOnlyThis")->isChecked());
  EXPECT_FALSE(s->findChild<QRadioButton*>("rbQFilter")->isEnabled());
  EXPECT_EQ(s->findChild<QLabel*>("PrinterLabel")->text(), "Office");
  EXPECT_EQ(s->findChild<QSpinBox*>("NumberofEachLabel")->value(), 1);
  EXPECT_EQ(s->findChild<QSpinBox*>("NumberofEachLabel")->maximum(), 999);
}

// New hands the designer the description "{untitled}". Cancel adds no row, and Ok stores the
// letter under that description.
TEST_F(LettersScreenTest, NewThenCancelAddsNothingNewThenOkAddsUntitled) {
  auto s = screen();
  designAnswers = {false};
  button(*s, "NewLetter")->click();
  EXPECT_EQ(designed, QStringList{"{untitled} new"});
  EXPECT_TRUE(listed(*s).isEmpty());

  designAnswers = {true};
  newRtf = rtfOf("Dear [First]");
  button(*s, "NewLetter")->click();
  EXPECT_EQ(listed(*s), QStringList{"{untitled}"});
  EXPECT_TRUE(button(*s, "ModifyLetter")->isEnabled());

  // Modify hands over the stored letter and keeps the designer's changes.
  designAnswers = {true};
  newDescription = "Invitation";
  newRtf = rtfOf("Dear [First], welcome");
  button(*s, "ModifyLetter")->click();
  EXPECT_EQ(designed.last(), "{untitled}");
  EXPECT_TRUE(designedRtf.startsWith("{\\rtf1"));
  EXPECT_EQ(listed(*s), QStringList{"Invitation"});
  QTextDocument stored;
  platform::PageLayout page;
  ASSERT_TRUE(loadLetter(LetterStore(letters, ui).rtf(), stored, &page));
  EXPECT_EQ(stored.toPlainText(), "Dear [First], welcome");
}

// Clone answered Yes adds a second row, and Preview hands over the current row's stored RTF. Two
// Deletes, each answered Yes, empty the table and disable Print.
TEST_F(LettersScreenTest, CloneDeleteAndPreviewThroughTheButtons) {
  ASSERT_TRUE(LetterStore(letters, ui).store(true, "Invoice", rtfOf("Pay [Full Name]")));
  auto s = screen();
  ui.answers = {true};
  button(*s, "CloneButton")->click();
  EXPECT_EQ(listed(*s).size(), 2);
  EXPECT_TRUE(listed(*s).contains("Clone of Invoice"));

  button(*s, "Previewbutton")->click();
  EXPECT_EQ(previewed, LetterStore(letters, ui).rtf());

  ui.answers = {true, true};
  button(*s, "DeleteLetter")->click();
  button(*s, "DeleteLetter")->click();
  EXPECT_TRUE(listed(*s).isEmpty());
  EXPECT_FALSE(button(*s, "PrintNow")->isEnabled());
}

// Record 3 carries ISDEL, so All Records merges Ann and Bob only. Two copies of each give 4 pages.
TEST_F(LettersScreenTest, PrintTakesTheRecordChoiceAndCopies) {
  makeFile({"Ann", "Bob", "Cy"}, {3});
  ASSERT_TRUE(LetterStore(letters, ui).store(true, "Hello", rtfOf("Hello [First]")));
  auto s = screen();
  s->findChild<QRadioButton*>("rbQAll")->setChecked(true);
  s->findChild<QSpinBox*>("NumberofEachLabel")->setValue(2);
  button(*s, "PrintNow")->click();
  EXPECT_EQ(s->lastEnd(), LetterJobEnd::Completed);
  EXPECT_EQ(s->lastEndLine(), "Letter Print Completed!");
  EXPECT_EQ(merged, (QStringList{"Hello Ann", "Hello Bob"}));
  EXPECT_EQ(pageCount, 4);
}

// The status window of a letter run, asked for help as it comes up, opens
// the page on printing: the screen lends it its help.
TEST_F(LettersScreenTest, ThePrintStatusWindowOpensThePrintingPage) {
  // The job now shows its own modal status window. A 5 ms timer presses its Ok button once the run
  // has stopped, and HelpAskedOnShow asks each window for help as it is shown.
  makeFile({"Ann"});
  ASSERT_TRUE(LetterStore(letters, ui).store(true, "Hello", rtfOf("Hello [First]")));
  programsStatusWindow = true;
  auto s = screen();
  s->findChild<QRadioButton*>("rbQAll")->setChecked(true);
  // The window stays open on its last line until Ok.
  QTimer ok;
  QObject::connect(&ok, &QTimer::timeout, [] {
    auto* status = qobject_cast<TLetterPrint*>(QApplication::activeModalWidget());
    if (status && !status->running()) status->button()->click();
  });
  ok.start(5);
  testsupport::HelpAskedOnShow asking;
  button(*s, "PrintNow")->click();
  EXPECT_EQ(s->lastEnd(), LetterJobEnd::Completed);
  EXPECT_EQ(asking.asked, QStringList{"letters::TLetterPrint"});
  EXPECT_EQ(help.calls, QStringList{QString("context %1").arg(printing::kPrintStatusHelpContext)});
}

}  // namespace
}  // namespace letters
