#include "xbase/table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "xbase/field_value.h"

namespace xbase {

namespace {

bool hasLowerExtension(const std::string& path) {
  auto dot = path.find_last_of('.');
  return dot != std::string::npos && dot + 1 < path.size() &&
         std::islower(static_cast<unsigned char>(path[dot + 1]));
}

// The memo name a new table at dbfPath is given: its own spelling, in the
// case of the table's extension, whatever other spellings stand beside it.
std::string newMemoPath(const std::string& dbfPath, MemoFormat format) {
  std::string ext = format == MemoFormat::kFpt ? "FPT" : "DBT";
  if (hasLowerExtension(dbfPath))
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return withExtension(dbfPath, ext);
}

// Whether another open (of this process or another) holds the file's lock.
bool heldOpen(Env* env, const std::string& path) {
  std::unique_ptr<File> f;
  if (!env->open(path, OpenMode::kReadOnly, &f)) return false;
  return f->lock(true).code() == Code::kInUse;
}

}  // namespace

std::string memoPathFor(Env* env, const std::string& dbfPath, MemoFormat format) {
  return env->resolveCase(newMemoPath(dbfPath, format));
}

std::vector<std::string> tableFilesPresent(Env* env, const std::string& dbfPath) {
  std::vector<std::string> found = env->allCases(dbfPath);
  for (const char* ext : {"FPT", "CDX"}) {
    for (std::string& p : env->allCases(withExtension(dbfPath, ext))) {
      // A table named "x.fpt" has no memo file apart from itself.
      if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(std::move(p));
    }
  }
  return found;
}

Status refuseIfInUse(Env* env, const std::string& dbfPath) {
  for (const std::string& dbf : env->allCases(dbfPath)) {
    if (heldOpen(env, dbf)) return Status::inUse("file " + dbf + " is in use");
  }
  return Status::ok();
}

namespace {

// Replacing a table that some cursor (of this process or another) has open
// would pull its records away under it: a copy or export aimed at the open
// file would empty the very file it reads. Every open holds an advisory lock,
// so a file that takes no exclusive lock now is in use.
Status refuseIfOpen(Env* env, const std::string& path) {
  if (!env->exists(path)) return Status::ok();
  if (heldOpen(env, path)) return Status::inUse(path + " is open; it cannot be replaced");
  return Status::ok();
}

// The memo file a new table at path writes is replaced only when it is that
// table's own: the memo of the table at path being replaced, or a file no
// other table reads. A table whose name differs from path only in case finds
// that same memo when its own spelling is missing, and must keep it.
Status refuseOthersMemo(Env* env, const std::string& path, const std::string& memo) {
  if (!env->exists(memo)) return Status::ok();
  for (const std::string& other : env->allCases(path)) {
    if (baseName(other) == baseName(path)) continue;
    if (env->resolveCase(newMemoPath(other, MemoFormat::kFpt)) != memo) continue;
    if (heldOpen(env, other)) return Status::inUse(memo + " is open; it cannot be replaced");
    return Status::invalid(memo + " is the memo file of " + other + "; it is not replaced");
  }
  return Status::ok();
}

}  // namespace

Status Table::create(const std::string& path, const FieldList& fields,
                     const CreateOptions& options) {
  Env* env = options.env ? options.env : Env::posix();
  const CodePage* cp = CodePage::byId(options.codePage);
  uint8_t mark = CodePage::markFor(options.codePage);
  if (!cp || !mark) return Status::invalid("unknown code page " + std::to_string(options.codePage));
  if (env->isDirectory(path)) return Status::invalid(path + " is a folder, not a file");
  DbfHeader h;
  Status s = DbfHeader::forNewTable(fields, mark, &h);
  if (!s) return s;
  s = refuseIfOpen(env, path);
  if (!s) return s;

  if (h.hasMemoFields()) {
    // Never the memo file a lookup without regard to case would find: that
    // can be another table's, which this one would empty.
    const std::string memoPath = newMemoPath(path, MemoFormat::kFpt);
    s = refuseOthersMemo(env, path, memoPath);
    if (!s) return s;
    std::unique_ptr<MemoFile> memo;
    s = MemoFile::create(env, memoPath, options.memoBlockSize, &memo);
    if (!s) return s;
  }
  std::unique_ptr<File> f;
  s = env->open(path, OpenMode::kCreate, &f);
  if (!s) return s;
  std::string bytes = h.serialize();
  bytes.push_back(static_cast<char>(dbf::kEndOfFile));
  s = f->write(0, bytes.data(), bytes.size());
  if (s) s = f->sync();
  if (!s) {
    f.reset();
    (void)env->remove(path);
  }
  return s;
}

Status Table::open(const std::string& requested, const OpenOptions& options,
                   std::unique_ptr<Table>* out) {
  std::unique_ptr<Table> t(new Table);
  t->env_ = options.env ? options.env : Env::posix();
  t->options_ = options;
  t->readOnly_ = options.readOnly;
  t->path_ = t->env_->resolveCase(requested);
  if (t->env_->isDirectory(t->path_)) return Status::invalid(t->path_ + " is a folder, not a file");
  if (!t->env_->exists(t->path_)) return Status::notFound("file " + t->path_ + " not found");
  Status s = t->reopen();
  if (!s) return s;
  *out = std::move(t);
  return Status::ok();
}

Status Table::openLocked() {
  const OpenMode mode = readOnly_ ? OpenMode::kReadOnly : OpenMode::kReadWrite;
  // Each round that finishes a swap replaces the DBF, so the next round opens
  // the file now under the name; the second round finds nothing pending.
  for (int round = 0;; ++round) {
    std::unique_ptr<File> f;
    Status s = env_->open(path_, mode, &f);
    if (!s) return s;
    // The new files of a pack belong to the process that holds the table
    // while it packs: they are finished or dropped only by whoever holds the
    // table alone, never from outside while that process works.
    if (!readOnly_ && round < 3 && swapPending(env_, path_) && f->lock(true)) {
      s = completePendingSwap(env_, path_);
      if (!s) return s;
      continue;
    }
    s = f->lock(options_.exclusive);
    if (!s) return s;
    file_ = std::move(f);
    return Status::ok();
  }
}

Status Table::reopen(std::unique_ptr<File> locked) {
  file_.reset();
  memo_.reset();
  map_ = nullptr;
  mapLength_ = 0;
  Status s;
  if (locked) {
    file_ = std::move(locked);
  } else {
    s = openLocked();
    if (!s) return s;
  }
  uint64_t size = 0;
  s = file_->size(&size);
  if (!s) return s;
  uint8_t fixed[32] = {};
  size_t got = 0;
  s = file_->read(0, fixed, sizeof fixed, &got);
  if (!s) return s;
  size_t headerLength = got >= 10 ? static_cast<size_t>(fixed[8] | (fixed[9] << 8)) : 32;
  std::string head(std::max<size_t>(headerLength, 32), '\0');
  s = file_->read(0, head.data(), head.size(), &got);
  if (!s) return s;
  DbfHeader h;
  s = DbfHeader::parse(reinterpret_cast<const uint8_t*>(head.data()), got, size, &h);
  if (!s) {
    file_.reset();
    return Status::corrupt(baseName(path_) + ": " + s.message());
  }
  codePage_ = CodePage::fromMark(h.codePageMark);
  codePageKnown_ = codePage_ != nullptr;
  if (!codePage_ && readOnly_ && options_.unknownCodePageAsBytes)
    codePage_ = &CodePage::windows1252();
  if (!codePage_) {
    file_.reset();
    return Status::notSupported(baseName(path_) + ": code page mark " +
                                std::to_string(h.codePageMark) + " is not supported");
  }
  uint64_t onDisk = (size - h.headerLength) / h.recordLength;
  countRepaired_ = false;
  if (h.recordCount > onDisk) {
    // A count ahead of the data means the last writes never reached the disk:
    // trust only the records that are there.
    h.recordCount = static_cast<uint32_t>(onDisk);
    countRepaired_ = true;
  }
  const bool fixCount = countRepaired_ && !readOnly_;
  recovered_ = 0;
  headerDirty_ = false;
  if (h.recordCount < onDisk && onDisk <= 0xFFFFFFFEu) {
    // Appends write the record at once and the count later, so after a crash
    // the file can hold records the count does not: take them back, as far
    // as they look like records.
    uint32_t n = h.recordCount;
    while (n < onDisk) {
      uint8_t flag = 0;
      size_t got = 0;
      uint64_t off = h.headerLength + uint64_t{n} * h.recordLength;
      if (!file_->read(off, &flag, 1, &got) || got != 1 ||
          (flag != dbf::kRecordLive && flag != dbf::kRecordDeleted))
        break;
      ++n;
    }
    recovered_ = n - h.recordCount;
    h.recordCount = n;
    headerDirty_ = recovered_ > 0 && !readOnly_;
  }
  if (fixCount) headerDirty_ = true;  // the corrected count goes to disk at the next flush
  header_ = std::move(h);
  s = openMemo();
  if (!s) {
    file_.reset();
    return s;
  }
  if (memo_ && !readOnly_) memo_->setDeferHeader(true);
  s = refreshMap();
  if (!s) return s;
  // A marker left from a session that never closed means the index may
  // have missed changes.
  dirtyMarked_ = false;
  indexTrusted_ = !env_->exists(dirtyMarker()) && !countRepaired_ && recovered_ == 0;
  s = openOrders();
  if (!s) return s;
  state_ = EditState::kBrowse;
  s = planView();
  if (!s) return s;
  return goTop();
}

Status Table::openMemo() {
  MemoFormat format = header_.memoFormat();
  memoPath_.clear();
  if (format == MemoFormat::kNone) return Status::ok();
  memoPath_ = memoPathFor(env_, path_, format);
  if (!env_->exists(memoPath_)) return Status::notFound("memo file " + memoPath_ + " not found");
  MemoKind kind = format == MemoFormat::kFpt    ? MemoKind::kFpt
                  : format == MemoFormat::kDbt3 ? MemoKind::kDbt3
                                                : MemoKind::kDbt4;
  bool ro = readOnly_ || kind != MemoKind::kFpt;
  return MemoFile::open(env_, memoPath_, kind, ro, &memo_);
}

Table::~Table() {
  (void)close();
}

Status Table::close() {
  if (!file_) return Status::ok();
  cancel();
  Status s = flush();
  if (orders_) {
    Status o = orders_->closeAll();
    if (s) s = o;
  }
  cursor_.reset();
  // A clean close of a consistent index lifts the marker.
  if (s && !readOnly_ && indexTrusted_ && (dirtyMarked_ || env_->exists(dirtyMarker())))
    s = env_->remove(dirtyMarker());
  dirtyMarked_ = false;
  memo_.reset();
  file_.reset();
  map_ = nullptr;
  mapLength_ = 0;
  current_.clear();
  eof_ = bof_ = true;
  return s;
}

Status Table::flush() {
  if (!file_ || readOnly_) return Status::ok();
  if (Status b = writePendingBlock(); !b) return b;
  if (!touched_ && !headerDirty_) return Status::ok();
  Status s = orders_ ? orders_->flush() : Status::ok();
  if (s && memo_) s = memo_->sync();
  if (s && headerDirty_) {
    s = writeHeaderCount(header_.recordCount);
    if (s) headerDirty_ = false;
  }
  if (s) s = file_->sync();
  return s;
}

Status Table::refreshMap() {
  if (Status b = writePendingBlock(); !b) return b;
  uint64_t need = header_.headerLength + uint64_t{header_.recordCount} * header_.recordLength;
  if (map_ && mapLength_ >= need) return Status::ok();
  return file_->map(&map_, &mapLength_);
}

const uint8_t* Table::recordPtr(uint32_t recno) {
  if (blockRecords_ > 0) (void)writePendingBlock();
  uint64_t off = header_.headerLength + uint64_t{recno - 1} * header_.recordLength;
  if (map_ && off + header_.recordLength <= mapLength_) return map_ + off;
  scratch_.resize(header_.recordLength);
  if (!file_->readExact(off, scratch_.data(), scratch_.size())) {
    // A read error shows as a blank, deleted record rather than stale bytes.
    std::memset(scratch_.data(), ' ', scratch_.size());
    scratch_[0] = static_cast<char>(dbf::kRecordDeleted);
  }
  return reinterpret_cast<const uint8_t*>(scratch_.data());
}

Status Table::loadIntoBuffer(uint32_t recno, std::string* buffer) {
  if (Status b = writePendingBlock(); !b) return b;
  if (recno < 1 || recno > header_.recordCount)
    return Status::invalid("record " + std::to_string(recno) + " does not exist");
  uint64_t off = header_.headerLength + uint64_t{recno - 1} * header_.recordLength;
  buffer->resize(header_.recordLength);
  if (map_ && off + header_.recordLength <= mapLength_) {
    std::memcpy(buffer->data(), map_ + off, header_.recordLength);
    return Status::ok();
  }
  return file_->readExact(off, buffer->data(), buffer->size());
}

Status Table::readRecord(uint32_t recno, std::string* bytes) {
  if (!file_) return Status::state("the table is closed");
  return loadIntoBuffer(recno, bytes);
}

Status Table::load(uint32_t recno) {
  Status s = loadIntoBuffer(recno, &current_);
  if (!s) {
    current_.clear();
    return s;
  }
  recno_ = recno;
  walk_ = recno;
  eof_ = false;
  return Status::ok();
}

const uint8_t* Table::currentData() const {
  const std::string& b = state_ == EditState::kBrowse ? current_ : editBuffer_;
  return b.empty() ? nullptr : reinterpret_cast<const uint8_t*>(b.data());
}

std::string_view Table::recordBytes() const {
  return state_ == EditState::kBrowse ? current_ : editBuffer_;
}

bool Table::visibleAt(uint32_t recno) {
  if (viewSet_) {
    if (!viewSet_->test(recno)) return false;
    if (viewExact_) return true;
  }
  const uint8_t* p = recordPtr(recno);
  if (!showDeleted_ && p[0] == dbf::kRecordDeleted) return false;
  if (!query_) return true;
  EvalContext ctx{p, recno, exact_, this};
  return query_->evalLogical(ctx);
}

bool Table::isVisible() {
  if (eof_ || state_ == EditState::kAppend) return false;
  return visibleAt(recno_);
}

void Table::setShowDeleted(bool show) {
  if (show == showDeleted_) return;
  showDeleted_ = show;
  (void)planView();
}

Status Table::setQuery(std::string_view text) {
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  std::unique_ptr<Expression> e;
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b != std::string_view::npos) {
    Status s = compile(text, &e);
    if (!s) return s;
    if (e->type() != ValueType::kLogical)
      return Status::syntax("the filter \"" + std::string(text) + "\" is not a condition");
  }
  query_ = std::move(e);
  queryText_ = query_ ? std::string(text) : std::string();
  Status s = planView();
  if (!s) return s;
  return goTop();
}

