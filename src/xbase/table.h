// An open DBF table with its memo file: the record cursor every caller uses.
//
// Navigation walks the records visible in the current view: a record is
// visible when the query expression (if any) is true for it and, while
// deleted records are hidden, it carries no deletion mark. Positions are
// record numbers; past the last visible record the cursor is at end and its
// record number is recordCount() + 1.
//
// Writes keep the file openable at every moment: record bytes go to disk
// before the header's record count, memo text before the record that points
// at it, and whole-file rewrites (pack, zap) build new files that replace the
// old ones by rename, completed at the next open if a crash interrupts them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/bitmap.h"
#include "xbase/codepage.h"
#include "xbase/dbf_header.h"
#include "xbase/env.h"
#include "xbase/expr.h"
#include "xbase/field.h"
#include "xbase/index_cursor.h"
#include "xbase/memo.h"
#include "xbase/status.h"
#include "xbase/table_orders.h"

namespace xbase {

// Percent done, 0 to 100. Return false to ask the operation to stop early
// (not every operation can; those that cannot ignore it).
using ProgressFn = std::function<bool(int percent)>;

struct OpenOptions {
  bool exclusive = true;  // advisory lock; a second exclusive open anywhere fails with kInUse
  bool readOnly = false;
  Env* env = nullptr;  // nullptr = Env::posix()
  // For looking at files: a read-only table whose code page this engine does
  // not know opens anyway, its text shown as Windows-1252 bytes and its
  // character tags walked but not recomputed.
  bool unknownCodePageAsBytes = false;
};

struct CreateOptions {
  int codePage = 1252;
  uint32_t memoBlockSize = MemoFile::kDefaultBlockSize;
  Env* env = nullptr;
};

enum class EditState { kBrowse, kEdit, kAppend };

class Table : private MemoSource {
 public:
  // Writes a new empty table (and its memo file when a field is a memo).
  // Fails with kInvalidArgument on bad field definitions; an existing file is replaced.
  // The memo file takes path's own spelling; one of that name that another
  // table (named like path but for letter case) reads is refused, kInUse
  // when that table is open. A table at path that is open is kInUse.
  static Status create(const std::string& path, const FieldList& fields,
                       const CreateOptions& options = {});
  static Status open(const std::string& path, const OpenOptions& options,
                     std::unique_ptr<Table>* out);

  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Closes the files; an edit in progress is cancelled. Safe to call twice.
  Status close();

  // --- The file
  const std::string& path() const { return path_; }
  const std::string& memoPath() const { return memoPath_; }
  const DbfHeader& header() const { return header_; }
  const FieldList& fields() const { return header_.fields; }
  int fieldIndex(std::string_view name) const { return findField(header_.fields, name); }
  const CodePage& codePage() const { return *codePage_; }
  // False when the file's code page mark is one this engine cannot convert
  // (opened with unknownCodePageAsBytes).
  bool codePageKnown() const { return codePageKnown_; }
  uint32_t recordCount() const { return header_.recordCount; }
  bool readOnly() const { return readOnly_; }
  // True when the header's record count disagreed with the file size at open
  // (the table was not closed cleanly by some program); the smaller wins.
  bool countWasRepaired() const { return countRepaired_; }
  // Records found past the header's count at open (written by appends whose
  // count update a crash prevented) and taken back.
  uint32_t recoveredRecords() const { return recovered_; }
  Env* env() const { return env_; }

  // --- Settings
  void setShowDeleted(bool show);  // false = records marked deleted are invisible
  bool showDeleted() const { return showDeleted_; }
  void setExact(bool exact) {
    if (exact != exact_) countCache_ = -1;
    exact_ = exact;
  }
  bool exact() const { return exact_; }

  void setSoftSeek(bool soft) { softSeek_ = soft; }
  bool softSeek() const { return softSeek_; }

  // --- View
  // Restricts navigation to records for which expr is true; empty lifts it.
  // A bad expression leaves the view as it was. The cursor moves to the first
  // visible record. Clauses that index tags answer are worked out from the
  // tags; only the rest is evaluated, and only on the records the tags left.
  Status setQuery(std::string_view expr);
  const std::string& query() const { return queryText_; }
  // Number of records visible in the view.
  uint32_t queryRecCount();
  // True when the current view was computed from index tags.
  bool queryOptimized() const { return viewSet_ != nullptr; }

