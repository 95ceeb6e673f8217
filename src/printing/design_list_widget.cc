/*
 * Refills a list widget from a table's records and keeps the table's current record and the list's
 * selection on the same row.
 */
#include "printing/design_list_widget.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "data/record_cursor.h"

namespace printing {

void fillDesignList(QListWidget* list, data::RecordCursor& table) {
  const uint32_t current = table.eof() ? 0 : table.recNo();
  QSignalBlocker block(list);
  list->clear();
  int select = -1;
  // The loop moves the table's cursor, so the cursor is put back on the selected row below.
  for (table.first(); !table.eof(); table.next()) {
    auto* item = new QListWidgetItem(table.text(QStringLiteral("DESCRIPT")), list);
    item->setData(Qt::UserRole, table.recNo());
    if (table.recNo() == current) select = list->count() - 1;
  }
  if (select < 0 && list->count() > 0) select = 0;
  if (select >= 0) {
    list->setCurrentRow(select);
    table.goTo(list->item(select)->data(Qt::UserRole).toUInt());
  }
}

}  // namespace printing
