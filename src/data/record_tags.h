// Tagging one record of a cursor: a record is tagged when its TAG field holds
// the run's tag identifier. The main window's tag command, the browse grid and
// the whole-file checks all tag through these, so a record is tagged the same
// way whichever window shows it.
#pragma once

#include <QString>

#include "data/record_cursor.h"
#include "xbase/status.h"

namespace data {

// True when the current record (or its edit buffer) holds tagId in TAG.
bool isTagged(const RecordCursor& cursor, const QString& tagId);

// Writes tagId into the current record's TAG and saves it. A record that
// cannot be written is left as it was (the edit is cancelled).
xbase::Status tagRecord(RecordCursor& cursor, const QString& tagId);

// Tags the current record, or untags it when it holds tagId. Outside an edit
// the change is saved at once (cancelled again when it cannot be); inside one
// only the edit buffer changes and the change waits for the edit's own save.
xbase::Status toggleTag(RecordCursor& cursor, const QString& tagId);

}  // namespace data