  // --- Orders (index tags)
  // Number of orders (structural CDX tags first, then IDX files).
  int orderCount() const { return orders_ ? orders_->count() : 0; }
  // Order number of a tag, 0 when there is none.
  int tagArea(std::string_view tagName) const { return orders_ ? orders_->find(tagName) : 0; }
  std::string tagName(int order) const;
  // The current order, 0 = record order.
  int order() const { return order_; }
  // Selects an order and keeps the current record (its place in the new order).
  Status setOrder(int order);
  // File name of the index holding an order (the current one by default).
  std::string indexName(int order = -1) const;
  const Order* orderInfo(int order) const;
  // Adds (or replaces) a tag in the structural CDX, creating the CDX when the
  // table has none; returns its order number in *order. Ascending, no FOR
  // condition, duplicates allowed.
  Status indexTag(const std::string& tagName, const std::string& keyExpr, int* order,
                  const ProgressFn& progress = nullptr);
  // A new structural CDX holding these tags (name, key expression; ascending,
  // no FOR condition), every one built in the same pass over the table, in
  // place of the structural index there was. Progress runs once from 0 to
  // 100. On failure the old index file is left as it was.
  Status createIndex(const std::vector<std::pair<std::string, std::string>>& tags,
                     const ProgressFn& progress = nullptr);
  // Rebuilds every structural tag from its own expression in one pass over
  // the table, into a new file that replaces the old one. Progress runs from
  // 0 to 100 once per tag, in tag order.
  Status reindex(const ProgressFn& progress = nullptr);
  // Closes every index file; the table stays in record order.
  Status closeIndexes();
  // A new empty single-order IDX with a custom key; the caller adds keys with
  // keyAdd. It becomes the current order; *order receives its number.
  Status createCustomIdx(const std::string& path, const std::string& keyExpr, int* order);
  // Adds the current record's key to the current (custom IDX) order.
  Status keyAdd();
  // Closes one IDX order (and deletes its file when remove is set).
  Status closeIdx(int order, bool remove = false);
  // False when the index may not match the table: the table was not closed
  // cleanly since it was last changed. A rebuild (reindex) makes it trusted.
  bool indexTrusted() const { return indexTrusted_; }
  // Whether the table's header flags a structural index that is not there.
  bool structuralIndexMissing() const { return structuralMissing_; }

  // Seeks text on the current order: with exact on the whole key must match
  // (trailing blanks aside), with exact off the key must start with it. On a
  // miss the cursor is at end, or with soft seek on the next greater key.
  Status seek(std::string_view key);
  bool found() const { return found_; }
  // Limits the current order to keys from top to bottom (compared over their
  // own length); empty strings clear the bounds.
  Status setScope(std::string_view top, std::string_view bottom);

  // --- Positions within the current order and view (for grids)
  uint32_t positionCount();
  // Record number at 0-based position pos, 0 when out of range.
  uint32_t recnoAtPosition(uint32_t pos);
  // 0-based position of a record, -1 when it is not visible.
  int64_t positionOf(uint32_t recno);

  // Full consistency check of the structural index and open IDX orders:
  // every tag complete and ordered, its keys equal to its expression over the
  // records, no key for a record that is gone. Problems are listed in *report
  // (one line each); kCorrupt when there are any. Tags that can be walked but
  // not recomputed here (another collation) are named in *notes instead.
  Status checkIndexes(std::vector<std::string>* report, std::vector<std::string>* notes = nullptr);

  // --- Position
  uint32_t recno() const { return recno_; }
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  Status goTop();
  Status goBottom();
  // Moves by n visible records (negative = backwards); stops at either end.
  Status skip(int64_t n = 1);
  // Goes to a record by number whether or not it is visible; a number outside
  // 1..recordCount() leaves the cursor at end.
  Status go(uint32_t recno);
  // True when the current record is visible in the view.
  bool isVisible();

