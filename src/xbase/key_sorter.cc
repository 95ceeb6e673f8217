#include "xbase/key_sorter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <queue>

namespace xbase {

namespace {

constexpr size_t kWriteChunk = 256 << 10;
constexpr size_t kMaxFanIn = 64;
constexpr size_t kBlockBytes = 1 << 20;
// Bytes a record costs besides its own: its sort slot.
constexpr size_t kSlotBytes = 16;

uint64_t bigEndian8(const char* p, size_t n) {
  uint8_t b[8] = {};
  std::memcpy(b, p, std::min<size_t>(n, 8));
  uint64_t v;
  std::memcpy(&v, b, 8);
  return __builtin_bswap64(v);
}

// Stable LSD radix sort of sort slots by their 8-byte prefix. A pass whose
// byte is the same in every slot is skipped, so blank and short keys (most
// of an address file's tags) cost a counting pass and little else.
template <class SlotT>
void radixByPrefix(std::vector<SlotT>* v, std::vector<SlotT>* scratch) {
  const size_t n = v->size();
  size_t counts[8][256] = {};
  for (const SlotT& s : *v)
    for (int b = 0; b < 8; ++b) ++counts[b][(s.prefix >> (8 * b)) & 0xff];
  scratch->resize(n);
  for (int b = 0; b < 8; ++b) {
    size_t* c = counts[b];
    if (c[((*v)[0].prefix >> (8 * b)) & 0xff] == n) continue;
    size_t sum = 0;
    for (int k = 0; k < 256; ++k) {
      const size_t here = c[k];
      c[k] = sum;
      sum += here;
    }
    for (const SlotT& s : *v) (*scratch)[c[(s.prefix >> (8 * b)) & 0xff]++] = s;
    v->swap(*scratch);
  }
}

}  // namespace

// A sorted run on disk.
struct KeySorter::Run {
  std::string path;
  uint64_t records = 0;
};

// Merges runs: each has a read buffer, the smallest current record wins.
class KeySorter::Merger {
 public:
  Merger(Env* env, size_t recordSize, size_t bufferBytes)
      : env_(env), rec_(recordSize), bufBytes_(std::max(bufferBytes, recordSize)) {}

  Status add(const Run& run) {
    auto r = std::make_unique<Reader>();
    Status s = env_->open(run.path, OpenMode::kReadOnly, &r->file);
    if (!s) return s;
    r->left = run.records;
    s = refill(r.get());
    if (!s) return s;
    readers_.push_back(std::move(r));
    if (readers_.back()->size > 0) heap_.push(readers_.size() - 1);
    return Status::ok();
  }

  // The smallest record, or nullptr at the end.
  Status next(const char** out) {
    *out = nullptr;
    if (heap_.empty()) return Status::ok();
    size_t i = heap_.top();
    heap_.pop();
    Reader* r = readers_[i].get();
    current_.assign(r->buf.data() + r->at, rec_);
    *out = current_.data();
    r->at += rec_;
    if (r->at == r->size) {
      Status s = refill(r);
      if (!s) return s;
    }
    if (r->at < r->size) heap_.push(i);
    return Status::ok();
  }

 private:
  struct Reader {
    std::unique_ptr<File> file;
    uint64_t offset = 0;
    uint64_t left = 0;  // records not yet read into buf
    std::string buf;
    size_t at = 0;
    size_t size = 0;
  };

  Status refill(Reader* r) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(r->left, bufBytes_ / rec_));
    r->buf.resize(n * rec_);
    r->at = 0;
    r->size = n * rec_;
    if (n == 0) return Status::ok();
    Status s = r->file->readExact(r->offset, r->buf.data(), r->size);
    if (!s) return s;
    r->offset += r->size;
    r->left -= n;
    return Status::ok();
  }

  struct Greater {
    const Merger* m;
    bool operator()(size_t a, size_t b) const {
      const Reader& x = *m->readers_[a];
      const Reader& y = *m->readers_[b];
      return std::memcmp(x.buf.data() + x.at, y.buf.data() + y.at, m->rec_) > 0;
    }
  };

  Env* env_;
  size_t rec_;
  size_t bufBytes_;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::priority_queue<size_t, std::vector<size_t>, Greater> heap_{Greater{this}};
  std::string current_;
};

KeySorter::KeySorter(Env* env, std::string tempPrefix, size_t keyLength, size_t memoryBudget)
    : env_(env), prefix_(std::move(tempPrefix)), keyLength_(keyLength), budget_(memoryBudget) {
  size_t perBlock = std::max<size_t>(1, std::min(kBlockBytes, budget_) / recordSize());
  blockShift_ = static_cast<unsigned>(std::bit_width(perBlock) - 1);
  blockMask_ = (size_t{1} << blockShift_) - 1;
}

KeySorter::~KeySorter() {
  merger_.reset();
  for (const auto& run : runs_) (void)env_->remove(run->path);
}

std::string KeySorter::tempName() {
  return prefix_ + "." + std::to_string(seq_++) + ".tmp";
}

