/*
 * Opens, creates and edits index files that hold either one tag whose header is at offset 0 (IDX)
 * or several tags listed in a directory tree whose header is at offset 0 (CDX). open reads the
 * file header, picks the format from its option bits and makes one Tag per tag header, each
 * wrapping a cdx::Tree over the shared PageFile. create and addTag write tags from TagBuilders,
 * insert their names with header offsets into the directory and flush. flush writes the trees that
 * changed and, if any did, raises the counter in the CDX header. Tag pads keys to full length for
 * inserts, removals and lookups, and marks the record numbers of a key range in a bitmap.
 */
#include "xbase/index_file.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "xbase/cdx_header.h"
#include "xbase/cdx_pages.h"
#include "xbase/cdx_tree.h"

namespace xbase {

namespace {

// Directory keys are tag names of 10 bytes.
constexpr uint16_t kNameLength = 10;

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Names are upper-cased before becoming directory keys, so lookups ignore case.
std::string directoryKey(std::string_view name) {
  return characterKey(upper(name), kNameLength);
}

// Strips the trailing blanks and NUL bytes that pad names in directory keys.
std::string trimName(std::string_view key) {
  size_t n = key.size();
  while (n > 0 && (key[n - 1] == ' ' || key[n - 1] == '\0')) --n;
  return std::string(key.substr(0, n));
}

cdx::NodeFormat directoryFormat(uint16_t keyLength) {
  return {keyLength, ' ', 3};
}

// Every tag is compact, compound only in a CDX; the other bits follow the definition. Descending
// is stored in the header itself, not here.
uint8_t tagOptions(const TagDef& def, IndexFormat format) {
  uint8_t o = cdx::kOptCompact;
  if (format == IndexFormat::kCdx) o |= cdx::kOptCompound;
  if (def.unique) o |= cdx::kOptUnique;
  if (def.nullable) o |= cdx::kOptNullable;
  if (def.candidate) o |= cdx::kOptCandidate;
  if (!def.forExpr.empty()) o |= cdx::kOptFor;
  return o;
}

// The directory bit written here is what open uses to recognise a CDX.
Status writeDirectoryHeader(cdx::PageFile* pages, uint32_t root, uint32_t counter) {
  cdx::Header h;
  h.root = root;
  h.counter = counter;
  h.keyLength = kNameLength;
  h.options = cdx::kOptCompact | cdx::kOptCompound | cdx::kOptDirectory;
  uint8_t bytes[cdx::kHeaderSize];
  Status s = cdx::formatHeader(h, bytes);
  return s ? pages->write(0, bytes, sizeof bytes) : s;
}

// Sorting is most of a build and each tag's sort is its own: a second thread
// sorts the tags ahead, in order, while the caller writes them one by one
// (the page file is only ever touched by the caller).
class SortAhead {
 public:
  explicit SortAhead(const std::vector<TagBuilder*>& builders)
      : builders_(builders), taken_(builders.size(), 0), done_(builders.size(), 0) {
    // A worker is started only with two or more tags and at least two hardware threads.
    if (builders.size() < 2 || std::thread::hardware_concurrency() < 2) return;
    try {
      worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No thread: each tag is sorted when it is written.
    }
  }
  // stop_ makes the worker quit before claiming another builder; the join waits for a sort in
  // progress, which must end before builders_ goes away.
  ~SortAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    if (worker_.joinable()) worker_.join();
  }

  // Returns once builder i is sorted, sorting it here if the worker has not
  // started on it.
  void ready(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Claiming a builder under the mutex means each is sorted by one thread only: if the worker
    // has not claimed it, the caller sorts it here; otherwise the caller waits for done_.
    if (!taken_[i]) {
      taken_[i] = 1;
      lock.unlock();
      builders_[i]->sortInMemory();
      return;
    }
    done_cv_.wait(lock, [&] { return done_[i] != 0; });
  }

 private:
  void run() {
    for (size_t i = 0; i < builders_.size(); ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        // Skips builders the caller already claimed and sorted itself.
        if (taken_[i]) continue;
        taken_[i] = 1;
      }
      builders_[i]->sortInMemory();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[i] = 1;
      }
      done_cv_.notify_all();
    }
  }

  const std::vector<TagBuilder*>& builders_;
  std::vector<char> taken_, done_;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  std::thread worker_;
};

}  // namespace