  // --- The current record (the edit buffer while editing)
  bool deleted() const;
  // Field values; text is UTF-8. getText gives the stored characters with
  // their trailing blanks unless trim is set; numbers as stored (trimmed);
  // logicals "T"/"F" ("" when blank); dates "YYYYMMDD"; memos their text.
  Status getText(int field, std::string* out, bool trim = false);
  bool getLogical(int field) const;
  double getNumber(int field) const;
  Status getMemo(int field, std::string* out);
  // Stored bytes of the current record (deletion flag first).
  std::string_view recordBytes() const;
  // Reads a record by number without moving the cursor.
  Status readRecord(uint32_t recno, std::string* bytes);

  // --- Editing
  EditState state() const { return state_; }
  Status edit();    // starts editing the current record
  Status append();  // starts a new blank record at the end
  // Set a field of the record being edited. Text longer than the field is
  // cut at its width; a character the code page cannot hold is kEncoding.
  Status setText(int field, std::string_view utf8);
  Status setLogical(int field, bool value);
  Status setNumber(int field, double value);
  Status setMemo(int field, std::string_view utf8);
  Status setEmpty(int field);
  Status post();
  void cancel();
  // Appends posted from here until endBlockAppend are written in blocks of
  // about a megabyte, the header's count after each block, instead of one
  // write per record: a bulk import is one operation for the user, and a
  // write per record costs more than the records themselves. A crash loses
  // at most the block not yet written, and never leaves a count ahead of
  // the records. Reading or changing the table writes the pending block
  // first, so nothing else sees a difference.
  Status beginBlockAppend();
  // Writes the pending block and the count; appends write at once again.
  Status endBlockAppend();
  bool blockAppending() const { return blockAppend_; }
  // Appended records waiting in the block (not yet in the file).
  uint32_t pendingBlockRecords() const { return blockRecords_; }
  // Set or clear the deletion mark of the current record (written at once).
  Status markDeleted(bool deleted = true);
  Status recall() { return markDeleted(false); }

  // --- Whole-file operations
  // Drops records marked deleted and compacts the memo file. Writes new files
  // and renames them over the old ones.
  Status pack(const ProgressFn& progress = nullptr);
  // Drops every record.
  Status zap();
  // An empty table with this table's fields.
  Status copyStructure(const std::string& path) const;
  // Forces written data to disk.
  Status flush();

  // Compiles an expression against this table's fields.
  Status compile(std::string_view text, std::unique_ptr<Expression>* out) const;
  // Evaluates a logical expression on the current record.
  Status evalLogical(std::string_view text, bool* result);
  EvalContext context() { return {currentData(), recno_, exact_, this}; }

 private:
  Table() = default;
  Status readMemo(int fieldIndex, const uint8_t* record, std::string* out) override;

  const uint8_t* currentData() const;
  Status load(uint32_t recno);
  Status loadIntoBuffer(uint32_t recno, std::string* buffer);
  // Whether record recno (1-based) is visible; reads it through the scan window.
  bool visibleAt(uint32_t recno);
  const uint8_t* recordPtr(uint32_t recno);
  Status refreshMap();
  Status afterWrite(const std::string* before);
  Status writeHeaderCount(uint32_t count);
  // Writes the records appended but not yet written, then the count.
  Status writePendingBlock();
  Status touch();
  Status openMemo();
  uint32_t memoBlockOf(const uint8_t* record, const FieldDef& f) const;
  void setMemoBlock(uint8_t* record, const FieldDef& f, uint32_t block) const;
  Status rewrite(bool keepLive, const ProgressFn& progress);
  // Opens the DBF (or takes locked, the already locked file now under the
  // table's name) and reads it afresh.
  Status reopen(std::unique_ptr<File> locked = nullptr);
  // Opens the DBF under the advisory lock the options ask for, finishing or
  // dropping a pack's swap left pending only while it has the file alone.
  Status openLocked();
  Status openOrders();
  std::string cdxPath() const;
  std::string dirtyMarker() const { return path_ + ".dirty"; }
  Status markDirty();
  Status setStructuralFlag(bool on);
  Status buildTags(const std::vector<int>& orders, std::vector<std::unique_ptr<TagBuilder>>* out,
                   const ProgressFn& progress, const std::string& tempPrefix);

