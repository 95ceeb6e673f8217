// The schema of an address file: its 23 stored fields, the record cursor's
// persistent fields with the calculated ones, and its 26 index tags.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/record_cursor.h"

namespace data {

struct StoredField {
  const char* name;
  char type;
  int defaultWidth;
  bool widthFromSettings;  // width taken from the new-file field widths
};

struct TagDef {
  const char* name;
  const char* expression;
};

// The stored fields in file order.
const QList<StoredField>& addressStoredFields();
// The 26 tags in the order they are created.
const QList<TagDef>& addressTags();
// The order in which a file's tags are checked for completeness.
const QStringList& addressTagCheckOrder();

// The record cursor's fields for an address file, in the order field lists
// are offered to the user, with labels, visibility and grid widths. The three
// name and address calculated fields start hidden.
QList<PersistentField> addressPersistentFields();

// Values of the calculated fields of the current record. globalTagId is the
// current tag identifier (Tagged compares TAG with it exactly).
QVariant addressCalculatedField(const QString& name, const FieldReader& read,
                                const QString& globalTagId);

}  // namespace data
