// Appending the records of another DBF table to the address file:
// openImportSource (any DBF the engine reads), DbfPairing (which source field
// feeds which address field, paired by name and type or by hand),
// ImportDestination (the index dropped before and rebuilt after, and the
// closing messages every import shares) and the record loops DbfImport and
// OlderImport (the program's own 1.x and 2.x address files).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/ui.h"
#include "xbase/table.h"

namespace utilities {

// Opens a source read-only, sharing it with other readers. A table whose code
// page mark this engine does not know is read once more as Windows-1252
// bytes, so that a file from an unknown program still imports.
xbase::Status openImportSource(const QString& path, std::unique_ptr<xbase::Table>* out);

// An address field a source field may feed.
struct ImportTarget {
  enum class Kind { kText, kDate, kMemo };
  QString name;   // stored field name
  QString label;  // display label, as the pairing grid names it
  Kind kind = Kind::kText;
};

// The visible text fields of the address file, its date and its memo, in the
// cursor's field order.
QList<ImportTarget> importTargets(const data::RecordCursor& destination);

// Which source field feeds which target. Each source field carries a mark:
// the number of the target it feeds, or kUnpaired. The pairing grid works on
// rows: per target the source field's name, or empty.
class DbfPairing {
 public:
  static constexpr int kUnpaired = 1000;

  DbfPairing() = default;
  DbfPairing(const xbase::FieldList& source, const QList<ImportTarget>& targets);

  const QList<ImportTarget>& targets() const { return targets_; }
  const xbase::FieldList& source() const { return source_; }
  bool pairsExist() const { return pairsExist_; }
  int mark(int sourceField) const { return marks_.value(sourceField, kUnpaired); }

  // The rows the grid opens with: the present pairs once the user accepted
  // some, else the automatic pairing (same name or display label, and a type
  // that fits).
  QStringList startRows() const;
  // Source fields a target's row may take: memo fields for the memo, date
  // fields for the date, every field but memos otherwise.
  QStringList candidates(int target) const;
  // Ok in the grid: marks from the rows; returns the number of pairs.
  int accept(const QStringList& rows);

 private:
  QStringList autoRows() const;
  int sourceIndex(const QString& name) const;

  xbase::FieldList source_;
  QList<ImportTarget> targets_;
  QList<int> marks_;
  bool pairsExist_ = false;
};

// What the grid's buttons do to the rows: a name chosen for a row leaves
// every other row.
void chooseInRows(QStringList* rows, int row, const QString& sourceName);

// How an import loop ended.
struct ImportOutcome {
  int imported = 0;
  bool cancelled = false;
  bool failed = false;
  // The source record whose text the address file's code page cannot hold
  // (0 when the failure was another): the user is told which one.
  uint32_t unstorableRecord = 0;
  int cut = 0;       // values longer than their field
  int badDates = 0;  // values paired with the date that are no date
};

// Told the percent done after each record; false asks the loop to stop.
using ImportStep = std::function<bool(int percent)>;

// The address file an import appends to: its index goes before the first
// record (so that appends do not update 26 tags one key at a time) and is
// built again once, whatever ended the loop.
class ImportDestination {
 public:
  ImportDestination(data::RecordCursor& cursor, data::Apollo& engine, platform::Ui& ui)
      : cursor_(cursor), engine_(engine), ui_(ui) {}
  data::RecordCursor& cursor() { return cursor_; }

  // Closes and deletes the index file and suspends display updates.
  void begin();
  // The count report (with the values cut or left out), then the rebuild
  // with its progress; display updates resume.
  void finish(const ImportOutcome& outcome, const xbase::ProgressFn& rebuildProgress);

 private:
  data::RecordCursor& cursor_;
  data::Apollo& engine_;
  platform::Ui& ui_;
};

// The DBF import's loop: one address record per source record, the paired
// fields copied; the memo as it is, a date into the address file's stored
// date form (one that is no date stays empty), a text cut to its field.
ImportOutcome importDbf(xbase::Table& source, const DbfPairing& pairing,
                        data::RecordCursor& destination, const ImportStep& step);

// The program's two older address file versions.
enum class OlderVersion { k1x, k2x };

// Why a file is not an address file of that version, or empty when it is.
QString olderVersionMismatch(const xbase::Table& source, OlderVersion version, const QString& path);
// The older version's fields by name; a 2.x record flagged deleted keeps its
// deletion mark.
ImportOutcome importOlder(xbase::Table& source, OlderVersion version,
                          data::RecordCursor& destination, const ImportStep& step);

}  // namespace utilities
