// "Search and Replace" driven as a user drives it: the choices it opens
// with, the column's width limiting both values, No and Yes to the
// question, a run over the filter's records, the messages after a run,
// Help and the descriptions of its controls.
#include "utilities/search_replace_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/recording_help.h"
#include "utilities/records_fixture.h"

namespace utilities {
namespace {

// Every test starts from SR.DBF, whose four rows follow the fixture's four flagged records. The
// fourth row (dee) is itself flagged deleted, so values() returns four entries while the "!ISDEL"
// view set by makeRecords leaves three records a run can reach.
class SearchReplaceDialogTest : public RecordsFileTest {
 protected:
  void SetUp() override {
    RecordsFileTest::SetUp();
    makeRecords("SR.DBF", {{"Smith", "ann", "NY", "10001", "First St"},
                           {"Smithson", "bob", "NY", "10002", "Main st"},
                           {"Smith", "cy", "NJ", "07001", "Elm St"},
                           {"Smith", "dee", "NY", "10003", "First St", true}});
  }
  // Selecting all and pressing Delete first makes the typed text replace whatever the edit held.
  // Typing through keyClicks goes through the edit's own input handling, so its maxLength cuts the
  // text just as it would for a user.
  static void type(QWidget& d, const char* edit, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  // Typing a caption into the closed drop-down jumps to it.
  static void chooseColumn(QWidget& d, const QString& caption) {
    auto* box = d.findChild<QComboBox*>("TargetField");
    box->setFocus();
    QTest::keyClicks(box, caption);
    box->hidePopup();
    // The assertion stops the test at once if keyboard search did not land on the wanted caption.
    ASSERT_EQ(box->currentText(), caption);
  }
  platform::RecordingHelp help;
};

TEST_F(SearchReplaceDialogTest, OpensWithItsFirstChoicesAndTheColumnLimitsTheValues) {
  // The dialog is opened once without a filter and once with one. Only ReplaceFilter's enabled
  // state is expected to differ between the two.
  for (bool filterSet : {false, true}) {
    TSearchAndReplace d(engine, filterSet ? "STATE = \"NY\"" : "", ui, &help);
    show(d);
    EXPECT_EQ(d.windowTitle(), "Search and Replace");
    auto* box = d.findChild<QComboBox*>("TargetField");
    ASSERT_EQ(box->count(), 18);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(box->itemText(i), kReplaceColumns[i].caption);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(d.findChild<QRadioButton*>("FindExact")->isChecked());
    EXPECT_EQ(d.findChild<QRadioButton*>("FindExact")->text(),
              "Is exactly equal to  (leave empty for blank)");
    EXPECT_TRUE(d.findChild<QCheckBox*>("CaseSensitive")->isChecked());
    EXPECT_TRUE(d.findChild<QRadioButton*>("ReplaceWhole")->isChecked());
    EXPECT_TRUE(d.findChild<QRadioButton*>("ReplaceAll")->isChecked());
    EXPECT_EQ(d.findChild<QRadioButton*>("ReplaceFilter")->isEnabled(), filterSet);
    EXPECT_TRUE(d.findChild<QPushButton*>("Doit")->isDefault());
    EXPECT_EQ(d.findChild<QPushButton*>("Doit")->text(), "Replace ");
  }
  TSearchAndReplace d(engine, "", ui, &help);
  show(d);
  // With the first column selected, 40 characters are typed into FindValue and the edit keeps 30
  // of them.
  type(d, "FindValue", QString(40, 'x'));
  EXPECT_EQ(d.findChild<QLineEdit*>("FindValue")->text().size(), 30);  // LNAME C30
  // Switching to Zip both cuts the text already in FindValue to 10 characters and sets the same
  // limit on ReplaceValue. request() maps the caption back to the field name ZIP.
  chooseColumn(d, "Zip");
  EXPECT_EQ(d.findChild<QLineEdit*>("FindValue")->text().size(), 10);
  EXPECT_EQ(d.findChild<QLineEdit*>("ReplaceValue")->maxLength(), 10);
  EXPECT_EQ(d.request().field, "ZIP");
}

TEST_F(SearchReplaceDialogTest, NoChangesNothingAndYesReplacesWithItsTwoMessages) {
  TSearchAndReplace d(engine, "", ui, &help);
  show(d);
  // These settings match the third confirmation case in search_replace_test: a partial match of
  // "ST", case sensitivity switched off by clicking the checked box, and a partial replace with
  // "Street".
  chooseColumn(d, "Address 1");
  click(d, "FindPartial");
  type(d, "FindValue", "ST");
  click(d, "CaseSensitive");
  click(d, "ReplacePartial");
  type(d, "ReplaceValue", "Street");
  // Each entry of ui.answers answers one question in turn; false stands for No.
  ui.answers = {false};
  click(d, "Doit");
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "yesno");
  EXPECT_EQ(ui.shown[0].caption, "Replace");
  EXPECT_EQ(ui.shown[0].text,
            "Find records where field Address 1\ncontains: \"ST\" (not case sensitive)\n"
            "and replace only the matching text with \"Street\"");
  // After No the dialog stays open and no record has changed; the fourth value is the deleted row
  // dee.
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(values("STREET"), (QStringList{"First St", "Main st", "Elm St", "First St"}));

