/*
 * Runs the main window's record commands directly on the cursor and the engine. Delete and Clone
 * switch off the window's tracking flag, which is borrowed by reference, while they write, and
 * switch it back on before returning. Each write chains its Status through the steps and calls
 * cancel on the first failure. The failure is then shown with the engine's message. After a
 * deletion that empties the view, the filter is applied again.
 */
#include "mainwindow/record_commands.h"

#include <QCoreApplication>
#include <QMap>

#include "data/apollo.h"
#include "data/filter_values.h"
#include "data/record_cursor.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// Turns the engine's status message into a QString for the info boxes.
QString engineMessage(const xbase::Status& s) {
  return QString::fromStdString(s.message());
}

}  // namespace

RecordCommands::RecordCommands(data::RecordCursor& cursor, data::Apollo& apollo, platform::Ui& ui,
                               data::Filter& filter, const QString& tagId, bool& trackTableEvents)
    : cursor_(cursor),
      apollo_(apollo),
      ui_(ui),
      filter_(filter),
      tagId_(tagId),
      track_(trackTableEvents) {}

// True while the open cursor is in any state other than browse, for example in insert or edit.
bool RecordCommands::editing() const {
  return cursor_.isOpen() && cursor_.state() != xbase::EditState::kBrowse;
}

// Runs only when the query's record count has dropped to zero.
void RecordCommands::applyFilterIfEmpty() {
  if (apollo_.queryRecCount() == 0) filter_.applyFilter(apollo_, ui_, tagId_);
}

void RecordCommands::first() {
  cursor_.first();
}

void RecordCommands::last() {
  cursor_.last();
}

void RecordCommands::next() {
  cursor_.next();
  // Stepping past the last record sets eof; the cursor is then sent back to the last record, so
  // the current record is still a real one.
  if (cursor_.eof()) {
    ui_.beep();
    cursor_.last();
  }
}

void RecordCommands::prior() {
  cursor_.prior();
  if (cursor_.bof()) ui_.beep();
  // If the cursor reports eof after moving back, it is sent to the first record.
  if (cursor_.eof()) cursor_.first();
}

bool RecordCommands::deleteCurrent() {
  // Nothing is deleted while a record is being edited or when there is no current record.
  if (!cursor_.isOpen() || editing() || cursor_.eof()) return false;
  if (!ui_.yesNoBox("Delete this record?", "DELETE")) return false;
  apollo_.setDeleted(false);
  QCoreApplication::processEvents();
  track_ = false;
  // The deletion mark goes into the edit buffer with ISDEL, so the record is
  // written once, whole, or not at all.
  xbase::Status s = cursor_.edit();
  if (s) s = cursor_.deleteRecord();
  if (s) s = cursor_.setLogical("ISDEL", true);
  if (s) s = cursor_.post();
  // Discards the edit buffer, so a partly written record never reaches the file.
  if (!s) cursor_.cancel();
  track_ = true;
  apollo_.setDeleted(true);
  if (!s) {
    ui_.infoBox("The record could not be deleted: " + engineMessage(s));
    return false;
  }
  // Moves to the previous record; if that runs off either end, the first record becomes current.
  cursor_.prior();
  if (cursor_.eof() || cursor_.bof()) cursor_.first();
  applyFilterIfEmpty();
  return true;
}

bool RecordCommands::clone() {
  if (!cursor_.isOpen() || editing() || cursor_.eof()) return false;
  if (!ui_.yesNoBox("Clone this record?", "Clone")) return false;
  xbase::Status s;
  {
    platform::BusyCursor busy(ui_);
    cursor_.disableControls();
    track_ = false;
    static const char* fields[] = {"LNAME", "FNAME",   "MIDDLE",  "PREFIX", "TITLE",
                                   "ORG",   "STREET",  "STREET2", "CITY",   "STATE",
                                   "ZIP",   "COUNTRY", "PHONE",   "PHONE2", "EMAIL",
                                   "FAX",   "CODES",   "DATE",    "USER1",  "USER2"};
    QMap<QString, QString> values;
    // The values are read into the map before insert, because afterwards the cursor's fields
    // belong to the new record. Tagged is not in the list, so the copy starts untagged.
    for (const char* f : fields) values[f] = cursor_.text(f);
    const QString memo = cursor_.memo("MEMO");
    s = cursor_.insert();
    // QMap iterates in alphabetical key order, not in the order of the fields array.
    for (auto it = values.begin(); s && it != values.end(); ++it)
      s = cursor_.setText(it.key(), it.value());
    if (s) s = cursor_.setLogical("ISDEL", false);
    // An empty memo is never written.
    if (s && !memo.isEmpty()) s = cursor_.setMemo("MEMO", memo);
    if (s) s = cursor_.post();
    if (!s) cursor_.cancel();
    cursor_.enableControls();
    track_ = true;
  }
  if (!s) ui_.infoBox("The record could not be cloned: " + engineMessage(s));
  return s.isOk();
}

bool RecordCommands::setDate(const QString& stored) {
  if (!cursor_.isOpen() || !cursor_.hasRecord()) return false;
  // The record is left in edit state and not posted; posting is up to the caller.
  xbase::Status s = cursor_.edit();
  if (s) s = cursor_.setText("DATE", stored);
  if (!s) {
    ui_.infoBox("The date could not be set: " + engineMessage(s));
    return false;
  }
  return true;
}

}  // namespace mainwindow
