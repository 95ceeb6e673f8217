// "Convert Case" driven as a user drives it: the choices it opens with, All,
// the refusals before a run, a run with Cancel answered No and Yes, Help and
// the descriptions of its controls.
#include "utilities/convert_case_dialog.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/recording_help.h"
#include "utilities/case_fixture.h"

namespace utilities {
namespace {

// Adds a RecordingHelp over the address-file fixture, so that each Help click can be checked as a
// recorded "context N" string.
class ConvertCaseDialogTest : public CaseFileTest {
 protected:
  platform::RecordingHelp help;
};

// Runs once without a filter set and once with one. The only difference expected is whether
// rFilterRecords is enabled. All toggles by its own tick rather than by the boxes: the first click
// clears every box, and after Street alone is ticked, the next click ticks them all again.
TEST_F(ConvertCaseDialogTest, OpensWithEverythingTickedAndAllFollowsItsOwnState) {
  for (bool filterSet : {false, true}) {
    TConvertToUpper d(engine, filterSet, ui, &help);
    show(d);
    EXPECT_EQ(d.windowTitle(), "Convert Case");
    for (const CaseColumn& col : kCaseColumns) {
      auto* box = d.findChild<QCheckBox*>(col.control);
      ASSERT_NE(box, nullptr) << col.control;
      EXPECT_EQ(box->text(), col.label);
      EXPECT_TRUE(box->isChecked());
    }
    EXPECT_TRUE(d.findChild<QRadioButton*>("rCurrentRecord")->isChecked());
    EXPECT_TRUE(d.findChild<QRadioButton*>("ToUpperCase")->isChecked());
    EXPECT_EQ(d.findChild<QRadioButton*>("rFilterRecords")->isEnabled(), filterSet);
    EXPECT_TRUE(d.findChild<QPushButton*>("ConvertButton")->isDefault());
    click(d, "cAll");
    for (const CaseColumn& col : kCaseColumns)
      EXPECT_FALSE(d.findChild<QCheckBox*>(col.control)->isChecked());
    click(d, "cStreet");
    click(d, "cAll");
    for (const CaseColumn& col : kCaseColumns)
      EXPECT_TRUE(d.findChild<QCheckBox*>(col.control)->isChecked());
  }
}

// At the end ui.shown holds two messages: the refusal for no ticked fields, then the confirmation
// that the queued false answers No. After both, the window is still open and LNAME is untouched.
TEST_F(ConvertCaseDialogTest, NothingTickedOrNoAnsweredChangesNothing) {
  TConvertToUpper d(engine, false, ui, &help);
  show(d);
  click(d, "rAllRecords");
  click(d, "cAll");
  click(d, "ConvertButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"No fields checked for conversion"});
  EXPECT_TRUE(d.isVisible());
  click(d, "cAll");
  ui.answers = {false};
  click(d, "ConvertButton");
  ASSERT_EQ(ui.shown.size(), 2);
  EXPECT_EQ(ui.shown[1].kind, "noyes");
  EXPECT_EQ(ui.shown[1].text, "Convert now? This process cannot be undone..");
  EXPECT_EQ(ui.shown[1].caption, "Convert");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(column("LNAME"), (QStringList{"jones", "smith", "gone", "brown"}));
}

// The answers are used in order: true confirms "Convert now?", then k.stop answers "Cancel case
// conversion?". With No, proper case reaches every live record. With Yes, only Jones, the record
// in hand, is converted. The deleted "gone" stays in small letters in both cases.
TEST_F(ConvertCaseDialogTest, CancelAnsweredNoGoesOnAndYesStopsAfterTheRecordInHand) {
  struct Case {
    bool stop;
    QStringList last;
  };
  for (const Case& k : {Case{false, {"Jones", "Smith", "gone", "Brown"}},
                        Case{true, {"Jones", "smith", "gone", "brown"}}}) {
    makeFile(k.stop ? "STOP.DBF" : "GOON.DBF");
    ui.clear();
    TConvertToUpper d(engine, false, ui, &help);
    show(d);
    click(d, "rAllRecords");
    click(d, "ToProperCase");
    ui.answers = {true, k.stop};
    bool gaugeShown = false;
    // The click on ConvertButton returns only when the run is over, so this zero timer fires from
    // inside the run, while the gauge is up.
    QTimer::singleShot(0, &d, [&] {
      gaugeShown = d.findChild<QProgressBar*>("Gauge1")->isVisible();
      EXPECT_TRUE(d.running());
      click(d, "Cancelbutton");
    });
    click(d, "ConvertButton");
    EXPECT_TRUE(gaugeShown);
    // A run stopped by Cancel still closes the window as Accepted, and outcome() tells the two
    // cases apart.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(ui.shown.last().text, "Cancel case conversion?");
    EXPECT_EQ(d.outcome().cancelled, k.stop);
    EXPECT_EQ(column("LNAME"), k.last);
  }
}

// With no run begun, Cancel closes the window without asking anything, so ui.shown stays empty.
TEST_F(ConvertCaseDialogTest, CancelBeforeARunClosesAndHelpOpensItsPage) {
  TConvertToUpper d(engine, false, ui, &help);
  show(d);
  click(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1170"});
  expectEveryControlDescribed(d, Described::NamedWidgets);
  click(d, "Cancelbutton");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(ui.shown.isEmpty());
}

}  // namespace
}  // namespace utilities