  ui.clear();
  ui.answers = {true};
  bool progressShown = false;
  // The zero-delay timer fires from inside the event processing of the run started by the next
  // click, so the lambda sees the running layout. Because the result is Accepted afterwards, the
  // reject() call made during the run must have been ignored.
  QTimer::singleShot(0, &d, [&] {
    progressShown = d.running() && d.findChild<QWidget*>("ProgressPanel")->isVisible() &&
                    !d.findChild<QPushButton*>("Cancelbutton")->isVisible() &&
                    !d.findChild<QPushButton*>("Doit")->isEnabled();
    d.reject();  // Esc does nothing while replacing
  });
  click(d, "Doit");
  EXPECT_TRUE(progressShown);
  // Three records change: ann, bob and cy. dee is skipped because it is deleted. "First St"
  // becomes "FirStreet Street" because, without case sensitivity, the "st" inside "First" matches
  // as well.
  EXPECT_EQ(ui.infoTexts(), (QStringList{"Replaced 3 records", "Replacement done"}));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(values("STREET"),
            (QStringList{"FirStreet Street", "Main Street", "Elm Street", "First St"}));
}

// Only ann's record has LNAME exactly equal to "Smith" in NY: bob is Smithson, cy is in NJ and dee
// is deleted, so one record is replaced.
TEST_F(SearchReplaceDialogTest, TheFilterChoiceChangesOnlyTheFiltersRecords) {
  TSearchAndReplace d(engine, "STATE = \"NY\"", ui, &help);
  show(d);
  type(d, "FindValue", "Smith");
  type(d, "ReplaceValue", "Smyth");
  click(d, "ReplaceFilter");
  ui.answers = {true};
  click(d, "Doit");
  EXPECT_EQ(ui.infoTexts(), (QStringList{"Replaced 1 records", "Replacement done"}));
  EXPECT_EQ(values("LNAME"), (QStringList{"Smyth", "Smithson", "Smith", "Smith"}));
}

TEST_F(SearchReplaceDialogTest, CancelClosesAndHelpOpensItsPage) {
  TSearchAndReplace d(engine, "", ui, &help);
  show(d);
  click(d, "HelpButton");
  // help.calls holds the requests the dialog made through &help.
  EXPECT_EQ(help.calls, QStringList{"context 1175"});
  expectEveryControlDescribed(d, Described::NamedWidgets);
  click(d, "Cancelbutton");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
  // Cancel closes the dialog without asking anything first.
  EXPECT_TRUE(ui.shown.isEmpty());
}

}  // namespace
}  // namespace utilities
