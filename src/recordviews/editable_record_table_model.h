// EditableRecordTableModel: the paged record grid model with cells edited in
// place, for the grids in which the whole-file checks let records be
// repaired. Editing a cell starts an edit of its record on the cursor (the
// record in hand is saved first when it is another); the edit waits for the
// caller's Save or Undo. Calculated, logical and memo fields stay read-only.
#pragma once

#include <QString>
#include <functional>

#include "recordviews/record_table_model.h"

namespace recordviews {

class EditableRecordTableModel : public RecordTableModel {
  Q_OBJECT

 public:
  explicit EditableRecordTableModel(data::RecordCursor& cursor, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Told the program's message when a value is refused; the cell keeps what
  // the record holds.
  std::function<void(const QString& message)> refused;

 private:
  bool editable(const QModelIndex& index) const;
  bool refuse(const QString& message);

  data::RecordCursor& cursor_;
};

}  // namespace recordviews
