/*
 * Makes text cells of the read-only record grid model editable. A cell counts as editable only
 * when its field is shown, not calculated, of text kind, and its row maps to a record. data()
 * shows the cursor's edit buffer for the record in edit. setData refuses characters the file
 * cannot store, accepts an unchanged value without editing, posts a pending edit of another
 * record, then moves the cursor and writes the field, leaving the edit open. Every refusal goes
 * through refused.
 */
#include "recordviews/editable_record_table_model.h"

namespace recordviews {

EditableRecordTableModel::EditableRecordTableModel(data::RecordCursor& cursor, QObject* parent)
    : RecordTableModel(cursor, parent), cursor_(cursor) {}

bool EditableRecordTableModel::editable(const QModelIndex& index) const {
  const data::PersistentField* f = fieldAt(index.column());
  // recnoAt gives 0 for rows outside the counted range.
  return index.isValid() && f && !f->calculated && f->kind == data::FieldKind::kText &&
         recnoAt(index.row()) != 0;
}

QVariant EditableRecordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The record being edited shows its edit buffer, not what is on disk.
  const bool inEdit = cursor_.state() != xbase::EditState::kBrowse &&
                      recnoAt(index.row()) == cursor_.recNo() && fieldAt(index.column());
  if (inEdit && (role == Qt::DisplayRole || role == Qt::EditRole) &&
      fieldAt(index.column())->kind == data::FieldKind::kText)
    return cursor_.text(fieldAt(index.column())->name);
  // Other roles and records read the cached row, whose text for logical fields is Yes/No; only
  // text fields can be edited.
  if (role == Qt::EditRole) return text(index.row(), index.column());
  return RecordTableModel::data(index, role);
}

Qt::ItemFlags EditableRecordTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = RecordTableModel::flags(index);
  if (editable(index)) f |= Qt::ItemIsEditable;
  return f;
}

// Always false, so setData can return its result directly; the callback is optional.
bool EditableRecordTableModel::refuse(const QString& message) {
  if (refused) refused(message);
  return false;
}

bool EditableRecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !editable(index)) return false;
  const QString text = value.toString();
  const QString bad = cursor_.firstUnstorable(text);
  if (!bad.isEmpty())
    return refuse(QString("The character \"%1\" cannot be stored in this address file. "
                          "Please change it before saving.")
                      .arg(bad));
  const data::PersistentField* f = fieldAt(index.column());
  // Compared with the edit buffer when this record is already in edit.
  if (text == data(index, Qt::EditRole).toString()) return true;
  const uint32_t recno = recnoAt(index.row());
  xbase::Status s;
  if (cursor_.state() != xbase::EditState::kBrowse && cursor_.recNo() != recno) {
    // Moving to another row saves the row left, as every data grid does.
    s = cursor_.post();
    if (!s) return refuse("The record could not be saved: " + QString::fromStdString(s.message()));
    // Drops the cached pages so the row just posted shows what was written.
    refreshRows();
  }
  if (cursor_.recNo() != recno) cursor_.goTo(recno);
  // An edit already open on this record is reused; edit() starts one only from browse state.
  if (cursor_.state() == xbase::EditState::kBrowse) s = cursor_.edit();
  if (s) s = cursor_.setText(f->name, text);
  if (!s) return refuse("The record could not be changed: " + QString::fromStdString(s.message()));
  // The whole row is announced: once its record is in edit, every text cell of that row shows the
  // edit buffer.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

}  // namespace recordviews
