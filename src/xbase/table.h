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
#include <vector>

#include "xbase/codepage.h"
#include "xbase/dbf_header.h"
#include "xbase/env.h"
#include "xbase/expr.h"
#include "xbase/field.h"
#include "xbase/memo.h"
#include "xbase/status.h"

namespace xbase {

// Percent done, 0 to 100. Return false to ask the operation to stop early
// (not every operation can; those that cannot ignore it).
using ProgressFn = std::function<bool(int percent)>;

struct OpenOptions {
  bool exclusive = true;  // advisory lock; a second exclusive open anywhere fails with kInUse
  bool readOnly = false;
  Env* env = nullptr;  // nullptr = Env::posix()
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
  uint32_t recordCount() const { return header_.recordCount; }
  bool readOnly() const { return readOnly_; }
  // True when the header's record count disagreed with the file size at open
  // (the table was not closed cleanly by some program); the smaller wins.
  bool countWasRepaired() const { return countRepaired_; }
  Env* env() const { return env_; }

  // --- Settings
  void setShowDeleted(bool show);  // false = records marked deleted are invisible
  bool showDeleted() const { return showDeleted_; }
  void setExact(bool exact) { exact_ = exact; }
  bool exact() const { return exact_; }

  // --- View
  // Restricts navigation to records for which expr is true; empty lifts it.
  // A bad expression leaves the view as it was. The cursor moves to the first
  // visible record.
  Status setQuery(std::string_view expr);
  const std::string& query() const { return queryText_; }
  // Number of records visible in the view.
  uint32_t queryRecCount();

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
  Status finishEdit();
  Status writeHeaderCount(uint32_t count);
  Status touch();
  Status openMemo();
  uint32_t memoBlockOf(const uint8_t* record, const FieldDef& f) const;
  void setMemoBlock(uint8_t* record, const FieldDef& f, uint32_t block) const;
  Status rewrite(bool keepLive, const ProgressFn& progress);
  Status reopen();

  Env* env_ = nullptr;
  std::string path_;
  std::string memoPath_;
  OpenOptions options_;
  bool readOnly_ = false;
  bool countRepaired_ = false;
  bool touched_ = false;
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

  EditState state_ = EditState::kBrowse;
  std::string editBuffer_;
  std::vector<std::pair<int, std::string>> pendingMemos_;  // field, code page bytes
};

// The memo file that belongs to a table: same folder and base name, FPT or
// DBT, in the case of the table's own extension unless one exists already.
std::string memoPathFor(Env* env, const std::string& dbfPath, MemoFormat format);

// Pending renames of a pack or zap, completed at the next open after a crash.
// Public for tests.
Status completePendingSwap(Env* env, const std::string& dbfPath);

}  // namespace xbase
