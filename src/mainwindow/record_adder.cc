/*
 * Carries out the Add command against the record cursor and the Apollo engine. add() reads the
 * values the new record may inherit from the current one and, when the preferences ask, runs the
 * "New Record" dialog. It then looks the ZIP up for city and state, checks for a duplicate name,
 * and finally inserts and fills the record. It leaves that record in insert state without posting
 * it. fillCityState and checkDupName each switch the index order and exact setting for one seek,
 * then put back the order, the exact setting and the current record, with the cursor's controls
 * disabled in between.
 */
#include "mainwindow/record_adder.h"

#include <utility>

#include "data/apollo.h"
#include "data/clock.h"
#include "data/record_cursor.h"
#include "platform/ui.h"

namespace mainwindow {

RecordAdder::RecordAdder(data::RecordCursor& cursor, data::Apollo& apollo, const Preferences& prefs,
                         platform::Ui& ui, NewRecordDialog dialog)
    : cursor_(cursor), apollo_(apollo), prefs_(prefs), ui_(ui), dialog_(std::move(dialog)) {}

bool RecordAdder::fillCityState(const QString& zip, QString* city, QString* state) {
  if (zip.isEmpty()) return false;
  // The engine's exact setting, index order and record number are saved first so that the last
  // steps can restore all three, whatever the seek finds.
  const bool exact = apollo_.exact();
  const int order = apollo_.indexOrd();
  const uint32_t recno = cursor_.recNo();
  cursor_.disableControls();
  bool found = false;
  // With exact off, a seek for a partial ZIP such as "123" lands on the first record whose ZIP
  // starts with it.
  apollo_.setExact(false);
  if (apollo_.setOrder("ZIP") && apollo_.seek(zip.toUpper())) {
    *city = cursor_.text("CITY");
    *state = cursor_.text("STATE");
    found = true;
  }
  apollo_.setExact(exact);
  // The order is restored before goTo, so the saved record number is what decides where the cursor
  // ends up.
  apollo_.setOrder(order);
  cursor_.goTo(recno);
  cursor_.enableControls();
  return found;
}

bool RecordAdder::checkDupName(const QString& first, const QString& last) {
  // With either name missing there is no key to look up, so the check passes without a seek.
  if (first.isEmpty() || last.isEmpty()) return true;
  const int lWidth = cursor_.field("LNAME")->width;
  const int fWidth = cursor_.field("FNAME")->width;
  // Each name is padded or cut to its field width, last name first, then upper-cased. With widths
  // 4 and 3, "Smith" and "Al" give "SMIT" + "AL " = "SMITAL ".
  const QString key =
      (last.leftJustified(lWidth, ' ', true) + first.leftJustified(fWidth, ' ', true)).toUpper();
  const bool exact = apollo_.exact();
  const int order = apollo_.indexOrd();
  const uint32_t recno = cursor_.recNo();
  cursor_.disableControls();
  // Exact matching makes only a full key count as a duplicate, not a prefix of one.
  apollo_.setExact(true);
  bool carryOn = true;
  if (apollo_.setOrder("LNAME") && apollo_.seek(key)) {
    ui_.beep();
    const auto& c = cursor_;
    carryOn =
        ui_.noYesBox("Possible duplicate: \r\n\r\n" + c.text("FNAME") + " " + c.text("LNAME") +
                         "\r\n" + c.text("STREET") + "\r\n" + c.text("CITY") + "," +
                         c.text("STATE") + " " + c.text("ZIP") + "\r\n\r\nContinue adding?",
                     "Possible Duplicate");
  }
  apollo_.setExact(exact);
  // Read before the order is restored; after a successful seek this is the duplicate's record
  // number, and it is used only when the user answers No.
  const uint32_t found = cursor_.recNo();
  apollo_.setOrder(order);
  cursor_.goTo(carryOn ? recno : found);
  cursor_.enableControls();
  return carryOn;
}

RecordAdder::Outcome RecordAdder::add() {
  // What the new record may carry over from the one the user was on.
  const bool has = cursor_.hasRecord();
  // In an empty file every carried value is an empty string.
  auto current = [&](const char* field) { return has ? cursor_.text(field) : QString(); };
  const QString org = current("ORG");
  const QString city = current("CITY");
  const QString state = current("STATE");
  const QString zip = current("ZIP");
  const QString street = current("STREET");
  const QString street2 = current("STREET2");
  const QString country = prefs_.carryCountry ? current("COUNTRY") : QString();

  NewRecordAnswers answers;
  // Without a dialog, or with neither preference on, the answers stay empty, so the ZIP lookup is
  // skipped and checkDupName passes at once.
  if ((prefs_.plugCityState || prefs_.autoDupCheck) && dialog_) {
    if (!dialog_(prefs_, &answers)) return Outcome::kCancelled;
  }
  QString foundCity, foundState;
  bool found = false;
  if (!answers.zip.isEmpty() && prefs_.plugCityState)
    found = fillCityState(answers.zip, &foundCity, &foundState);
  // The check comes before insert, so stopping at a duplicate leaves the file unchanged.
  if (!checkDupName(answers.first, answers.last)) return Outcome::kDuplicate;

  // Once one step fails, s stays failed and every later set() does nothing, so only the first
  // error is reported.
  xbase::Status s = cursor_.insert();
  auto set = [&](const char* field, const QString& value) {
    if (s) s = cursor_.setText(field, value);
  };
  if (!answers.first.isEmpty()) set("FNAME", answers.first);
  if (!answers.last.isEmpty()) set("LNAME", answers.last);
  if (!answers.zip.isEmpty()) set("ZIP", answers.zip);
  if (found) {
    set("CITY", foundCity);
    set("STATE", foundState);
  }
  // The carried ZIP is used only when the dialog gave none.
  if (prefs_.carryZip && answers.zip.isEmpty()) set("ZIP", zip);
  if (prefs_.carryCity && !found) set("CITY", city);
  if (prefs_.carryState && !found) set("STATE", state);
  if (prefs_.carryCountry) set("COUNTRY", country);
  if (prefs_.carrySA1) set("STREET", street);
  if (prefs_.carrySA2) set("STREET2", street2);
  // country is empty whenever carryCountry is off, so in that case the default country is written.
  // A carried non-empty country suppresses the default.
  if (country.isEmpty() && !prefs_.defaultCountry.isEmpty()) set("COUNTRY", prefs_.defaultCountry);
  if (prefs_.plugDate) set("DATE", data::Clock::today().toString("yyyyMMdd"));
  if (prefs_.carryOrg) set("ORG", org);
  if (s) s = cursor_.setLogical("ISDEL", false);
  if (!s) {
    // Nothing was written: the record the user was on stays current.
    cursor_.cancel();
    ui_.infoBox("The record could not be added: " + QString::fromStdString(s.message()));
    return Outcome::kFailed;
  }
  return Outcome::kAdded;
}

// Returns the first name field that is not skipped and still empty. Failing that, it returns the
// first of MIDDLE, PREFIX, TITLE and ORG whose skip preference is off, whatever its contents, and
// otherwise STREET.
QString RecordAdder::focusField() const {
  if (!prefs_.skips("SkipLastName") && cursor_.text("LNAME").isEmpty()) return "LNAME";
  if (!prefs_.skips("SkipfirstName") && cursor_.text("FNAME").isEmpty()) return "FNAME";
  for (auto [key, field] : {std::pair{"SkipMiddleInitial", "MIDDLE"},
                            {"SkipPrefix", "PREFIX"},
                            {"Skiptitle", "TITLE"},
                            {"SkipOrganization", "ORG"}}) {
    if (!prefs_.skips(key)) return field;
  }
  return "STREET";
}

}  // namespace mainwindow
