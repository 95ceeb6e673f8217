// Memo files: FoxPro FPT (read and write, any block size) and dBASE III / IV
// DBT (read only, for imports). The table stores a block number per memo
// field; 0 means "no memo".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xbase/env.h"
#include "xbase/status.h"

namespace xbase {

enum class MemoKind { kFpt, kDbt3, kDbt4 };

class MemoFile {
 public:
  static constexpr uint32_t kDefaultBlockSize = 64;
  static constexpr uint32_t kTypeText = 1;
  // The longest memo read or written. A longer stored length is damage, and
  // checking it first keeps a bad length from turning into a huge allocation.
  static constexpr uint32_t kMaxLength = 256u << 20;

  // Creates a new empty FPT (512-byte header, first memo block after it),
  // replacing any file at path, and syncs it. blockSize is 1..65535.
  static Status create(Env* env, const std::string& path, uint32_t blockSize,
                       std::unique_ptr<MemoFile>* out);
  // DBT kinds always open read-only; append on them is kReadOnly.
  static Status open(Env* env, const std::string& path, MemoKind kind, bool readOnly,
                     std::unique_ptr<MemoFile>* out);

  ~MemoFile();

  // Reads the memo that starts at block. A block number past the end of the
  // file or a stored length that runs past it is kCorrupt, never a crash.
  // type (may be null) receives the FPT block type (1 text, 2 object, 0 picture);
  // kTypeText for block 0 and for DBT files. out's capacity is reused.
  Status read(uint32_t block, std::string* out, uint32_t* type = nullptr);

  // Stores data as a new memo at the end of the file and returns its first
  // block. Memos are never rewritten in place (a crash mid-write must not
  // damage the text a record points at); the old blocks come back at a pack.
  // The data blocks are written before the header's next-free pointer moves,
  // so a failure or a crash part-way leaves every memo written earlier
  // readable. An empty string stores nothing and returns block 0.
  // append does not sync: sync() before the record pointing here goes to disk.
  Status append(std::string_view data, uint32_t type, uint32_t* block);

  // For bulk copies (pack appends every live memo to a new file): while
  // deferred, append leaves the header's next-free pointer alone, and
  // flushHeader, sync or the destructor writes it once. Even unflushed, the
  // file stays valid: open never places new memos below the end of the file.
  void setDeferHeader(bool defer);
  Status flushHeader();

  // Writes a pending header pointer, then syncs the file to disk.
  Status sync();

  MemoKind kind() const;
  uint32_t blockSize() const;
  uint32_t nextFreeBlock() const;
  const std::string& path() const;

  struct Impl;
  explicit MemoFile(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace xbase