uint32_t Table::queryRecCount() {
  if (!file_) return 0;
  if (countCache_ < 0) countCache_ = countVisible();
  return static_cast<uint32_t>(countCache_);
}

uint32_t Table::countVisible() {
  (void)refreshMap();
  if (viewSet_ && viewExact_) return viewSet_->count();
  if (!query_ && showDeleted_) return header_.recordCount;
  uint32_t n = 0;
  const uint32_t count = header_.recordCount;
  if (viewSet_) {
    for (uint32_t r = viewSet_->next(1); r <= count; r = viewSet_->next(r + 1))
      if (visibleAt(r)) ++n;
    return n;
  }
  const uint32_t len = header_.recordLength;
  uint64_t end = header_.headerLength + uint64_t{count} * len;
  if (map_ && end <= mapLength_) {
    // The common case: walk the mapped file without copying records.
    const uint8_t* p = map_ + header_.headerLength;
    EvalContext ctx{nullptr, 0, exact_, this};
    const bool hide = !showDeleted_;
    for (uint32_t r = 1; r <= count; ++r, p += len) {
      if (hide && *p == dbf::kRecordDeleted) continue;
      if (query_) {
        ctx.record = p;
        ctx.recno = r;
        if (!query_->evalLogical(ctx)) continue;
      }
      ++n;
    }
    return n;
  }
  for (uint32_t r = 1; r <= count; ++r)
    if (visibleAt(r)) ++n;
  return n;
}

