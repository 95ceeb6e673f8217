// Add without a window: what a new record carries over from the one Add
// started on, the ZIP lookup, the duplicate warning, where the focus goes,
// and an add that is cancelled or refused.
#include "mainwindow/record_adder.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "data/clock.h"
#include "mainwindow/record_logic_test.h"

namespace mainwindow {
namespace {

// Fixture that runs RecordAdder on the fixture's cursor and engine, with no window.
class RecordAdderTest : public RecordLogicTest {
 protected:
  // The dialog callback stands in for the new-record dialog. It counts its calls, hands back the
  // given answers and reports a cancel when cancelDialog is set. The focus field is read after
  // add() so each case can check it.
  RecordAdder::Outcome addWith(const NewRecordAnswers& answers = {}) {
    RecordAdder adder(cursor, apollo, prefs, ui,
                      [this, answers](const Preferences&, NewRecordAnswers* a) {
                        ++dialogs;
                        *a = answers;
                        return !cancelDialog;
                      });
    RecordAdder::Outcome outcome = adder.add();
    focus = adder.focusField();
    return outcome;
  }

  // Reset by the looping tests before each case, so that only the flags set for that case are on.
  Preferences prefs;
  int dialogs = 0;
  bool cancelDialog = false;
  QString focus;
};

// Every field a carry flag can copy is filled, plus a name, so each flag can be seen copying its
// own field and leaving the others empty.
const QStringList kChicago = {"LNAME=Adams",      "FNAME=Ann",       "ORG=Acme",
                              "STREET=1 Main St", "STREET2=Suite 2", "CITY=Chicago",
                              "STATE=IL",         "ZIP=60601",       "COUNTRY=Canada"};

TEST_F(RecordAdderTest, EachCarryFlagCarriesItsFieldAndNothingElse) {
  add(kChicago);
  struct Case {
    bool Preferences::*flag;
    const char* field;
    QString carried;
  };
  const Case cases[] = {
      {&Preferences::carryOrg, "ORG", "Acme"},
      {&Preferences::carrySA1, "STREET", "1 Main St"},
      {&Preferences::carrySA2, "STREET2", "Suite 2"},
      {&Preferences::carryCity, "CITY", "Chicago"},
      {&Preferences::carryState, "STATE", "IL"},
      {&Preferences::carryZip, "ZIP", "60601"},
      {&Preferences::carryCountry, "COUNTRY", "Canada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    prefs = Preferences();
    // A pointer to member turns on just this case's flag in a fresh Preferences.
    prefs.*c.flag = true;
    // The add starts from Adams, because the new record copies from the record Add started on.
    goToLast("Adams");
    ASSERT_EQ(addWith(), RecordAdder::Outcome::kAdded);
    EXPECT_EQ(dialogs, 0);  // without ZIP lookup or duplicate check nothing is asked
    // Every carry field is checked: only the flagged one holds Adams's value, and all the others
    // are empty.
    for (const Case& other : cases)
      EXPECT_EQ(cursor.text(other.field), other.field == c.field ? c.carried : QString())
          << other.field;
    EXPECT_EQ(cursor.text("LNAME"), "");
    EXPECT_EQ(cursor.text("DATE"), "");
    // The new record is cancelled before the next case, which is why only the one record is left
    // at the end.
    cursor.cancel();
  }
  EXPECT_EQ(cursor.recordCount(), 1u);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(RecordAdderTest, TodaysDateAndTheDefaultCountry) {
  add(kChicago);
  add({"LNAME=Baker"});  // no country
  // With the clock fixed at 2026-03-09 10:00, the plugged date is stored as "20260309".
  data::Clock::setNowForTests(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
  prefs.plugDate = true;
  prefs.defaultCountry = "USA";
  prefs.carryCountry = true;
  goToLast("Adams");
  ASSERT_EQ(addWith(), RecordAdder::Outcome::kAdded);
  EXPECT_EQ(cursor.text("DATE"), "20260309");
  // Adams has a country to carry, so the default does not apply. Baker has none, so "USA" is
  // filled in instead.
  EXPECT_EQ(cursor.text("COUNTRY"), "Canada");  // carried, so the default stays out
  cursor.cancel();
  goToLast("Baker");
  ASSERT_EQ(addWith(), RecordAdder::Outcome::kAdded);
  EXPECT_EQ(cursor.text("COUNTRY"), "USA");
  cursor.cancel();
  data::Clock::setNowForTests(QDateTime());
}

TEST_F(RecordAdderTest, TheZipFillsCityAndStateOrLeavesThemToTheCarryRules) {
  add(kChicago);
  add({"LNAME=Young", "CITY=Dallas", "STATE=TX", "ZIP=75201"});
  prefs.plugCityState = true;
  prefs.carryCity = true;
  prefs.carryState = true;
  prefs.carryZip = true;
  struct Case {
    QString zip;
    QString city, state, zipStored;
  };
  const Case cases[] = {
      {"6060", "Chicago", "IL", "6060"},   // a prefix finds the first match
      {"99999", "Dallas", "TX", "99999"},  // not found: carried from Young
      {"", "Dallas", "TX", "75201"},       // no ZIP given: the ZIP is carried too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip.toStdString());
    goToLast("Young");
    // The third answer is the ZIP; the first two, the last and first name, are left empty.
    ASSERT_EQ(addWith({QString(), QString(), c.zip}), RecordAdder::Outcome::kAdded);
    EXPECT_EQ(cursor.text("CITY"), c.city);
    EXPECT_EQ(cursor.text("STATE"), c.state);
    EXPECT_EQ(cursor.text("ZIP"), c.zipStored);
    cursor.cancel();
    // The lookup kept the order and the record.
    EXPECT_EQ(cursor.text("LNAME"), "Young");
    // The ZIP lookup moves through the table, yet after the cancel the cursor is back on Young and
    // still in LNAME order.
    EXPECT_EQ(apollo.tagName(apollo.indexOrd()), "LNAME");
  }
}

// The duplicate check matches names without regard to case: "adams" and "ANN" match Ann Adams.
TEST_F(RecordAdderTest, ADuplicateBeepsAndAsksWithNoAsTheDefault) {
  add(kChicago);
  add({"LNAME=Young", "FNAME=Yves"});
  prefs.autoDupCheck = true;
  // No: the duplicate becomes current and nothing is added.
  goToLast("Young");
  // The scripted answer false is "No" to "Continue adding?".
  ui.answers = {false};
  EXPECT_EQ(addWith({"adams", "ANN", QString()}), RecordAdder::Outcome::kDuplicate);
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "noyes");
  // The warning is built from the matching record's first and last name, street, and city, state
  // and ZIP, joined with CRLF.
  EXPECT_EQ(ui.shown[0].text,
            "Possible duplicate: \r\n\r\nAnn Adams\r\n1 Main St\r\nChicago,IL 60601\r\n\r\n"
            "Continue adding?");
  EXPECT_EQ(ui.shown[0].caption, "Possible Duplicate");
  // On No, no edit stays open, the cursor is left on the matching Adams record, and the count
  // stays at 2.
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_EQ(cursor.text("LNAME"), "Adams");
  EXPECT_EQ(cursor.recordCount(), 2u);
  // Yes: the add goes on from the record it started on.
  goToLast("Young");
  ui.answers = {true};
  EXPECT_EQ(addWith({"adams", "ANN", QString()}), RecordAdder::Outcome::kAdded);
  EXPECT_EQ(cursor.text("LNAME"), "adams");
  EXPECT_EQ(cursor.text("FNAME"), "ANN");
  // The second beep comes from this Yes round; the new record keeps the names as they were typed.
  EXPECT_EQ(ui.beeps, 2);
  cursor.cancel();
  EXPECT_EQ(cursor.text("LNAME"), "Young");
  // A name only half given is never checked.
  ui.clear();
  // With only a last name given, no check runs, so nothing is shown and the beep count stays at 2.
  EXPECT_EQ(addWith({"Adams", QString(), QString()}), RecordAdder::Outcome::kAdded);
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_EQ(ui.beeps, 2);
  cursor.cancel();
}

TEST_F(RecordAdderTest, CancelledOrRefusedAddsChangeNothing) {
  add(kChicago);
  prefs.plugCityState = true;
  cancelDialog = true;
  // The dialog is asked once. Its cancel returns kCancelled before anything is inserted or shown,
  // and the cursor stays on Adams.
  EXPECT_EQ(addWith({QString(), QString(), "60601"}), RecordAdder::Outcome::kCancelled);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_EQ(cursor.text("LNAME"), "Adams");
  EXPECT_TRUE(ui.shown.isEmpty());

  cancelDialog = false;
  // A beforeInsert hook that returns false makes the insert fail. That gives kFailed and one
  // message naming the reason, and no record is added.
  cursor.beforeInsert = [] { return false; };
  EXPECT_EQ(addWith({QString(), QString(), "60601"}), RecordAdder::Outcome::kFailed);
  EXPECT_EQ(ui.infoTexts(), QStringList{"The record could not be added: insert refused"});
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
  EXPECT_EQ(cursor.text("LNAME"), "Adams");
  EXPECT_EQ(cursor.recordCount(), 1u);
}

// The focus goes to the first field that is neither skipped nor filled from the answers. Answering
// the last name moves it to FNAME, and answering both names moves it to MIDDLE.
TEST_F(RecordAdderTest, TheFocusFollowsTheSkipOrder) {
  struct Case {
    QStringList skips;
    NewRecordAnswers answers;
    const char* focus;
  };
  const Case cases[] = {
      {{}, {}, "LNAME"},
      {{"SkipLastName"}, {}, "FNAME"},
      {{}, {"Smith", QString(), QString()}, "FNAME"},
      {{}, {"Smith", "Ann", QString()}, "MIDDLE"},
      {{"SkipLastName", "SkipfirstName"}, {}, "MIDDLE"},
      {{"SkipLastName", "SkipfirstName", "SkipMiddleInitial"}, {}, "PREFIX"},
      {{"SkipLastName", "SkipfirstName", "SkipMiddleInitial", "SkipPrefix"}, {}, "TITLE"},
      {{"SkipLastName", "SkipfirstName", "SkipMiddleInitial", "SkipPrefix", "Skiptitle"},
       {},
       "ORG"},
      {{"SkipLastName", "SkipfirstName", "SkipMiddleInitial", "SkipPrefix", "Skiptitle",
        "SkipOrganization"},
       {},
       "STREET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    prefs = Preferences();
    prefs.autoDupCheck = true;
    // The skip keys are used exactly as spelled, mixed case included.
    for (const QString& k : c.skips) prefs.skip[k] = true;
    ASSERT_EQ(addWith(c.answers), RecordAdder::Outcome::kAdded);
    EXPECT_EQ(focus, c.focus);
    cursor.cancel();
  }
}

}  // namespace
}  // namespace mainwindow
