#include "data/record_tags.h"

namespace data {

namespace {

// Edits (unless an edit is open), sets TAG and saves what it opened.
xbase::Status writeTag(RecordCursor& cursor, const QString& value) {
  const bool wasEditing = cursor.state() != xbase::EditState::kBrowse;
  xbase::Status s;
  if (!wasEditing) s = cursor.edit();
  if (s) s = cursor.setText("TAG", value);
  if (s && !wasEditing) s = cursor.post();
  if (!s && !wasEditing) cursor.cancel();
  return s;
}

}  // namespace

bool isTagged(const RecordCursor& cursor, const QString& tagId) {
  return !tagId.isEmpty() && cursor.text("TAG") == tagId;
}

xbase::Status tagRecord(RecordCursor& cursor, const QString& tagId) {
  return writeTag(cursor, tagId);
}

xbase::Status toggleTag(RecordCursor& cursor, const QString& tagId) {
  return writeTag(cursor, cursor.text("TAG") == tagId ? QString() : tagId);
}

}  // namespace data
