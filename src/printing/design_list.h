// What every list of stored designs (labels, envelopes, reports, letters)
// shares: the Delete and Clone questions, the clone's name, writing and
// deleting a row with the message for a refusal, and DesignFiles, the
// layout files of one kind in sysdata (the file of a row, the next free
// name, copying and removing them).
#pragma once

#include <QChar>
#include <QString>
#include <functional>

#include "xbase/status.h"

namespace data {
class RecordCursor;
}
namespace platform {
class Ui;
}

namespace printing {

// "Delete "name"?" and "Clone "name"?", asked with the captions "DELETE"
// and "CLONE".
QString deleteQuestion(const QString& description);
QString cloneQuestion(const QString& description);
// "Clone of :" and the old name, cut to the width of the name column.
QString cloneDescription(const QString& description, int width);

// Appends a row (append) or edits the current one, lets write fill it and
// posts it. A refusal is undone and shown as "Unable to save the WHAT:" with
// the engine's reason; false then.
bool storeDesignRow(data::RecordCursor& rows, bool append,
                    const std::function<xbase::Status()>& write, platform::Ui& ui,
                    const QString& what);
// Asks "Delete "description"?" and marks the current row deleted; a refusal
// is shown as "Unable to delete the WHAT:". The cursor then stands on the
// first row the view still shows. False when not deleted.
bool deleteDesignRow(data::RecordCursor& rows, const QString& description, platform::Ui& ui,
                     const QString& what);

class DesignFiles {
 public:
  // sysdata: the folder of the layout files (with or without the final
  // slash); kind: 'L', 'E' or 'R'.
  DesignFiles(const QString& sysdata, QChar kind);

  const QString& folder() const { return sysdata_; }
  // The existing layout file a row's name refers to; empty when the name is
  // not a layout file name or no such file exists.
  QString existingFile(const QString& name) const;
  // The path a layout file name stands for (empty for a bad name).
  QString pathOf(const QString& name) const;
  // The first free name; empty when all are taken.
  QString nextName() const;
  // Removes the layout file of a name when it exists; false when it stays.
  bool remove(const QString& name) const;

 private:
  QString sysdata_;
  QChar kind_;
};

}  // namespace printing
