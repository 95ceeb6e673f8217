// The engine calls the windows make on the table open in a record cursor:
// views, orders, seeks, scopes, tags, whole-file operations. The main window
// keeps one for the open address file (Apollo1) and lends it with the cursor.
//
// Errors never show anything here; the callers turn a false or a Status into
// the program's own message.
#pragma once

#include <QString>
#include <QStringList>

#include "data/record_cursor.h"
#include "xbase/status.h"

namespace data {

struct NewField {
  QString name;
  char type = 'C';  // C, N, L, M (D also written)
  int width = 0;
  int decimals = 0;
};

class Apollo {
 public:
  explicit Apollo(RecordCursor* cursor) : cursor_(cursor) {}
  RecordCursor* cursor() const { return cursor_; }

  // --- Creating tables (sx_CreateNew / sx_CreateField / sx_CreateExec)
  void createNew(const QString& path, int fieldCount);
  void createField(const QString& name, char type, int width, int decimals = 0);
  // Writes the table with its memo file; false when the engine refused.
  bool createExec();
  const xbase::Status& lastCreateError() const { return createError_; }
  // An empty table with the open table's fields.
  bool copyStructure(const QString& path);

  // --- Views
  // Shows only records for which expr is true; empty lifts it. A bad
  // expression leaves the view as it was and returns false.
  bool query(const QString& expr);
  uint32_t queryRecCount();
  QString dbFilter() const;  // the active view expression
  bool setScope(const QString& top, const QString& bottom);

  // --- Settings (engine-wide: they reach every cursor sharing the settings)
  void setDeleted(bool hide);
  void setExact(bool on);
  bool exact() const;
  void setSoftSeek(bool on);
  void setGaugeHook(xbase::ProgressFn fn);

  // --- Orders
  int tagArea(const QString& tag) const;  // 0 when missing
  // Creates a tag in the table's own CDX (indexFile empty) and returns its
  // order number, 0 on failure.
  int indexTag(const QString& indexFile, const QString& tag, const QString& keyExpr);
  // A new structural CDX with these tags (name, key expression) built in one
  // pass over the table, in place of the one there was.
  bool createIndex(const QList<QPair<QString, QString>>& tags);
  int indexOrd() const;
  QString indexName() const;  // file of the current order's index, empty when none
  QString tagName(int order) const;
  bool setOrder(int order);  // 0 = record order
  bool setOrder(const QString& tag);
  bool closeIndexes();
  bool reindex();
  bool indexTrusted() const;
  // Custom one-order IDX files.
  int indexCustom(const QString& path, const QString& keyExpr);  // 0 on failure
  bool keyAdd();
  bool indexClose(int order, bool remove = true);

  // --- Positions
  bool seek(const QString& key);
  bool found() const;
  bool go(uint32_t recno);
  uint32_t recNo() const;
  uint32_t recCount() const;

  // --- Records
  bool deleted() const;
  bool evalLogical(const QString& expr, bool* ok = nullptr);
  // Writes a field of the current record at once (edit, set, post).
  bool replace(const QString& field, const QString& value);
  QString getMemo(const QString& field) const;
  bool empty(const QString& field) const;
  bool pack();
  bool zap();

  // Last engine error of any call above.
  const xbase::Status& lastError() const { return lastError_; }

 private:
  bool check(const xbase::Status& s) const;
  xbase::Table* table() const { return cursor_->table(); }

  RecordCursor* cursor_;
  QString createPath_;
  xbase::FieldList createFields_;
  xbase::Status createError_;
  mutable xbase::Status lastError_;
};

}  // namespace data
