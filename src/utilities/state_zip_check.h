// Checking the states and ZIP codes of the address file against the table of
// states and provinces: StateZipRanges (the table's rows by state) and
// StateZipCheck (the walk that gathers the questionable records into a
// temporary index in name order). TStateZipCheck is its window.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "platform/ui.h"

namespace utilities {

// The ZIP ranges of each state, as the states and provinces table gives
// them. A state may have several rows, one for each run of its codes.
class StateZipRanges {
 public:
  // Reads every row of the open table (NAME, STATE, LOW_ZIP, HIGH_ZIP).
  // The table's tag holds the states in capitals, so a state is known by
  // its abbreviation in capitals.
  void load(data::RecordCursor& csz);

  // True when state (as typed, without trailing blanks) is a state of the
  // table, matched exactly, and one of its rows holds zip. Codes compare as
  // text, character by character, bounds included: a ZIP+4 whose first
  // five digits are a row's high bound lies above it.
  bool holds(const QString& state, const QString& zip) const;

  int rowCount() const { return rows_; }

 private:
  struct Range {
    QString low, high;
  };
  QHash<QString, QVector<Range>> ranges_;
  int rows_ = 0;
};

inline constexpr char kStateZipIndexName[] = "_chksz.idx";

class StateZipCheck {
 public:
  // Told the percent done and the count found so far, after the first
  // record and then at most every 20 ms; returns false to stop there. While
  // the finds go into the index it is told 100 and its answer is not asked.
  using Progress = std::function<bool(int percent, int found)>;

  struct Outcome {
    int found = 0;
    bool cancelled = false;
    bool failed = false;  // the table or the index could not be used; the user was told
  };

  // engine: the address file's engine calls, over the cursor whose view is
  // checked. tables: where the states and provinces table is opened.
  StateZipCheck(data::Apollo& engine, data::SystemTables& tables, platform::Ui& ui)
      : engine_(engine), tables_(tables), ui_(ui) {}
  ~StateZipCheck() { removeIndex(); }
  StateZipCheck(const StateZipCheck&) = delete;
  StateZipCheck& operator=(const StateZipCheck&) = delete;

  // Checks every record of the view not marked deleted. includeBlank: a
  // record with a blank state or ZIP is checked too (else passed over).
  // The questionable records go into _chksz.idx beside the address file,
  // ordered by last and first name in capitals; afterwards that index is
  // the cursor's order, at its first record. A cancelled check keeps what
  // it found until then. On failure no index is left behind.
  Outcome run(bool includeBlank, const Progress& progress = nullptr);

  // The order of the temporary index, 0 when there is none.
  int indexOrder() const { return order_; }
  QString indexPath() const;

  // Closes the temporary index and deletes its file; the cursor is in
  // record order afterwards. Nothing happens when there is none.
  void removeIndex();

 private:
  data::Apollo& engine_;
  data::SystemTables& tables_;
  platform::Ui& ui_;
  int order_ = 0;
  QString path_;
};

}  // namespace utilities