// ---- Tag ----

Tag::Tag(TagInfo info, KeyKind kind, std::unique_ptr<cdx::Tree> tree)
    : info_(std::move(info)), kind_(kind), tree_(std::move(tree)) {}

Tag::~Tag() = default;

// kind_ changes only when the tree accepts the new pad byte, so the two stay in step.
Status Tag::setKeyKind(KeyKind kind) {
  Status s = tree_->setPad(padByte(kind));
  if (s) kind_ = kind;
  return s;
}

Status Tag::fullKey(std::string_view key, std::string* out) const {
  if (key.size() > info_.keyLength) return Status::invalid("key longer than the tag's key length");
  out->assign(key);
  // A 3-byte key in an 8-byte tag gets 5 pad bytes of the kind's pad.
  out->resize(info_.keyLength, padByte(kind_));
  return Status::ok();
}

Status Tag::writable() const {
  // Tags using another collation can be read, but every write is refused.
  if (info_.foreignCollation()) {
    return Status::notSupported("tag " + info_.name + " uses collation " + info_.collation);
  }
  return Status::ok();
}

Status Tag::insert(std::string_view key, uint32_t recno) {
  Status s = writable();
  if (s) s = fullKey(key, &scratch_);
  if (!s) return s;
  // lowerBound with record 0 lands on the lowest entry with this key; if the key is already there,
  // a unique tag keeps the old entry and the insert quietly succeeds.
  if (info_.unique()) {
    cdx::Position p;
    s = tree_->lowerBound(scratch_, 0, &p);
    if (!s) return s;
    if (p.leaf != cdx::kNoPage) {
      cdx::Node* n;
      s = tree_->loadLeaf(p.leaf, &n);
      if (!s) return s;
      if (n->key(p.index, info_.keyLength) == scratch_) return Status::ok();
    }
  }
  return tree_->insert(scratch_, recno);
}

Status Tag::remove(std::string_view key, uint32_t recno) {
  Status s = writable();
  if (s) s = fullKey(key, &scratch_);
  if (!s) return s;
  bool found;
  s = tree_->remove(scratch_, recno, &found);
  // Removing an entry that is not in the tree is kNotFound.
  if (s && !found) return Status::notFound("no such entry in tag " + info_.name);
  return s;
}

Status Tag::count(uint64_t* entries) {
  return tree_->count(entries);
}

// Sets bit r in words for the record number r of each entry from the first key starting at or
// after lo up to the first whose first hi.size() bytes are not below hi; record numbers above
// maxRecno are skipped. Record 70 sets bit 6 of words[1]. An empty lo starts at the first entry;
// an empty hi runs to the end.
Status Tag::markRange(std::string_view lo, std::string_view hi, uint64_t* words,
                      uint32_t maxRecno) {
  const size_t len = info_.keyLength;
  if (lo.size() > len || hi.size() > len) return Status::invalid("range bound longer than the key");
  cdx::Position p;
  Status s;
  if (lo.empty()) {
    s = tree_->first(&p);
  } else {
    // Zero bytes sort first, so the lowest key starting with lo is lo + zeros.
    scratch_.assign(lo);
    scratch_.resize(len, '\0');
    s = tree_->lowerBound(scratch_, 0, &p);
  }
  if (!s) return s;
  // Only hi.size() bytes are compared, so hi is an exclusive bound on the key prefix.
  auto below = [&](const char* key) { return std::memcmp(key, hi.data(), hi.size()) < 0; };
  auto mark = [&](uint32_t r) {
    if (r <= maxRecno) words[r >> 6] |= uint64_t{1} << (r & 63);
  };
  uint32_t offset = p.leaf;
  size_t from = p.index;
  for (uint64_t hops = 0; offset != cdx::kNoPage; ++hops) {
    // More hops than the tree allows means the sibling chain loops.
    if (hops > tree_->maxHops()) return Status::corrupt("index tree: sibling chain loops");
    cdx::Node* n;
    s = tree_->loadLeaf(offset, &n);
    if (!s) return s;
    const size_t count = n->count();
    // from equal to count is allowed: the range starts after the leaf's last entry.
    if (from > count) return Status::corrupt("index tree: entry outside its leaf");
    const uint32_t* recnos = n->recnos.data();
    // Only the leaf where the range ends needs its keys looked at.
    if (hi.empty() || count == 0 || below(n->keys.data() + (count - 1) * len)) {
      for (size_t i = from; i < count; ++i) mark(recnos[i]);
    } else {
      for (size_t i = from; i < count; ++i) {
        if (!below(n->keys.data() + i * len)) return Status::ok();
        mark(recnos[i]);
      }
      return Status::ok();
    }
    // The whole leaf was in range, so the walk goes on at the first entry of the right sibling.
    offset = n->right;
    from = 0;
  }
  return Status::ok();
}

