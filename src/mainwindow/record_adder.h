// RecordAdder: what Add does to the open address file. It asks the "New
// Record" questions when the preferences want them, fills city and state
// from a ZIP already in the file, warns of a possible duplicate, inserts the
// new record and fills it from the record it was started on. The window only
// shows the result and puts the focus where focusField() says.
#pragma once

#include <QString>
#include <functional>

#include "mainwindow/preferences.h"

namespace data {
class Apollo;
class RecordCursor;
}  // namespace data

namespace platform {
class Ui;
}

namespace mainwindow {

// What the "New Record" dialog asked for.
struct NewRecordAnswers {
  QString last, first, zip;
};

// Runs "New Record"; false on Cancel.
using NewRecordDialog = std::function<bool(const Preferences& prefs, NewRecordAnswers* answers)>;

class RecordAdder {
 public:
  enum class Outcome {
    kAdded,      // a new record is being inserted
    kCancelled,  // the user cancelled "New Record": nothing changed
    kDuplicate,  // the user stopped at a possible duplicate, which is now current
    kFailed,     // the engine refused; the user was told, nothing changed
  };

  RecordAdder(data::RecordCursor& cursor, data::Apollo& apollo, const Preferences& prefs,
              platform::Ui& ui, NewRecordDialog dialog = {});

  // The whole of Add, from the current record (none in an empty file).
  Outcome add();

  // The field whose editor takes the focus on the record being added.
  QString focusField() const;

  // City and state of the first record whose ZIP starts with zip; the order,
  // exact setting and current record are kept.
  bool fillCityState(const QString& zip, QString* city, QString* state);
  // Whether to go on adding first and last: true when the file has no record
  // of that name or the user wants to continue. On No the found record stays
  // current.
  bool checkDupName(const QString& first, const QString& last);

 private:
  data::RecordCursor& cursor_;
  data::Apollo& apollo_;
  const Preferences& prefs_;
  platform::Ui& ui_;
  NewRecordDialog dialog_;
};

}  // namespace mainwindow
