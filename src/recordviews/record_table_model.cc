/*
 * Presents a cursor's table as a grid: row i is the record at position i in the table's current
 * order and view, and each column is the index of a visible field. Row texts are read by record
 * number in pages of kPageRows and kept in a cache of at most kCachedPages pages, dropping the
 * least recently used. The row count and a ViewKey of order, query, record count and
 * deleted-visibility are taken at construction and by reload(); reloadIfViewChanged compares that
 * key to decide whether to reload. refreshRows keeps the count and only drops the cache.
 */
#include "recordviews/record_table_model.h"

#include <algorithm>

namespace recordviews {

RecordTableModel::RecordTableModel(data::RecordCursor& cursor, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor) {
  countColumns();
  key_ = viewKey();
  // The row count stays fixed until reload, even when the table changes.
  rows_ = cursor_.table() ? int(cursor_.table()->positionCount()) : 0;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  const data::PersistentField* f = fieldAt(section);
  return f ? QVariant(f->label) : QVariant();
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
  // Read-only: rows can be chosen, never edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

uint32_t RecordTableModel::recnoAt(int row) const {
  if (row < 0 || row >= rows_ || !cursor_.table()) return 0;
  return cursor_.table()->recnoAtPosition(uint32_t(row));
}

int RecordTableModel::rowOf(uint32_t recno) const {
  if (!cursor_.table() || recno == 0) return -1;
  const int64_t pos = cursor_.table()->positionOf(recno);
  // A position past the counted rows gives -1, since the table may hold more records than were
  // counted.
  return pos < 0 || pos >= rows_ ? -1 : int(pos);
}

int RecordTableModel::currentRow() const {
  if (!cursor_.isOpen() || cursor_.eof()) return -1;
  return rowOf(cursor_.recNo());
}

const data::PersistentField* RecordTableModel::fieldAt(int column) const {
  if (column < 0 || column >= columns_.size()) return nullptr;
  // columns_ holds indexes into the cursor's fields, so the pointer refers into that list.
  return &cursor_.fields()[columns_[column]];
}

QString RecordTableModel::text(int r, int column) const {
  if (column < 0 || column >= columns_.size()) return QString();
  const QStringList* values = row(r);
  if (!values) return QString();
  const int field = columns_[column];
  if (field >= values->size()) return QString();
  const QString& v = values->at(field);
  // Only "T" shows as Yes; any other value, the empty one included, shows as No.
  if (cursor_.fields()[field].kind == data::FieldKind::kLogical) return v == "T" ? "Yes" : "No";
  return v;
}

const QStringList* RecordTableModel::row(int r) const {
  if (r < 0 || r >= rows_ || !cursor_.table()) return nullptr;
  // Example: row 37 is on page 2 (rows 32 to 47), at offset 5 within it.
  const int page = r / kPageRows;
  auto it = pages_.find(page);
  if (it == pages_.end()) {
    // Read the whole page the row is on: a grid asks for its rows together.
    xbase::Table* table = cursor_.table();
    const int first = page * kPageRows;
    const int last = std::min(rows_, first + kPageRows);
    QVector<QStringList> rows(last - first);
    for (int i = first; i < last; ++i) {
      const uint32_t recno = table->recnoAtPosition(uint32_t(i));
      // A record number of 0 or a failed read leaves that row's list empty, and text() then shows
      // empty cells for it.
      if (recno != 0) (void)cursor_.readRow(recno, &rows[i - first]);
    }
    // At the limit the page at the front of pageUse_, the one used longest ago, is dropped first.
    if (pages_.size() >= kCachedPages && !pageUse_.isEmpty()) pages_.remove(pageUse_.takeFirst());
    it = pages_.insert(page, std::move(rows));
    pageUse_.append(page);
  } else if (pageUse_.last() != page) {
    pageUse_.removeOne(page);
    pageUse_.append(page);
  }
  const QVector<QStringList>& rows = it.value();
  const int at = r - page * kPageRows;
  return at < rows.size() ? &rows[at] : nullptr;
}

void RecordTableModel::countColumns() {
  columns_.clear();
  const QList<data::PersistentField>& fields = cursor_.fields();
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].visible) columns_.append(i);
}

RecordTableModel::ViewKey RecordTableModel::viewKey() const {
  ViewKey k;
  if (xbase::Table* t = cursor_.table()) {
    k.order = t->order();
    k.query = t->query();
    k.recordCount = t->recordCount();
    k.showDeleted = t->showDeleted();
  }
  return k;
}

void RecordTableModel::moveColumn(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= columns_.size() || to >= columns_.size()) return;
  beginResetModel();
  // Columns and cached rows are both laid out by field index, so both are rebuilt after the field
  // order changes.
  cursor_.moveField(columns_[from], columns_[to]);
  countColumns();
  pages_.clear();
  pageUse_.clear();
  endResetModel();
}

void RecordTableModel::reload() {
  beginResetModel();
  countColumns();
  pages_.clear();
  pageUse_.clear();
  key_ = viewKey();
  rows_ = cursor_.table() ? int(cursor_.table()->positionCount()) : 0;
  endResetModel();
}

void RecordTableModel::refreshRows() {
  pages_.clear();
  pageUse_.clear();
  // Skipped with no rows or no columns, where index() would get -1.
  if (rows_ > 0 && !columns_.isEmpty())
    emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
}

bool RecordTableModel::reloadIfViewChanged() {
  if (viewKey() == key_) return false;
  reload();
  return true;
}

}  // namespace recordviews
