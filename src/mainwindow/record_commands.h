// RecordCommands: the record commands of the main window that act on the
// open address file alone: moving through the records, Delete, Clone and
// setting the record's date. Each failure is shown with the engine's own
// words and leaves the file and the current record as they were.
#pragma once

#include <QString>

namespace data {
class Apollo;
class Filter;
class RecordCursor;
}  // namespace data

namespace platform {
class Ui;
}

namespace mainwindow {

class RecordCommands {
 public:
  // trackTableEvents is the window's switch that the cursor's after-events
  // follow; long commands turn it off while they run. filter and tagId serve
  // to apply the filter again when a command empties the view.
  RecordCommands(data::RecordCursor& cursor, data::Apollo& apollo, platform::Ui& ui,
                 data::Filter& filter, const QString& tagId, bool& trackTableEvents);

  void first();
  void last();
  // Past either end the current record stays and the user hears a beep.
  void next();
  void prior();

  // Asks "Delete this record?"; on Yes marks the record deleted (the DBF mark
  // and ISDEL, in one write) and moves to the previous one. True when deleted.
  bool deleteCurrent();
  // Asks "Clone this record?"; on Yes adds a copy of the record (memo and
  // date too, but untagged) and makes it current. True when cloned; the
  // message that says so is the caller's, once the busy cursor is gone.
  bool clone();
  // Sets DATE (yyyymmdd, empty for no date) on the record shown, putting it
  // into edit state first when it is not; the values typed so far are the
  // caller's and stay untouched. True when set.
  bool setDate(const QString& stored);

 private:
  bool editing() const;
  void applyFilterIfEmpty();

  data::RecordCursor& cursor_;
  data::Apollo& apollo_;
  platform::Ui& ui_;
  data::Filter& filter_;
  const QString& tagId_;
  bool& track_;
};

}  // namespace mainwindow