Status KeySorter::add(std::string_view key, uint32_t recno) {
  if (finished_) return Status::state("key sorter already finished");
  if (key.size() != keyLength_) return Status::invalid("sort key of the wrong length");
  const size_t rec = recordSize();
  if (records_ > 0 && (records_ + 1) * (rec + kSlotBytes) > budget_) {
    Status s = spill();
    if (!s) return s;
  }
  const size_t block = records_ >> blockShift_;
  if (block == blocks_.size())
    blocks_.emplace_back(new char[(blockMask_ + 1) * rec]);  // no zeroing: all is written
  char* p = blocks_[block].get() + (records_ & blockMask_) * rec;
  std::memcpy(p, key.data(), keyLength_);
  p += keyLength_;
  p[0] = static_cast<char>(recno >> 24);
  p[1] = static_cast<char>(recno >> 16);
  p[2] = static_cast<char>(recno >> 8);
  p[3] = static_cast<char>(recno);
  ++records_;
  ++count_;
  return Status::ok();
}

void KeySorter::sortBuffer() {
  const size_t rec = recordSize();
  order_.resize(records_);
  for (size_t i = 0; i < records_; ++i) {
    order_[i] = {bigEndian8(record(i), rec), static_cast<uint32_t>(i)};
  }
  if (order_.size() < 2) return;
  std::vector<Slot> scratch;
  radixByPrefix(&order_, &scratch);
  if (rec <= 8) return;  // the prefix is the whole record
  // Slots of one prefix are ordered by the rest of their records. Keys added
  // in record order are often in order already (blank keys all are).
  auto tailLess = [this, rec](const Slot& a, const Slot& b) {
    return std::memcmp(record(a.index) + 8, record(b.index) + 8, rec - 8) < 0;
  };
  for (size_t i = 0; i < order_.size();) {
    size_t j = i + 1;
    while (j < order_.size() && order_[j].prefix == order_[i].prefix) ++j;
    if (j - i > 1 && !std::is_sorted(order_.begin() + i, order_.begin() + j, tailLess))
      std::sort(order_.begin() + i, order_.begin() + j, tailLess);
    i = j;
  }
}

Status KeySorter::spill() {
  sortBuffer();
  auto run = std::make_unique<Run>();
  run->path = tempName();
  run->records = order_.size();
  std::unique_ptr<File> file;
  Status s = env_->open(run->path, OpenMode::kCreate, &file);
  if (!s) return s;
  runs_.push_back(std::move(run));  // registered first, so a failure still removes it
  const size_t rec = recordSize();
  std::string chunk;
  uint64_t offset = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    chunk.append(record(order_[i].index), rec);
    if (chunk.size() >= kWriteChunk || i + 1 == order_.size()) {
      s = file->write(offset, chunk.data(), chunk.size());
      if (!s) return s;
      offset += chunk.size();
      chunk.clear();
    }
  }
  ++spilled_;
  records_ = 0;  // the blocks are reused
  order_.clear();
  return Status::ok();
}

// Replaces runs [first, first + n) by one merged run at the end of the list.
Status KeySorter::mergeGroup(size_t first, size_t n) {
  Merger m(env_, recordSize(), budget_ / (n + 1));
  auto out = std::make_unique<Run>();
  out->path = tempName();
  for (size_t i = first; i < first + n; ++i) {
    Status s = m.add(*runs_[i]);
    if (!s) return s;
    out->records += runs_[i]->records;
  }
  std::unique_ptr<File> file;
  Status s = env_->open(out->path, OpenMode::kCreate, &file);
  if (!s) return s;
  std::string outPath = out->path;
  runs_.push_back(std::move(out));
  std::string chunk;
  uint64_t offset = 0;
  for (;;) {
    const char* r;
    s = m.next(&r);
    if (!s) return s;
    if (r) chunk.append(r, recordSize());
    if (chunk.size() >= kWriteChunk || (!r && !chunk.empty())) {
      s = file->write(offset, chunk.data(), chunk.size());
      if (!s) return s;
      offset += chunk.size();
      chunk.clear();
    }
    if (!r) break;
  }
  for (size_t i = first; i < first + n; ++i) (void)env_->remove(runs_[i]->path);
  runs_.erase(runs_.begin() + first, runs_.begin() + first + n);
  return Status::ok();
}

Status KeySorter::finish() {
  if (finished_) return Status::ok();
  finished_ = true;
  if (runs_.empty()) {
    sortBuffer();
    return Status::ok();
  }
  if (records_ > 0) {
    Status s = spill();
    if (!s) return s;
  }
  blocks_.clear();  // everything is on disk now; the merge gets the memory
  size_t fanIn =
      std::clamp<size_t>(budget_ / std::max<size_t>(recordSize() * 16, 4096), 2, kMaxFanIn);
  while (runs_.size() > fanIn) {
    Status s = mergeGroup(0, fanIn);
    if (!s) return s;
  }
  merger_ = std::make_unique<Merger>(env_, recordSize(), budget_ / (runs_.size() + 1));
  for (const auto& run : runs_) {
    Status s = merger_->add(*run);
    if (!s) return s;
  }
  return Status::ok();
}

Status KeySorter::next(std::string_view* key, uint32_t* recno, bool* done) {
  if (!finished_) return Status::state("key sorter not finished");
  const char* r = nullptr;
  if (merger_) {
    Status s = merger_->next(&r);
    if (!s) return s;
  } else if (pos_ < order_.size()) {
    // The slots are in order but the records are not: fetch ahead.
    if (pos_ + 8 < order_.size()) __builtin_prefetch(record(order_[pos_ + 8].index));
    r = record(order_[pos_++].index);
  }
  *done = r == nullptr;
  if (!r) return Status::ok();
  *key = std::string_view(r, keyLength_);
  const auto* p = reinterpret_cast<const uint8_t*>(r + keyLength_);
  *recno = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  return Status::ok();
}

}  // namespace xbase