Status Tag::check(uint64_t* entries) {
  Status s = tree_->check(entries);
  if (!s) return Status::corrupt("tag " + info_.name + ": " + s.message());
  return s;
}

// ---- IndexFile ----

IndexFile::IndexFile(Env* env, std::string path, IndexFormat format,
                     std::unique_ptr<cdx::PageFile> pages)
    : env_(env), path_(std::move(path)), format_(format), pages_(std::move(pages)) {}

IndexFile::~IndexFile() {
  // Status is dropped here; sync reports write errors.
  if (pages_->writable()) (void)flush();
}

Status IndexFile::open(Env* env, const std::string& path, bool writable,
                       std::unique_ptr<IndexFile>* out, IndexFormat format) {
  out->reset();
  std::unique_ptr<File> file;
  Status s = env->open(path, writable ? OpenMode::kReadWrite : OpenMode::kReadOnly, &file);
  if (!s) return s;
  uint64_t size;
  s = file->size(&size);
  if (!s) return s;
  if (size < cdx::kHeaderSize) return Status::corrupt("index file shorter than its header");
  uint8_t bytes[cdx::kHeaderSize];
  s = file->readExact(0, bytes, sizeof bytes);
  if (!s) return s;
  cdx::Header h;
  s = cdx::parseHeader(bytes, &h);
  if (!s) return s;
  IndexFormat found;
  // A directory bit means CDX, a compact bit without it means IDX; anything else is refused.
  if (h.options & cdx::kOptDirectory) {
    found = IndexFormat::kCdx;
  } else if (h.options & cdx::kOptCompact) {
    found = IndexFormat::kIdx;
  } else {
    return Status::notSupported("non-compact IDX index");
  }
  // A caller asking for one format gets kCorrupt when the file holds the other.
  if (format != IndexFormat::kAuto && format != found) {
    return Status::corrupt(format == IndexFormat::kCdx ? "not a compound index (no tag directory)"
                                                       : "not a single-order index");
  }
  auto pages = std::make_unique<cdx::PageFile>(std::move(file), size, writable);
  std::unique_ptr<IndexFile> f(new IndexFile(env, path, found, std::move(pages)));
  // The header's counter is kept so bumpCounter can write counter + 1.
  f->counter_ = h.counter;
  if (found == IndexFormat::kCdx) {
    f->directory_ =
        std::make_unique<cdx::Tree>(f->pages_.get(), 0, h.root, directoryFormat(h.keyLength));
    s = f->loadCdx();
  } else {
    s = f->loadIdx();
  }
  if (!s) return s;
  *out = std::move(f);
  return Status::ok();
}

Status IndexFile::addTagObject(const std::string& name, uint32_t headerOffset, KeyKind kind) {
  // A tag header must start on a page boundary, lie wholly inside the file and, in a CDX, not
  // overlap the directory header.
  if (headerOffset % cdx::kPageSize != 0 ||
      (format_ == IndexFormat::kCdx && headerOffset < cdx::kHeaderSize) ||
      uint64_t{headerOffset} + cdx::kHeaderSize > pages_->end()) {
    return Status::corrupt("tag " + name + " header offset " + std::to_string(headerOffset) +
                           " outside the file");
  }
  uint8_t bytes[cdx::kHeaderSize];
  Status s = pages_->read(headerOffset, bytes, sizeof bytes);
  if (!s) return s;
  cdx::Header h;
  s = cdx::parseHeader(bytes, &h);
  if (!s) return Status::corrupt("tag " + name + ": " + s.message());
  TagInfo info;
  info.name = name;
  info.keyExpr = h.keyExpr;
  info.forExpr = h.forExpr;
  info.keyLength = h.keyLength;
  info.options = h.options;
  info.descending = h.descending;
  info.collation = h.collation;
  info.headerOffset = headerOffset;
  auto tree = std::make_unique<cdx::Tree>(pages_.get(), headerOffset, h.root,
                                          cdx::NodeFormat{h.keyLength, padByte(kind), 1});
  tags_.push_back(std::unique_ptr<Tag>(new Tag(std::move(info), kind, std::move(tree))));
  return Status::ok();
}

