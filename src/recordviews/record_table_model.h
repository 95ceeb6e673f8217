// A table model over a record cursor for grids: one row per record visible in
// the cursor's current order and view, one column per visible persistent
// field in the cursor's field order.
//
// Rows are read by record number, a page at a time, as the grid asks for
// them; the cursor never moves and the file is never read whole. A few pages
// stay cached; reload() drops them after the records or the view changed.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <string>

#include "data/record_cursor.h"

namespace recordviews {

class RecordTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Small pages: a grid jumping to another part of the file reads little
  // more than the rows it shows.
  static constexpr int kPageRows = 16;
  static constexpr int kCachedPages = 64;

  explicit RecordTableModel(data::RecordCursor& cursor, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Record number of a row, 0 when out of range.
  uint32_t recnoAt(int row) const;
  // Row of a record, -1 when it is not in the view.
  int rowOf(uint32_t recno) const;
  // Row of the cursor's current record, -1 when it is not in the view.
  int currentRow() const;
  // The persistent field shown in a column.
  const data::PersistentField* fieldAt(int column) const;
  // The text a cell shows (Yes/No for logical fields).
  QString text(int row, int column) const;

  // Moves a column to another place by moving its field in the cursor's
  // field order; fields the grid does not show keep their places around it.
  void moveColumn(int from, int to);

  // Counts the rows again and drops every cached page: after records were
  // written, the view or the order changed, or fields were rearranged.
  void reload();
  // Reloads when the order, the view or the number of records is no longer
  // what the rows were counted for; true when it did.
  bool reloadIfViewChanged();
  // Drops the cached rows and repaints them, the rows staying as counted:
  // after a record was rewritten in place (an edit saved in the grid).
  void refreshRows();

 private:
  struct ViewKey {
    int order = 0;
    std::string query;
    uint32_t recordCount = 0;
    bool showDeleted = false;
    bool operator==(const ViewKey&) const = default;
  };
  ViewKey viewKey() const;
  void countColumns();
  const QStringList* row(int row) const;

  data::RecordCursor& cursor_;
  QVector<int> columns_;  // field index of each column
  int rows_ = 0;
  ViewKey key_;
  // Cached pages by page number, and their use order (oldest first).
  mutable QHash<int, QVector<QStringList>> pages_;
  mutable QList<int> pageUse_;
};

}  // namespace recordviews
