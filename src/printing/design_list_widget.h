// fillDesignList: the list of a design screen (labels, letters, ...) filled
// from the descriptions of its system table.
#pragma once

class QListWidget;

namespace data {
class RecordCursor;
}

namespace printing {

// One row per record of table, its DESCRIPT as the text and the record
// number as Qt::UserRole; the record that was current stays selected (the
// first one when it is gone) and current. No signal of list fires.
void fillDesignList(QListWidget* list, data::RecordCursor& table);

}  // namespace printing