  // Walking the current order without regard to the view: *recno = 0 when
  // there is no further entry.
  Status entryFirst(uint32_t* recno);
  Status entryLast(uint32_t* recno);
  Status entryNext(uint32_t* recno);
  Status entryPrev(uint32_t* recno);
  Status syncCursor();
  Status viewEndByKeys(bool last, uint32_t* recno, bool* found);
  bool inScope(std::string_view key) const;
  void setAtEnd();
  Status planView();
  uint32_t countVisible();
  void viewChanged(uint32_t recno);

  Env* env_ = nullptr;
  std::string path_;
  std::string memoPath_;
  OpenOptions options_;
  bool readOnly_ = false;
  bool countRepaired_ = false;
  bool codePageKnown_ = true;
  bool touched_ = false;
  bool headerDirty_ = false;  // the record count on disk lags behind
  uint32_t recovered_ = 0;
  std::string appendBuffer_;
  static constexpr size_t kAppendBlockBytes = size_t{1} << 20;
  bool blockAppend_ = false;
  std::string block_;          // appended records not yet written
  uint32_t blockRecords_ = 0;  // how many records block_ holds
  DbfHeader header_;
  const CodePage* codePage_ = nullptr;
  std::unique_ptr<File> file_;
  std::unique_ptr<MemoFile> memo_;

  const uint8_t* map_ = nullptr;
  uint64_t mapLength_ = 0;
  std::string scratch_;  // one record when the file is not mapped

  bool showDeleted_ = true;
  bool exact_ = false;
  std::string queryText_;
  std::unique_ptr<Expression> query_;

  uint32_t recno_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  std::string current_;  // bytes of the current record (empty at end)

  std::unique_ptr<OrderSet> orders_;
  int order_ = 0;
  std::unique_ptr<IndexCursor> cursor_;
  uint32_t walk_ = 0;  // record-order walking position
  std::string scopeTop_, scopeBottom_;
  bool found_ = false;
  bool softSeek_ = false;
  bool indexTrusted_ = true;
  bool structuralMissing_ = false;
  bool dirtyMarked_ = false;

  // The view worked out from index tags: a superset of the visible records,
  // or exactly them when viewExact_.
  std::unique_ptr<Bitmap> viewSet_;
  bool viewExact_ = false;
  std::vector<uint32_t> positions_;  // visible records in order, built on demand
  bool positionsValid_ = false;
  // queryRecCount's answer until the view or a record changes: windows ask
  // for it after every step, and a view no tag answers costs a full scan.
  int64_t countCache_ = -1;
  std::vector<uint32_t> positionIndex_;  // recno -> position + 1

  EditState state_ = EditState::kBrowse;
  std::string editBuffer_;
  std::vector<std::pair<int, std::string>> pendingMemos_;  // field, code page bytes
};

// The memo file that belongs to a table: same folder and base name, FPT or
// DBT, in the case of the table's own extension unless one exists already.
std::string memoPathFor(Env* env, const std::string& dbfPath, MemoFormat format);

// The files of a table at dbfPath that exist now, each name looked up
// without regard to case: every spelling of the DBF's own name, and of the
// same base name with FPT and with CDX.
std::vector<std::string> tableFilesPresent(Env* env, const std::string& dbfPath);
// kInUse when a table of dbfPath's name, in any letter case, is open in some
// cursor of this process or another (every open holds the DBF's advisory
// lock).
Status refuseIfInUse(Env* env, const std::string& dbfPath);

// Pending renames of a pack or zap, completed at the next open after a crash;
// new files without a complete list of renames are dropped. With requireAll a
// list whose new files are not all there is dropped instead of followed, and
// the call fails: the process that wrote it finds its files gone.
// Public for tests.
Status completePendingSwap(Env* env, const std::string& dbfPath, bool requireAll = false);
// Whether a pack or zap left new files or a list of renames beside the table.
bool swapPending(Env* env, const std::string& dbfPath);

}  // namespace xbase