void Table::setAtEnd() {
  current_.clear();
  recno_ = header_.recordCount + 1;
  eof_ = true;
  if (cursor_) cursor_.reset(new IndexCursor(orders_->order(order_).tag));
}

Status Table::goTop() {
  if (!file_) return Status::state("the table is closed");
  (void)refreshMap();
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  bof_ = false;
  uint32_t r = 0;
  bool found = false;
  Status s = viewEndByKeys(false, &r, &found);
  if (s && !found) {
    s = entryFirst(&r);
    while (s && r && !visibleAt(r)) s = entryNext(&r);
  }
  if (!s) return s;
  if (r) return load(r);
  setAtEnd();
  bof_ = true;
  return Status::ok();
}

Status Table::goBottom() {
  if (!file_) return Status::state("the table is closed");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  bof_ = false;
  uint32_t r = 0;
  bool found = false;
  Status s = viewEndByKeys(true, &r, &found);
  if (s && !found) {
    s = entryLast(&r);
    while (s && r && !visibleAt(r)) s = entryPrev(&r);
  }
  if (!s) return s;
  if (r) return load(r);
  setAtEnd();
  bof_ = true;
  return Status::ok();
}

Status Table::skip(int64_t n) {
  if (!file_) return Status::state("the table is closed");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  if (n > 0) {
    bof_ = false;
    if (eof_) return Status::ok();
    uint32_t r = recno_;
    Status s = syncCursor();
    while (s && n > 0) {
      s = entryNext(&r);
      while (s && r && !visibleAt(r)) s = entryNext(&r);
      if (!s) return s;
      if (!r) {
        setAtEnd();
        return Status::ok();
      }
      --n;
    }
    if (!s) return s;
    return load(r);
  }
  if (n < 0) {
    uint32_t lastGood = eof_ ? 0 : recno_;
    Status s;
    uint32_t r = 0;
    if (eof_) {
      s = entryLast(&r);
      while (s && r && !visibleAt(r)) s = entryPrev(&r);
      if (!s) return s;
      if (!r) {
        bof_ = true;
        return Status::ok();
      }
      lastGood = r;
      ++n;
    } else {
      s = syncCursor();
      if (!s) return s;
    }
    while (n < 0) {
      s = entryPrev(&r);
      while (s && r && !visibleAt(r)) s = entryPrev(&r);
      if (!s) return s;
      if (!r) {
        // Ran off the top: stay on the first visible record with bof set.
        bof_ = true;
        Status l = load(lastGood);
        if (l) (void)syncCursor();
        return l;
      }
      lastGood = r;
      ++n;
    }
    bof_ = false;
    return load(lastGood);
  }
  // skip(0) re-reads the current record.
  if (eof_) return Status::ok();
  return load(recno_);
}