Status IndexFile::loadCdx() {
  std::vector<std::pair<uint32_t, std::string>> entries;
  cdx::Position p;
  Status s = directory_->first(&p);
  // Collects (header offset, name) from each directory leaf by following right links, counting
  // hops so a looping chain ends in kCorrupt.
  for (uint64_t hops = 0; s && p.leaf != cdx::kNoPage;) {
    cdx::Node* n;
    s = directory_->loadLeaf(p.leaf, &n);
    if (!s) break;
    for (size_t i = p.index; i < n->count(); ++i) {
      entries.emplace_back(n->recnos[i], trimName(n->key(i, directory_->format().keyLength)));
    }
    if (n->right == cdx::kNoPage) break;
    if (++hops > directory_->maxHops())
      return Status::corrupt("tag directory: sibling chain loops");
    p = {n->right, 0};
  }
  if (!s) return Status::corrupt("tag directory: " + s.message());
  // Pairs sort by offset first, so shared header offsets end up next to each other and tags_ is
  // filled in offset order.
  std::sort(entries.begin(), entries.end());
  for (size_t i = 1; i < entries.size(); ++i) {
    // Two names for one header would be two trees writing the same pages.
    if (entries[i].first == entries[i - 1].first) {
      return Status::corrupt("tag directory: two tags share the header at " +
                             std::to_string(entries[i].first));
    }
  }
  for (const auto& [offset, name] : entries) {
    // Tags open with character keys; setKeyKind changes the pad afterwards.
    s = addTagObject(name, offset, KeyKind::kCharacter);
    if (!s) return s;
  }
  return Status::ok();
}

Status IndexFile::loadIdx() {
  std::string name = baseName(path_);
  auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  // The IDX's only tag is named after the file's base name without its last extension,
  // upper-cased: orders.idx gives ORDERS.
  return addTagObject(upper(name), 0, KeyKind::kCharacter);
}

Tag* IndexFile::findTag(std::string_view name) {
  std::string u = upper(name);
  for (auto& t : tags_) {
    if (t->info().name == u) return t.get();
  }
  return nullptr;
}

Status IndexFile::create(Env* env, const std::string& path, IndexFormat format,
                         const std::vector<TagBuilder*>& builders) {
  if (format == IndexFormat::kAuto) return Status::invalid("index format must be CDX or IDX");
  if (format == IndexFormat::kIdx && builders.size() != 1) {
    return Status::invalid("an IDX holds exactly one order");
  }
  // All definitions and case-insensitive name clashes are checked before the file is created.
  for (size_t i = 0; i < builders.size(); ++i) {
    Status s = checkTagDef(builders[i]->def());
    if (!s) return s;
    for (size_t j = 0; j < i; ++j) {
      if (upper(builders[j]->def().name) == upper(builders[i]->def().name)) {
        return Status::invalid("two tags named " + builders[i]->def().name);
      }
    }
  }
  std::unique_ptr<File> file;
  Status s = env->open(path, OpenMode::kCreate, &file);
  if (!s) return s;
  cdx::PageFile pages(std::move(file), 0, true);
  // On failure the partly written file is removed.
  auto fail = [&](Status st) {
    (void)env->remove(path);
    return st;
  };
  uint32_t header;
  // An IDX's single tag header is written into this allocation; a CDX's directory header is
  // written at offset 0.
  s = pages.allocate(&header, 2);
  if (!s) return fail(s);
  if (format == IndexFormat::kIdx) {
    s = builders[0]->write(&pages, header, tagOptions(builders[0]->def(), format));
    if (s) s = pages.sync();
    return s ? s : fail(s);
  }
  uint32_t dirRoot;
  s = pages.allocate(&dirRoot);
  if (!s) return fail(s);
  cdx::Tree dir(&pages, 0, dirRoot, directoryFormat(kNameLength));
  dir.initEmpty(dirRoot);
  s = writeDirectoryHeader(&pages, dirRoot, 0);
  if (!s) return fail(s);
  // Created after the directory so its destructor stops the worker on every return below, early
  // failures included.
  SortAhead sorting(builders);
  for (size_t i = 0; i < builders.size(); ++i) {
    TagBuilder* b = builders[i];
    // Waits until b's sort is finished, or does it here, before its tree is written.
    sorting.ready(i);
    uint32_t offset;
    s = pages.allocate(&offset, 2);
    if (s) s = b->write(&pages, offset, tagOptions(b->def(), format));
    // The directory entry's record-number slot holds the tag's header offset.
    if (s) s = dir.insert(directoryKey(b->def().name), offset);
    if (!s) return fail(s);
  }
  s = dir.flush();
  if (s) s = pages.sync();
  return s ? s : fail(s);
}

