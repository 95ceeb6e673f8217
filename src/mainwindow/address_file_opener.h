// AddressFileOpener: opens an address file into the main window's cursor.
// A file whose index is missing or invalid is offered for a rebuild; when
// the user declines, or the rebuild leaves it invalid, the file is closed
// again. A file that opened enters the recently used list, even when it was
// closed again for its index, so that the user can come back to rebuild it.
#pragma once

#include <QString>
#include <functional>

namespace data {
class Apollo;
class RecordCursor;
class Settings;
}  // namespace data

namespace platform {
class Ui;
}

namespace mainwindow {

class AddressFileOpener {
 public:
  // rebuild runs "Rebuild Indexes for this file" on the opened file; without
  // it an invalid index can only be declined.
  AddressFileOpener(data::RecordCursor& cursor, data::Apollo& apollo, platform::Ui& ui,
                    data::Settings& settings, std::function<void()> rebuild = {});

  // True when the file opened; the cursor is open afterwards only when its
  // index is valid too (*indexValid tells).
  bool open(const QString& path, bool* indexValid);

 private:
  data::RecordCursor& cursor_;
  data::Apollo& apollo_;
  platform::Ui& ui_;
  data::Settings& settings_;
  std::function<void()> rebuild_;
};

}  // namespace mainwindow
