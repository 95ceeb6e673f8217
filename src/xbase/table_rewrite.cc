// Whole-file rewrites: pack, zap and copy structure. New files are written
// beside the old ones, synced, and then swapped in by rename. A marker file
// lists the renames before the first one happens, so a crash between them is
// rolled forward by the next open instead of leaving a table paired with the
// wrong memo file.
#include <algorithm>
#include <cstring>

#include "xbase/field_value.h"
#include "xbase/table.h"

namespace xbase {

namespace {

std::string swapMarker(const std::string& dbfPath) {
  return dbfPath + ".swap";
}
std::string newName(const std::string& path) {
  return path + ".new";
}

Status readAll(Env* env, const std::string& path, std::string* out) {
  std::unique_ptr<File> f;
  Status s = env->open(path, OpenMode::kReadOnly, &f);
  if (!s) return s;
  uint64_t size = 0;
  s = f->size(&size);
  if (!s) return s;
  if (size > (1u << 20)) return Status::corrupt(path + " is too large for a rename list");
  out->resize(size);
  return f->readExact(0, out->data(), out->size());
}

// Writes text to path durably (write, sync, sync folder).
Status writeDurably(Env* env, const std::string& path, const std::string& text) {
  std::unique_ptr<File> f;
  Status s = env->open(path, OpenMode::kCreate, &f);
  if (s) s = f->write(0, text.data(), text.size());
  if (s) s = f->sync();
  f.reset();
  if (s) s = env->syncDir(path);
  return s;
}

}  // namespace

namespace {

constexpr char kMarkerEnd[] = "end\n";

// The new files a rewrite of the table can leave beside it.
std::vector<std::string> newFiles(const std::string& dbfPath) {
  return {newName(dbfPath), newName(withExtension(dbfPath, "FPT")),
          newName(withExtension(dbfPath, "fpt")), newName(withExtension(dbfPath, "CDX")),
          newName(withExtension(dbfPath, "cdx"))};
}

// New files without a complete marker were never committed: the old table
// is still whole, so they go.
Status dropUncommitted(Env* env, const std::string& dbfPath) {
  for (const auto& p : newFiles(dbfPath)) {
    if (env->exists(p)) {
      Status s = env->remove(p);
      if (!s) return s;
    }
  }
  return Status::ok();
}

}  // namespace

bool swapPending(Env* env, const std::string& dbfPath) {
  if (env->exists(swapMarker(dbfPath))) return true;
  for (const auto& p : newFiles(dbfPath))
    if (env->exists(p)) return true;
  return false;
}

Status completePendingSwap(Env* env, const std::string& dbfPath, bool requireAll) {
  const std::string marker = swapMarker(dbfPath);
  if (!env->exists(marker)) return dropUncommitted(env, dbfPath);
  std::string text;
  Status s = readAll(env, marker, &text);
  if (!s) return s;
  const size_t endLen = sizeof kMarkerEnd - 1;
  if (text.size() < endLen || text.compare(text.size() - endLen, endLen, kMarkerEnd) != 0) {
    // The crash came while the marker itself was being written.
    s = dropUncommitted(env, dbfPath);
    if (!s) return s;
    return env->remove(marker);
  }
  text.resize(text.size() - endLen);
  // Each line: "new-path<TAB>final-path". Only names inside the table's
  // folder are accepted, so a damaged marker cannot move other files.
  const std::string dir = dirName(dbfPath);
  std::vector<std::pair<std::string, std::string>> renames;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) return Status::corrupt(marker + " is damaged");
    std::string from = line.substr(0, tab), to = line.substr(tab + 1);
    if (dirName(from) != dir || dirName(to) != dir || newName(to) != from)
      return Status::corrupt(marker + " is damaged");
    renames.emplace_back(std::move(from), std::move(to));
  }
  if (requireAll) {
    // Before the first rename the old files are all still in place: a set
    // of new files with one missing must not be paired with them.
    for (const auto& r : renames) {
      if (env->exists(r.first)) continue;
      s = env->remove(marker);
      if (s) s = dropUncommitted(env, dbfPath);
      if (!s) return s;
      return Status::ioError("the new file " + r.first + " was removed before it could replace " +
                             r.second + "; the table is as it was");
    }
  }
  for (const auto& r : renames) {
    if (env->exists(r.first)) {
      s = env->rename(r.first, r.second);
      if (!s) return s;
    }
  }
  s = env->syncDir(dbfPath);
  if (!s) return s;
  return env->remove(marker);
}

