// The record cursor over one open table: what the main window keeps for the
// open address file and lends to every dialog, and what each dialog opens its
// system table in.
//
// The cursor offers persistent fields: a fixed list in a fixed order (for an
// address file the list of AddressFields, with display labels, visibility and
// grid widths) or, when none is set, one per field of the file. Calculated
// fields are computed from the current record. Text values are read without
// their trailing blanks.
//
// Rows for a grid are read by record number without moving the cursor, and
// nothing holds more than the current record in memory.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "xbase/status.h"
#include "xbase/table.h"

namespace data {

enum class FieldKind { kText, kLogical, kMemo, kNumber };

struct PersistentField {
  QString name;   // stored field name, or the calculated field's name
  QString label;  // display label
  FieldKind kind = FieldKind::kText;
  bool calculated = false;
  int width = 0;         // characters; stored fields take the file's width on open
  int displayWidth = 0;  // grid width in characters
  // Shown at its width: the grid width follows the field's width in each
  // file opened rather than a width of its own.
  bool displayAtWidth = false;
  bool visible = true;
  int tableIndex = -1;  // index of the stored field in the open file, -1 if calculated
};

// Engine settings shared by every cursor the program opens (ApolloEnv1's role).
struct EngineSettings {
  bool showDeleted = false;  // false: records marked deleted are invisible
  bool exact = false;
  bool softSeek = false;
  xbase::ProgressFn gauge;  // progress of packs and index builds
};

// Reads a stored field's text (trailing blanks removed) of the record being
// computed: the current one, or a row read for a grid.
using FieldReader = std::function<QString(const QString& field)>;
// Computes a calculated field from the stored fields; set by the owner of the
// field list. A calculated field is computed only while it is visible.
using CalcFieldFn = std::function<QVariant(const QString& name, const FieldReader& read)>;

class RecordCursor {
 public:
  explicit RecordCursor(EngineSettings* settings = nullptr);
  ~RecordCursor();
  RecordCursor(const RecordCursor&) = delete;
  RecordCursor& operator=(const RecordCursor&) = delete;

  // --- Fields
  // The fixed field list; empty means one persistent field per file field.
  void setPersistentFields(const QList<PersistentField>& fields, CalcFieldFn calc = nullptr);
  const QList<PersistentField>& fields() const { return fields_; }
  int fieldIndex(const QString& name) const;  // -1 when none (case ignored)
  PersistentField* field(const QString& name);
  // Moves the field at index from to index to (both clamped to the list);
  // grids let the user rearrange columns, and every field list follows.
  void moveField(int from, int to);
  void setVisible(const QString& name, bool visible);
  bool isVisible(const QString& name) const;
  // The file's own field list (open table only).
  const xbase::FieldList& fileFields() const;

  // --- The file
  // Opens folder/fileName; exclusive takes the advisory lock; orderTag empty
  // = record order. Every non-calculated persistent field must exist in the
  // file (kNotFound otherwise); it takes the file's width.
  xbase::Status open(const QString& folder, const QString& fileName, bool exclusive = true,
                     const QString& orderTag = QString());
  xbase::Status openPath(const QString& path, bool exclusive = true,
                         const QString& orderTag = QString());
  void close();
  bool isOpen() const { return table_ != nullptr; }
  QString path() const { return path_; }
  xbase::Table* table() const { return table_.get(); }
  EngineSettings& settings() { return *settings_; }

  // --- Position
  void first();
  void last();
  void next();
  void prior();
  void moveBy(int n);
  bool eof() const;
  bool bof() const;
  // Current record number; record count + 1 when there is none.
  uint32_t recNo() const;
  // Bookmarks are record numbers; go to one whether or not it is visible.
  void goTo(uint32_t recno);
  bool isEmpty();  // no visible record
  uint32_t recordCount() const;

  // --- Values of the current record (of the edit buffer while editing)
  QString text(const QString& name) const;  // trailing blanks removed
  bool logical(const QString& name) const;
  QString memo(const QString& name) const;
  QStringList memoLines(const QString& name) const;
  bool deleted() const;
  // A current record to read: one the cursor stands on, or the one being added.
  bool hasRecord() const;
  xbase::Status setText(const QString& name, const QString& value);
  xbase::Status setLogical(const QString& name, bool value);
  xbase::Status setMemo(const QString& name, const QString& value);

  // The first character of text the open file's code page cannot hold;
  // empty when it can hold them all (or no file is open).
  QString firstUnstorable(const QString& text) const;

  // A whole row by record number without moving the cursor: the text of every
  // persistent field (calculated ones included), logicals as "T"/"F".
  xbase::Status readRow(uint32_t recno, QStringList* values) const;

  // --- Editing
  xbase::EditState state() const;
  xbase::Status insert();  // new record (appended: a DBF has no insert)
  xbase::Status append();
  xbase::Status edit();
  xbase::Status post();
  void cancel();
  // Sets the DBF deletion mark of the current record.
  xbase::Status deleteRecord();

  // --- Display updates
  // While suspended no data-change notification is sent; resuming sends one.
  void disableControls();
  void enableControls();
  bool controlsDisabled() const { return suspended_ > 0; }

  // --- Events (one handler each; a before-handler returning false stops the
  // operation, which then fails with kState)
  std::function<bool()> beforeInsert, beforeEdit, beforePost, beforeCancel;
  std::function<void()> afterInsert, afterEdit, afterPost, afterCancel;
  std::function<void()> dataChanged;  // the record or the view changed

  // The owner calls this after changing the view or order through the engine.
  void notifyDataChanged();

  // Last error of a value read (text() and friends cannot return a Status).
  const xbase::Status& lastError() const { return lastError_; }

 private:
  QVariant calculated(const PersistentField& f, const FieldReader& read) const;
  int tableField(const QString& name) const;
  xbase::Status failIfClosed() const;
  void setError(const xbase::Status& s) const { lastError_ = s; }
  void applySettings();

  EngineSettings ownSettings_;
  EngineSettings* settings_;
  std::unique_ptr<xbase::Table> table_;
  QString path_;
  QList<PersistentField> fields_;
  bool fixedFields_ = false;
  CalcFieldFn calc_;
  int suspended_ = 0;
  bool changedWhileSuspended_ = false;
  mutable xbase::Status lastError_;
};

}  // namespace data