Status Table::go(uint32_t recno) {
  if (!file_) return Status::state("the table is closed");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  bof_ = false;
  if (recno < 1 || recno > header_.recordCount) {
    setAtEnd();
    return Status::ok();
  }
  Status s = load(recno);
  if (s && cursor_) s = syncCursor();
  return s;
}

bool Table::deleted() const {
  const uint8_t* p = currentData();
  return p && p[0] == dbf::kRecordDeleted;
}

Status Table::getText(int field, std::string* out, bool trim) {
  out->clear();
  if (field < 0 || field >= static_cast<int>(fields().size()))
    return Status::invalid("no field number " + std::to_string(field));
  const uint8_t* p = currentData();
  if (!p) return Status::ok();  // at end: every field is empty
  const FieldDef& f = fields()[field];
  if (f.isMemo()) return getMemo(field, out);
  fieldText(f, p, *codePage_, trim, out);
  return Status::ok();
}

bool Table::getLogical(int field) const {
  const uint8_t* p = currentData();
  if (!p || field < 0 || field >= static_cast<int>(fields().size())) return false;
  return fieldLogical(fields()[field], p);
}

double Table::getNumber(int field) const {
  const uint8_t* p = currentData();
  if (!p || field < 0 || field >= static_cast<int>(fields().size())) return 0;
  return fieldNumber(fields()[field], p);
}