Status Table::rewrite(bool keepLive, const ProgressFn& progress) {
  if (!file_) return Status::state("the table is closed");
  if (readOnly_) return Status::readOnly(path_ + " is open read-only");
  if (memo_ && memo_->kind() != MemoKind::kFpt)
    return Status::readOnly("tables with dBASE memo files cannot be rewritten");
  cancel();
  (void)refreshMap();
  const uint32_t len = header_.recordLength;
  const uint32_t count = header_.recordCount;
  const std::string dbfNew = newName(path_);
  const std::string memoNew = memoPath_.empty() ? std::string() : newName(memoPath_);
  const bool withIndex = orders_ && orders_->hasStructural();
  const std::string cdxFinal = withIndex ? orders_->structuralPath() : std::string();
  const std::string cdxNew = withIndex ? newName(cdxFinal) : std::string();

  // The structural tags are rebuilt from the records as they are written.
  std::vector<int> tagOrders;
  std::vector<std::unique_ptr<TagBuilder>> builders;
  if (withIndex) {
    for (int n = 1; n <= orders_->count(); ++n) {
      Order& o = orders_->order(n);
      if (!o.structural) continue;
      if (!o.maintainable())
        return Status::notSupported("the index tag " + o.name + " cannot be rebuilt here (" +
                                    o.readOnlyReason + ")");
      tagOrders.push_back(n);
      builders.push_back(std::make_unique<TagBuilder>(
          env_, cdxNew, o.rebuildDef(),
          std::max<size_t>(size_t{4} << 20, (size_t{256} << 20) / 26)));
    }
  }
  std::string key;

  DbfHeader h = header_;
  h.recordCount = 0;
  h.stampToday();

  std::unique_ptr<MemoFile> memoOut;
  Status s;
  if (!memoNew.empty()) {
    s = MemoFile::create(env_, memoNew, memo_->blockSize(), &memoOut);
    if (!s) return s;
  }
  std::unique_ptr<File> out;
  s = env_->open(dbfNew, OpenMode::kCreate, &out);
  // The new table is locked from the start: once renamed it is the table, and
  // no other process may take it between the rename and our reopening it.
  if (s) s = out->lock(options_.exclusive);
  auto abandon = [&](Status err) {
    out.reset();
    memoOut.reset();
    (void)env_->remove(dbfNew);
    if (!memoNew.empty()) (void)env_->remove(memoNew);
    if (!cdxNew.empty()) (void)env_->remove(cdxNew);
    return err;
  };
  if (!s) return abandon(s);

  // Records stream out in large writes; memo text is copied live-only, which
  // is what compacts the memo file.
  std::string chunk;
  const size_t chunkRecords = std::max<size_t>(1, (1u << 20) / len);
  chunk.reserve(chunkRecords * len);
  uint64_t writeAt = h.headerLength;
  uint32_t kept = 0;
  std::string record, memoText;
  int lastPercent = -1;
  if (progress) progress(0);
  for (uint32_t r = 1; keepLive && r <= count; ++r) {
    s = loadIntoBuffer(r, &record);
    if (!s) return abandon(s);
    if (static_cast<uint8_t>(record[0]) == dbf::kRecordDeleted) continue;
    if (memoOut) {
      auto* rec = reinterpret_cast<uint8_t*>(record.data());
      for (const auto& f : header_.fields) {
        if (!f.isMemo()) continue;
        uint32_t block = memoBlock(f, rec);
        uint32_t newBlock = 0;
        if (block != 0) {
          uint32_t type = MemoFile::kTypeText;
          s = memo_->read(block, &memoText, &type);
          if (!s)
            return abandon(Status::corrupt("record " + std::to_string(r) + ", field " + f.name +
                                           ": " + s.message()));
          s = memoOut->append(memoText, type, &newBlock);
          if (!s) return abandon(s);
        }
        putMemoBlock(f, rec, newBlock);
      }
    }
    chunk.append(record);
    ++kept;
    if (!builders.empty()) {
      EvalContext ctx{reinterpret_cast<const uint8_t*>(record.data()), kept, false, nullptr};
      for (size_t i = 0; i < builders.size(); ++i) {
        bool included;
        s = orders_->keyOf(orders_->order(tagOrders[i]), ctx, &key, &included);
        if (s && included) s = builders[i]->add(key, kept);
        if (!s) return abandon(s);
      }
    }
    if (chunk.size() >= chunkRecords * len) {
      s = out->write(writeAt, chunk.data(), chunk.size());
      if (!s) return abandon(s);
      writeAt += chunk.size();
      chunk.clear();
    }
    int percent = static_cast<int>(uint64_t{r} * 100 / count);
    if (progress && percent != lastPercent && percent < 100) {
      lastPercent = percent;
      progress(percent);
    }
  }
  chunk.push_back(static_cast<char>(dbf::kEndOfFile));
  s = out->write(writeAt, chunk.data(), chunk.size());
  if (!s) return abandon(s);
  h.recordCount = kept;
  std::string head = h.serialize();
  s = out->write(0, head.data(), head.size());
  if (s) s = out->sync();
  if (s && memoOut) s = memoOut->sync();
  if (s && withIndex) {
    std::vector<TagBuilder*> raw;
    for (auto& b : builders) raw.push_back(b.get());
    s = IndexFile::create(env_, cdxNew, IndexFormat::kCdx, raw);
  }
  if (!s) return abandon(s);
  memoOut.reset();
  // The table has been held throughout, so the new files can only be gone
  // if something outside the engine removed them; then there is nothing to
  // swap in.
  for (const std::string& p : {dbfNew, memoNew, cdxNew}) {
    if (p.empty() || env_->exists(p)) continue;
    return abandon(Status::ioError("the new file " + p + " was removed before it could replace " +
                                   path_ + "; the table is as it was"));
  }

  std::string list;
  if (!memoNew.empty()) list += memoNew + "\t" + memoPath_ + "\n";
  if (withIndex) list += cdxNew + "\t" + cdxFinal + "\n";
  list += dbfNew + "\t" + path_ + "\n";
  list += kMarkerEnd;
  s = writeDurably(env_, swapMarker(path_), list);
  if (!s) {
    (void)env_->remove(swapMarker(path_));
    return abandon(s);
  }
  // From here on the new files are the table, whatever happens. The old
  // table stays locked until the renames are done and the new one is locked
  // already, so that no other open sees the swap half done.
  std::string keepOrder = tagName(order_);
  cursor_.reset();
  order_ = 0;
  if (orders_) (void)orders_->closeAll();
  memo_.reset();
  s = completePendingSwap(env_, path_, /*requireAll=*/true);
  file_.reset();
  map_ = nullptr;
  mapLength_ = 0;
  // The index was rebuilt with the records: whatever made it untrusted is
  // gone with the old files.
  bool wasMarked = dirtyMarked_;
  if (!s) out.reset();  // the open below finishes or drops what is left
  Status r = reopen(std::move(out));
  if (!s) return s;
  if (!r) return r;
  if (withIndex) indexTrusted_ = true;
  dirtyMarked_ = wasMarked;
  if (!keepOrder.empty() && tagArea(keepOrder)) {
    s = setOrder(tagArea(keepOrder));
    if (s) s = goTop();
    if (!s) return s;
  }
  if (progress) progress(100);
  return Status::ok();
}

Status Table::pack(const ProgressFn& progress) {
  return rewrite(true, progress);
}

Status Table::zap() {
  return rewrite(false, nullptr);
}

Status Table::copyStructure(const std::string& path) const {
  CreateOptions o;
  o.codePage = codePage_->id();
  o.env = env_;
  if (memo_) o.memoBlockSize = memo_->blockSize();
  return Table::create(path, header_.fields, o);
}

}  // namespace xbase