Status IndexFile::bumpCounter() {
  // Only a CDX header carries the counter; an IDX needs nothing here.
  if (format_ != IndexFormat::kCdx) return Status::ok();
  uint8_t b[4];
  // The counter is big-endian at byte 8 of the file header; counter_ grows only when that write
  // succeeds.
  cdx::putBe32(b, counter_ + 1);
  Status s = pages_->write(8, b, 4);
  if (s) ++counter_;
  return s;
}

Status IndexFile::flush() {
  if (!pages_->writable()) return Status::ok();
  bool any = false;
  for (auto& t : tags_) {
    bool wrote;
    Status s = t->tree_->flush(&wrote);
    if (!s) return s;
    any |= wrote;
  }
  if (directory_) {
    bool wrote;
    Status s = directory_->flush(&wrote);
    if (!s) return s;
    any |= wrote;
  }
  // The counter is raised only when some tree actually wrote pages.
  return any ? bumpCounter() : Status::ok();
}

Status IndexFile::sync() {
  Status s = flush();
  if (s && pages_->writable()) s = pages_->sync();
  return s;
}

Status IndexFile::addTag(TagBuilder* builder) {
  if (format_ != IndexFormat::kCdx) return Status::notSupported("tags can be added to a CDX only");
  if (!pages_->writable()) return Status::readOnly("index file opened read-only");
  const TagDef& def = builder->def();
  Status s = checkTagDef(def);
  if (!s) return s;
  uint32_t offset;
  s = pages_->allocate(&offset, 2);
  // The new tag is written to fresh pages before any existing tag of that name is touched, so a
  // failed build leaves the directory unchanged.
  if (s) s = builder->write(pages_.get(), offset, tagOptions(def, format_));
  if (!s) return s;
  std::string name = upper(def.name);
  auto old = std::find_if(tags_.begin(), tags_.end(),
                          [&](const auto& t) { return t->info().name == name; });
  if (old != tags_.end()) {
    bool found;
    // A tag of the same name is replaced: its directory entry, found by name and old header
    // offset, and its Tag object are removed.
    s = directory_->remove(directoryKey(name), (*old)->info().headerOffset, &found);
    if (!s) return s;
    tags_.erase(old);
  }
  s = directory_->insert(directoryKey(name), offset);
  if (s) s = addTagObject(name, offset, def.kind);
  if (s) s = directory_->flush();
  // The directory is flushed and the counter raised after each tag change.
  if (s) s = bumpCounter();
  return s;
}

Status IndexFile::deleteTag(std::string_view name) {
  if (format_ != IndexFormat::kCdx)
    return Status::notSupported("tags can be deleted from a CDX only");
  if (!pages_->writable()) return Status::readOnly("index file opened read-only");
  std::string u = upper(name);
  auto it =
      std::find_if(tags_.begin(), tags_.end(), [&](const auto& t) { return t->info().name == u; });
  if (it == tags_.end()) return Status::notFound("no tag " + u);
  bool found;
  // The entry is matched by name and header offset.
  Status s = directory_->remove(directoryKey(u), (*it)->info().headerOffset, &found);
  if (!s) return s;
  tags_.erase(it);
  s = directory_->flush();
  if (s) s = bumpCounter();
  return s;
}

}  // namespace xbase