Status Table::getMemo(int field, std::string* out) {
  out->clear();
  if (field < 0 || field >= static_cast<int>(fields().size()) || !fields()[field].isMemo())
    return Status::invalid("field " + std::to_string(field) + " is not a memo field");
  for (const auto& [f, bytes] : pendingMemos_) {
    if (f == field && state_ != EditState::kBrowse) {
      codePage_->decode(bytes, out);
      return Status::ok();
    }
  }
  const uint8_t* p = currentData();
  if (!p) return Status::ok();
  std::string raw;
  Status s = readMemo(field, p, &raw);
  if (!s) return s;
  codePage_->decode(raw, out);
  return Status::ok();
}

Status Table::readMemo(int field, const uint8_t* record, std::string* out) {
  const FieldDef& f = fields()[field];
  uint32_t block = memoBlock(f, record);
  if (block == 0) return Status::ok();
  if (!memo_) return Status::notFound("the table has no memo file");
  return memo_->read(block, out);
}

Status Table::compile(std::string_view text, std::unique_ptr<Expression>* out) const {
  return Expression::compile(text, header_.fields, *codePage_, out);
}

Status Table::evalLogical(std::string_view text, bool* result) {
  std::unique_ptr<Expression> e;
  Status s = compile(text, &e);
  if (!s) return s;
  if (e->type() != ValueType::kLogical)
    return Status::syntax("\"" + std::string(text) + "\" is not a condition");
  *result = e->evalLogical(context());
  return Status::ok();
}

