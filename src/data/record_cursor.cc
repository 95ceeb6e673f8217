/*
 * Wraps one xbase::Table as a cursor with a persistent field list, reads and writes by field name,
 * navigation, an edit cycle with before/after hooks, and change notifications that can be held
 * back. open builds or checks the field list against the file, applies the shared engine settings
 * and goes to the top. Value reads resolve a name to a persistent field first and fall back to the
 * file's own field, computing calculated fields through the owner's callback. Each move and edit
 * that changes what is shown calls notifyDataChanged, which defers while controls are disabled.
 */
#include "data/record_cursor.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "data/text_helpers.h"
#include "xbase/field_value.h"

namespace data {

namespace {

std::string utf8(const QString& s) {
  return s.toStdString();
}
QString fromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Memo is checked before the type switch. Every numeric storage type becomes kNumber, and any
// other type becomes kText.
FieldKind kindOf(const xbase::FieldDef& f) {
  if (f.isMemo()) return FieldKind::kMemo;
  switch (f.type) {
    case xbase::FieldType::kLogical:
      return FieldKind::kLogical;
    case xbase::FieldType::kNumeric:
    case xbase::FieldType::kFloat:
    case xbase::FieldType::kInteger:
    case xbase::FieldType::kDouble:
    case xbase::FieldType::kCurrency:
      return FieldKind::kNumber;
    default:
      return FieldKind::kText;
  }
}

}  // namespace

// With no shared settings given, the cursor uses its own default EngineSettings, so settings_ is
// never null.
RecordCursor::RecordCursor(EngineSettings* settings)
    : settings_(settings ? settings : &ownSettings_) {}

RecordCursor::~RecordCursor() {
  close();
}

// --- Fields

void RecordCursor::setPersistentFields(const QList<PersistentField>& fields, CalcFieldFn calc) {
  fields_ = fields;
  // A non-empty list makes the field list fixed: open then checks it against the file instead of
  // rebuilding it from the file.
  fixedFields_ = !fields.isEmpty();
  calc_ = std::move(calc);
  // Calculated fields never map to a file field. Stored ones get their index in the open table, or
  // -1 when no table is open or the name is missing; open() sets them again.
  for (PersistentField& f : fields_) f.tableIndex = f.calculated ? -1 : tableField(f.name);
}

int RecordCursor::fieldIndex(const QString& name) const {
  // Names are nearly always asked for as they are spelled: that comparison
  // is a fraction of the case-blind one, which matters once per value of a
  // walk over a whole file.
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == name) return i;
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

PersistentField* RecordCursor::field(const QString& name) {
  int i = fieldIndex(name);
  return i < 0 ? nullptr : &fields_[i];
}

void RecordCursor::moveField(int from, int to) {
  if (fields_.isEmpty() || from < 0 || from >= fields_.size()) return;
  // A target past either end is clamped, e.g. moving index 0 to 9 in a five-field list puts that
  // field last, at index 4. An out-of-range from index does nothing.
  fields_.move(from, std::clamp(to, 0, int(fields_.size()) - 1));
}

void RecordCursor::setVisible(const QString& name, bool visible) {
  if (PersistentField* f = field(name)) f->visible = visible;
}

bool RecordCursor::isVisible(const QString& name) const {
  int i = fieldIndex(name);
  return i >= 0 && fields_[i].visible;
}

const xbase::FieldList& RecordCursor::fileFields() const {
  static const xbase::FieldList none;
  return table_ ? table_->fields() : none;
}

int RecordCursor::tableField(const QString& name) const {
  return table_ ? table_->fieldIndex(utf8(name)) : -1;
}

// --- The file

xbase::Status RecordCursor::openPath(const QString& path, bool exclusive, const QString& orderTag) {
  QFileInfo info(path);
  return open(info.absolutePath() + "/", info.fileName(), exclusive, orderTag);
}

xbase::Status RecordCursor::open(const QString& folder, const QString& fileName, bool exclusive,
                                 const QString& orderTag) {
  // Closing first cancels any pending edit on the previous table and, for a list built from the
  // file, clears the fields.
  close();
  QString path = folder;
  if (!path.isEmpty() && !path.endsWith('/')) path += '/';
  path += fileName;
  xbase::OpenOptions options;
  options.exclusive = exclusive;
  std::unique_ptr<xbase::Table> table;
  // The table is opened into a local pointer and moved into table_ only once the field list fits,
  // so a failed open leaves the cursor closed.
  xbase::Status s = xbase::Table::open(QDir::cleanPath(path).toStdString(), options, &table);
  if (!s) return s;

  if (fixedFields_) {
    for (PersistentField& f : fields_) {
      if (f.calculated) continue;
      int index = table->fieldIndex(utf8(f.name));
      if (index < 0) {
        // A missing stored field fails the whole open. Fields checked before it have already taken
        // this file's index and width.
        table->close();
        return xbase::Status::notFound("the file has no field " + utf8(f.name));
      }
      f.tableIndex = index;
      f.width = table->fields()[size_t(index)].length;
      if (f.displayAtWidth) f.displayWidth = f.width;
    }
  } else {
    fields_.clear();
    const xbase::FieldList& defs = table->fields();
    for (size_t i = 0; i < defs.size(); ++i) {
      PersistentField f;
      f.name = QString::fromStdString(defs[i].name);
      f.label = f.name;
      f.kind = kindOf(defs[i]);
      f.width = defs[i].length;
      f.displayWidth = f.width;
      f.tableIndex = int(i);
      fields_.append(f);
    }
  }

  table_ = std::move(table);
  path_ = QDir::cleanPath(path);
  // Settings are applied before ordering and goTop, so the first positioning already follows them.
  applySettings();
  if (!orderTag.isEmpty()) {
    int order = table_->tagArea(utf8(orderTag));
    // A tag whose area is not positive is ignored, and record order is kept instead of failing the
    // open.
    if (order > 0) {
      s = table_->setOrder(order);
      if (!s) {
        close();
        return s;
      }
    }
  }
  s = table_->goTop();
  if (!s) {
    close();
    return s;
  }
  notifyDataChanged();
  return xbase::Status::ok();
}

void RecordCursor::applySettings() {
  if (!table_) return;
  table_->setShowDeleted(settings_->showDeleted);
  table_->setExact(settings_->exact);
  table_->setSoftSeek(settings_->softSeek);
}

void RecordCursor::close() {
  if (!table_) return;
  table_->cancel();
  table_->close();
  table_.reset();
  path_.clear();
  // A fixed list outlives the table and keeps its labels, order and visibility for the next open.
  if (!fixedFields_) fields_.clear();
}

bool RecordCursor::hasRecord() const {
  // A record being appended is current although the cursor stands past the end.
  return table_ && (!table_->eof() || table_->state() != xbase::EditState::kBrowse);
}

xbase::Status RecordCursor::failIfClosed() const {
  return table_ ? xbase::Status::ok() : xbase::Status::state("no table is open");
}

// --- Position

void RecordCursor::first() {
  if (!table_) return;
  // A failed move puts its status in lastError instead of returning it; the display is told of the
  // change either way.
  setError(table_->goTop());
  notifyDataChanged();
}

void RecordCursor::last() {
  if (!table_) return;
  setError(table_->goBottom());
  notifyDataChanged();
}

void RecordCursor::next() {
  moveBy(1);
}
void RecordCursor::prior() {
  moveBy(-1);
}

void RecordCursor::moveBy(int n) {
  if (!table_) return;
  setError(table_->skip(n));
  notifyDataChanged();
}

bool RecordCursor::eof() const {
  return !table_ || table_->eof();
}
bool RecordCursor::bof() const {
  return !table_ || table_->bof();
}

uint32_t RecordCursor::recNo() const {
  return table_ ? table_->recno() : 0;
}

void RecordCursor::goTo(uint32_t recno) {
  if (!table_) return;
  setError(table_->go(recno));
  notifyDataChanged();
}

bool RecordCursor::isEmpty() {
  if (!table_) return true;
  // A cursor that is not at eof stands on a visible record. At eof the cursor counts as empty only
  // when queryRecCount gives zero.
  if (!table_->eof()) return false;
  return table_->queryRecCount() == 0;
}

uint32_t RecordCursor::recordCount() const {
  return table_ ? table_->recordCount() : 0;
}

// --- Values

QString RecordCursor::text(const QString& name) const {
  int i = fieldIndex(name);
  // Calculated fields are computed even with no current record. Their reader reads this cursor's
  // current values through text().
  if (i >= 0 && fields_[i].calculated) {
    return calculated(fields_[i], [this](const QString& f) { return text(f); }).toString();
  }
  if (!hasRecord()) return QString();
  // A name outside the persistent list is looked up in the file directly, so any file field can be
  // read by name.
  int index = i >= 0 ? fields_[i].tableIndex : tableField(name);
  if (index < 0) return QString();
  std::string out;
  const xbase::FieldDef& def = table_->fields()[size_t(index)];
  xbase::Status s =
      def.isMemo() ? table_->getMemo(index, &out) : table_->getText(index, &out, true);
  setError(s);
  return fromUtf8(out);
}

bool RecordCursor::logical(const QString& name) const {
  int i = fieldIndex(name);
  if (i >= 0 && fields_[i].calculated) {
    return calculated(fields_[i], [this](const QString& f) { return text(f); }).toBool();
  }
  if (!hasRecord()) return false;
  int index = i >= 0 ? fields_[i].tableIndex : tableField(name);
  // A field found in neither list reads as false.
  return index >= 0 && table_->getLogical(index);
}

QString RecordCursor::memo(const QString& name) const {
  if (!hasRecord()) return QString();
  int index = tableField(name);
  if (index < 0) return QString();
  std::string out;
  setError(table_->getMemo(index, &out));
  return fromUtf8(out);
}

QStringList RecordCursor::memoLines(const QString& name) const {
  QString m = memo(name);
  // CRLF is folded before a lone CR, so a CRLF line end gives one break, not two; e.g. "a\r\nb"
  // gives [a, b]. An empty memo gives no lines rather than one empty line.
  m.replace("\r\n", "\n");
  m.replace('\r', '\n');
  if (m.isEmpty()) return {};
  return m.split('\n');
}

bool RecordCursor::deleted() const {
  return hasRecord() && table_->deleted();
}

xbase::Status RecordCursor::setText(const QString& name, const QString& value) {
  if (xbase::Status s = failIfClosed(); !s) return s;
  // Writes go by file field name only and bypass the persistent list, so a calculated field with
  // no file field of that name is reported as not found.
  int index = tableField(name);
  if (index < 0) return xbase::Status::notFound("no field " + utf8(name));
  const xbase::FieldDef& def = table_->fields()[size_t(index)];
  if (def.isMemo()) return table_->setMemo(index, utf8(value));
  return table_->setText(index, utf8(value));
}

xbase::Status RecordCursor::setLogical(const QString& name, bool value) {
  if (xbase::Status s = failIfClosed(); !s) return s;
  int index = tableField(name);
  if (index < 0) return xbase::Status::notFound("no field " + utf8(name));
  return table_->setLogical(index, value);
}

xbase::Status RecordCursor::setMemo(const QString& name, const QString& value) {
  if (xbase::Status s = failIfClosed(); !s) return s;
  int index = tableField(name);
  if (index < 0) return xbase::Status::notFound("no field " + utf8(name));
  return table_->setMemo(index, utf8(value));
}

QString RecordCursor::firstUnstorable(const QString& text) const {
  if (!table_) return QString();
  return data::firstUnstorable(text, table_->codePage());
}

xbase::Status RecordCursor::readRow(uint32_t recno, QStringList* values) const {
  values->clear();
  if (xbase::Status s = failIfClosed(); !s) return s;
  std::string bytes;
  xbase::Status s = table_->readRecord(recno, &bytes);
  if (!s) return s;
  // The raw record bytes are decoded field by field here, without touching the table's current
  // position or its edit buffer.
  const auto* record = reinterpret_cast<const uint8_t*>(bytes.data());
  const xbase::FieldList& defs = table_->fields();
  auto stored = [&](int index) {
    if (index < 0) return QString();
    const xbase::FieldDef& def = defs[size_t(index)];
    if (def.isMemo()) return QString();  // grids show no memo text
    if (def.type == xbase::FieldType::kLogical)
      return QString(xbase::fieldLogical(def, record) ? "T" : "F");
    std::string out;
    xbase::fieldText(def, record, table_->codePage(), true, &out);
    return fromUtf8(out);
  };
  // Calculated fields in a grid row read stored values from this raw record, not from the current
  // one.
  FieldReader read = [&](const QString& name) { return stored(tableField(name)); };
  for (const PersistentField& f : fields_) {
    if (f.calculated) {
      QVariant v = calculated(f, read);
      values->append(f.kind == FieldKind::kLogical ? (v.toBool() ? "T" : "F") : v.toString());
    } else {
      values->append(stored(f.tableIndex));
    }
  }
  return xbase::Status::ok();
}

QVariant RecordCursor::calculated(const PersistentField& f, const FieldReader& read) const {
  // A hidden calculated field, or one with no callback, gives false or an empty string, so calc_
  // runs only for visible fields.
  if (!f.visible || !calc_)
    return f.kind == FieldKind::kLogical ? QVariant(false) : QVariant(QString());
  return calc_(f.name, read);
}

// --- Editing

xbase::EditState RecordCursor::state() const {
  return table_ ? table_->state() : xbase::EditState::kBrowse;
}

xbase::Status RecordCursor::insert() {
  return append();
}

xbase::Status RecordCursor::append() {
  if (xbase::Status s = failIfClosed(); !s) return s;
  // A refusing beforeInsert fails with kState before the table is touched.
  if (beforeInsert && !beforeInsert()) return xbase::Status::state("insert refused");
  xbase::Status s = table_->append();
  if (!s) return s;
  if (afterInsert) afterInsert();
  notifyDataChanged();
  return s;
}

xbase::Status RecordCursor::edit() {
  if (xbase::Status s = failIfClosed(); !s) return s;
  // Calling edit while an edit or append is open succeeds without doing anything, and the hooks do
  // not run again.
  if (table_->state() != xbase::EditState::kBrowse) return xbase::Status::ok();
  if (beforeEdit && !beforeEdit()) return xbase::Status::state("edit refused");
  xbase::Status s = table_->edit();
  if (!s) return s;
  if (afterEdit) afterEdit();
  return s;
}

xbase::Status RecordCursor::post() {
  if (xbase::Status s = failIfClosed(); !s) return s;
  // Posting in browse state succeeds without running any hook.
  if (table_->state() == xbase::EditState::kBrowse) return xbase::Status::ok();
  if (beforePost && !beforePost()) return xbase::Status::state("post refused");
  xbase::Status s = table_->post();
  if (!s) return s;
  if (afterPost) afterPost();
  notifyDataChanged();
  return s;
}

void RecordCursor::cancel() {
  if (!table_ || table_->state() == xbase::EditState::kBrowse) return;
  // A refused cancel leaves the edit open. cancel returns no status, so a caller can tell only
  // from state().
  if (beforeCancel && !beforeCancel()) return;
  table_->cancel();
  if (afterCancel) afterCancel();
  notifyDataChanged();
}

xbase::Status RecordCursor::deleteRecord() {
  if (xbase::Status s = failIfClosed(); !s) return s;
  // At eof there is no record to mark. The deletion mark is set, not toggled.
  if (table_->eof()) return xbase::Status::state("no current record");
  xbase::Status s = table_->markDeleted(true);
  if (s) notifyDataChanged();
  return s;
}

// --- Display updates

void RecordCursor::disableControls() {
  ++suspended_;
}

void RecordCursor::enableControls() {
  // Unbalanced enable calls are ignored, so the counter never goes below zero.
  if (suspended_ == 0) return;
  // Only the last of nested enables notifies, and it notifies even when nothing changed while
  // suspended.
  if (--suspended_ == 0) {
    changedWhileSuspended_ = false;
    if (dataChanged) dataChanged();
  }
}

void RecordCursor::notifyDataChanged() {
  if (suspended_ > 0) {
    // Any number of changes inside a suspended stretch collapse into the single notification sent
    // when the count returns to zero.
    changedWhileSuspended_ = true;
    return;
  }
  if (dataChanged) dataChanged();
}

}  // namespace data
