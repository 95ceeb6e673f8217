/*
 * Opens an address file into the shared cursor: the query on the Apollo object is cleared, the
 * file opens through AddressFiles, and an invalid index prompts a rebuild question. After a
 * rebuild the index is checked again, and the cursor is closed when it is still invalid. Each path
 * that opened goes into the recently used list in the settings.
 */
#include "mainwindow/address_file_opener.h"

#include <utility>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/settings.h"
#include "mainwindow/mru_list.h"
#include "platform/ui.h"

namespace mainwindow {

AddressFileOpener::AddressFileOpener(data::RecordCursor& cursor, data::Apollo& apollo,
                                     platform::Ui& ui, data::Settings& settings,
                                     std::function<void()> rebuild)
    : cursor_(cursor),
      apollo_(apollo),
      ui_(ui),
      settings_(settings),
      rebuild_(std::move(rebuild)) {}

bool AddressFileOpener::open(const QString& path, bool* indexValid) {
  *indexValid = false;
  // indexValid is false on every early return, the empty path included, which opens nothing.
  if (path.isEmpty()) return false;
  apollo_.query(QString());
  data::AddressFiles files(ui_);
  const bool opened = files.openQpwFile(path, cursor_, apollo_, indexValid);
  if (opened && !*indexValid) {
    const bool rebuild = ui_.yesNoBox(
        "The index file for " + path + "\r\nis missing or invalid. Rebuild now?", "Warning");
    // Without a rebuild function a Yes answer changes nothing, and the file is closed below.
    if (rebuild && rebuild_) {
      rebuild_();
      *indexValid = data::checkValidIndex(apollo_);
    }
    if (!*indexValid) cursor_.close();
  }
  if (opened) putMruList(settings_, updatedMruList(getMruList(settings_), path));
  return opened;
}

}  // namespace mainwindow