// --- Editing

Status Table::edit() {
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  if (state_ != EditState::kBrowse) return Status::ok();
  if (eof_ || current_.empty()) return Status::state("there is no current record to edit");
  if (Status b = writePendingBlock(); !b) return b;
  editBuffer_ = current_;
  pendingMemos_.clear();
  state_ = EditState::kEdit;
  return Status::ok();
}

Status Table::append() {
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  if (state_ != EditState::kBrowse) {
    Status s = post();
    if (!s) return s;
  }
  if (header_.recordCount == 0xFFFFFFFEu) return Status::invalid("the table is full");
  editBuffer_.assign(header_.recordLength, ' ');
  blankRecord(header_.fields, reinterpret_cast<uint8_t*>(editBuffer_.data()));
  pendingMemos_.clear();
  state_ = EditState::kAppend;
  return Status::ok();
}

Status Table::setText(int field, std::string_view utf8) {
  if (state_ == EditState::kBrowse) return Status::state("the record is not being edited");
  if (field < 0 || field >= static_cast<int>(fields().size()))
    return Status::invalid("no field number " + std::to_string(field));
  const FieldDef& f = fields()[field];
  if (f.type == FieldType::kMemo) return setMemo(field, utf8);
  return putText(f, reinterpret_cast<uint8_t*>(editBuffer_.data()), *codePage_, utf8);
}

Status Table::setLogical(int field, bool value) {
  if (state_ == EditState::kBrowse) return Status::state("the record is not being edited");
  if (field < 0 || field >= static_cast<int>(fields().size()) ||
      fields()[field].type != FieldType::kLogical)
    return Status::invalid("field " + std::to_string(field) + " is not logical");
  putLogical(fields()[field], reinterpret_cast<uint8_t*>(editBuffer_.data()), value);
  return Status::ok();
}

Status Table::setNumber(int field, double value) {
  if (state_ == EditState::kBrowse) return Status::state("the record is not being edited");
  if (field < 0 || field >= static_cast<int>(fields().size()))
    return Status::invalid("no field number " + std::to_string(field));
  return putNumber(fields()[field], reinterpret_cast<uint8_t*>(editBuffer_.data()), value);
}

