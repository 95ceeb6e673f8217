// Tag identifiers: a record is tagged when its 8-character TAG field equals
// the current identifier, so a new identifier untags every record at once.
// RunTagId keeps the current one.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {
class Ui;
}

namespace data {

class Settings;

// A new identifier from Clock::now().
QString newTagId();
// The identifier for a given moment: base 36 of (year - 1995), followed by
// base 36 of the number mmddhhnnss. 15 March 1997 10:20:30 gives "257LQA6";
// 7 characters up to 2030, 8 from 2031 on.
QString newTagId(const QDateTime& when);

// Base 36 (0-9, A-Z) of a number below 36^6, without leading zeros; "" for 0.
QString base36(qint64 n);

// The tag identifier of the run, kept in [Misc] GlobalTagId. When the
// settings file cannot be written the identifier still holds for the rest of
// the run, so that what the user tags stays tagged until the program ends
// instead of every later read making a new identifier; the user is told
// once per run that the settings file cannot be written.
class RunTagId {
 public:
  explicit RunTagId(platform::Ui& ui) : ui_(ui) {}

  // The identifier, written back at once: the run's own when it could not be
  // stored, else the settings file's, or a new one when the file has none.
  QString load(Settings& settings);
  // Makes id the run's identifier and stores it.
  void save(Settings& settings, const QString& id);
  const QString& id() const { return id_; }

 private:
  void store(Settings& settings);

  platform::Ui& ui_;
  QString id_;
  bool unsaved_ = false;   // id_ is not in the settings file
  bool reported_ = false;  // the user has been told
};

}  // namespace data