Status Table::setMemo(int field, std::string_view utf8) {
  if (state_ == EditState::kBrowse) return Status::state("the record is not being edited");
  if (field < 0 || field >= static_cast<int>(fields().size()) ||
      fields()[field].type != FieldType::kMemo)
    return Status::invalid("field " + std::to_string(field) + " is not a memo field");
  if (!memo_ || memo_->kind() != MemoKind::kFpt)
    return Status::readOnly("the memo file of " + path_ + " cannot be written");
  std::string bytes;
  Status s = codePage_->encode(utf8, &bytes);
  if (!s) return Status::encoding("field " + fields()[field].name + ": " + s.message());
  for (auto& [f, b] : pendingMemos_) {
    if (f == field) {
      b = std::move(bytes);
      return Status::ok();
    }
  }
  pendingMemos_.emplace_back(field, std::move(bytes));
  return Status::ok();
}

Status Table::setEmpty(int field) {
  if (state_ == EditState::kBrowse) return Status::state("the record is not being edited");
  if (field < 0 || field >= static_cast<int>(fields().size()))
    return Status::invalid("no field number " + std::to_string(field));
  const FieldDef& f = fields()[field];
  if (f.type == FieldType::kMemo) return setMemo(field, "");
  if (!f.isWritable()) return Status::readOnly("field " + f.name + " cannot be written");
  putBlank(f, reinterpret_cast<uint8_t*>(editBuffer_.data()));
  return Status::ok();
}

// The first change of a session stamps the header's date. It is written
// before anything else changes, so a failure here has touched nothing.
Status Table::touch() {
  if (orders_ && orders_->anyReadOnly()) {
    for (int n = 1; n <= orders_->count(); ++n) {
      const Order& o = orders_->order(n);
      if (!o.custom && !o.maintainable())
        return Status::readOnly("the index tag " + o.name + " cannot be kept up to date (" +
                                o.readOnlyReason + "); rebuild the index to change the table");
    }
  }
  if (!dirtyMarked_) {
    Status m = markDirty();
    if (!m) return m;
  }
  if (touched_) return Status::ok();
  DbfHeader h = header_;
  h.stampToday();
  uint8_t bytes[7];
  h.serializeDateAndCount(bytes);
  Status s = file_->write(1, bytes, 3);
  if (!s) {
    (void)file_->write(1, &header_.year, 1);  // undo a torn date
    return s;
  }
  header_.year = h.year;
  header_.month = h.month;
  header_.day = h.day;
  touched_ = true;
  return Status::ok();
}

Status Table::writeHeaderCount(uint32_t count) {
  DbfHeader h = header_;
  h.recordCount = count;
  uint8_t bytes[7];
  h.serializeDateAndCount(bytes);
  return file_->write(1, bytes, sizeof bytes);
}

Status Table::beginBlockAppend() {
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  blockAppend_ = true;
  return Status::ok();
}

Status Table::endBlockAppend() {
  blockAppend_ = false;
  if (!file_) return Status::ok();
  return writePendingBlock();
}

Status Table::writePendingBlock() {
  if (blockRecords_ == 0) return Status::ok();
  const uint32_t len = header_.recordLength;
  const uint32_t first = header_.recordCount - blockRecords_ + 1;
  const uint64_t off = header_.headerLength + uint64_t{first - 1} * len;
  block_.push_back(static_cast<char>(dbf::kEndOfFile));
  Status s = file_->write(off, block_.data(), block_.size());
  const uint32_t written = s ? header_.recordCount : first - 1;
  block_.clear();
  blockRecords_ = 0;
  if (!s) {
    // Undo a torn block: the file ends where it ended before it.
    (void)file_->truncate(off + 1);
    uint8_t eof = dbf::kEndOfFile;
    (void)file_->write(off, &eof, 1);
    header_.recordCount = written;
    if (recno_ > written) setAtEnd();
    positionsValid_ = false;
    countCache_ = -1;
    return s;
  }
  // The records are in the file before the count that takes them in.
  s = writeHeaderCount(written);
  if (s) headerDirty_ = false;
  return s;
}

Status Table::post() {
  if (state_ == EditState::kBrowse) return Status::ok();
  Status s = touch();
  if (!s) return s;
  auto* buf = reinterpret_cast<uint8_t*>(editBuffer_.data());

  // Memo text first: a record must never point at blocks that are not written.
  for (const auto& [field, bytes] : pendingMemos_) {
    uint32_t block = 0;
    if (!bytes.empty()) {
      s = memo_->append(bytes, MemoFile::kTypeText, &block);
      if (!s) return s;
    }
    putMemoBlock(fields()[field], buf, block);
  }

  const uint32_t len = header_.recordLength;
  if (state_ == EditState::kAppend) {
    const uint32_t recno = header_.recordCount + 1;
    uint64_t off = header_.headerLength + uint64_t{recno - 1} * len;
    if (blockAppend_) {
      block_ += editBuffer_;
      ++blockRecords_;
      header_.recordCount = recno;
      headerDirty_ = true;
      state_ = EditState::kBrowse;
      pendingMemos_.clear();
      current_ = std::move(editBuffer_);
      editBuffer_.clear();
      recno_ = recno;
      walk_ = recno;
      eof_ = bof_ = false;
      s = block_.size() >= kAppendBlockBytes ? writePendingBlock() : Status::ok();
      if (s) s = afterWrite(nullptr);
      return s;
    }
    std::string& bytes = appendBuffer_;
    bytes.assign(editBuffer_);
    bytes.push_back(static_cast<char>(dbf::kEndOfFile));
    // One write makes the record durable against a crash of the program:
    // the next open counts it from the file size. The header's count
    // follows at the next flush or close.
    s = file_->write(off, bytes.data(), bytes.size());
    if (!s) {
      (void)file_->truncate(off + 1);  // undo a torn record; the old end mark stays
      uint8_t eof = dbf::kEndOfFile;
      (void)file_->write(off, &eof, 1);
      return s;
    }
    headerDirty_ = true;
    // The mapping is not grown here (that would remap per append): records
    // past it are read with read() until the next scan maps them.
    header_.recordCount = recno;
    state_ = EditState::kBrowse;
    pendingMemos_.clear();
    current_ = std::move(editBuffer_);
    editBuffer_.clear();
    recno_ = recno;
    walk_ = recno;
    eof_ = bof_ = false;
    s = afterWrite(nullptr);
    return s;
  }

  uint64_t off = header_.headerLength + uint64_t{recno_ - 1} * len;
  s = file_->write(off, editBuffer_.data(), len);
  if (!s) {
    (void)file_->write(off, current_.data(), len);  // put the old record back
    return s;
  }
  state_ = EditState::kBrowse;
  pendingMemos_.clear();
  std::string before = std::move(current_);
  current_ = std::move(editBuffer_);
  editBuffer_.clear();
  return afterWrite(&before);
}

// Keeps the orders and the view in step with the record just written.
Status Table::afterWrite(const std::string* before) {
  Status s;
  if (orders_ && orders_->count() > 0) {
    s = orders_->maintain(before ? reinterpret_cast<const uint8_t*>(before->data()) : nullptr,
                          reinterpret_cast<const uint8_t*>(current_.data()), recno_, this);
    if (!s) indexTrusted_ = false;  // the index no longer matches: offer a rebuild
  }
  viewChanged(recno_);
  if (cursor_ && s) {
    // The record's key may have moved: find its entry afresh.
    cursor_ = std::make_unique<IndexCursor>(orders_->order(order_).tag);
    s = syncCursor();
  }
  return s;
}

void Table::cancel() {
  if (state_ == EditState::kBrowse) return;
  state_ = EditState::kBrowse;
  editBuffer_.clear();
  pendingMemos_.clear();
}

Status Table::markDeleted(bool del) {
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  const char flag = static_cast<char>(del ? dbf::kRecordDeleted : dbf::kRecordLive);
  if (state_ != EditState::kBrowse) {
    editBuffer_[0] = flag;
    return Status::ok();
  }
  if (eof_ || current_.empty()) return Status::state("there is no current record");
  if (Status b = writePendingBlock(); !b) return b;
  Status s = touch();
  if (!s) return s;
  uint64_t off = header_.headerLength + uint64_t{recno_ - 1} * header_.recordLength;
  s = file_->write(off, &flag, 1);
  if (!s) return s;
  std::string before = current_;
  current_[0] = flag;
  return afterWrite(&before);
}

}  // namespace xbase
