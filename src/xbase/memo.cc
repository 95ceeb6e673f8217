#include "xbase/memo.h"

#include <algorithm>
#include <cstring>

#include "xbase/memo_impl.h"

namespace xbase {

namespace {

constexpr uint32_t kMaxBlock = UINT32_MAX;
// A header pointer this far past the end of the file cannot be a memo still
// being written by someone else; the header is damaged and the file end wins.
constexpr uint64_t kMaxPointerGap = MemoFile::kMaxLength;
// Above this the append buffer is released again instead of kept for reuse.
constexpr size_t kKeepScratch = 1u << 20;

uint32_t firstBlockFor(uint32_t blockSize) {
  return (kMemoHeaderSize + blockSize - 1) / blockSize;
}

// Parses the header of an opened file and places the append point.
Status parseHeader(MemoFile::Impl* m, const unsigned char* h) {
  uint32_t headerNext = 0;
  switch (m->kind) {
    case MemoKind::kFpt:
      headerNext = loadBe32(h);
      m->blockSize = loadBe16(h + 6);
      if (m->blockSize == 0)
        return Status::corrupt("memo file " + m->name() + " has block size 0 in its header");
      break;
    case MemoKind::kDbt3:
      headerNext = loadLe32(h);
      m->blockSize = 512;
      break;
    case MemoKind::kDbt4:
      headerNext = loadLe32(h);
      m->blockSize = loadLe16(h + 20);
      if (m->blockSize == 0) m->blockSize = 512;
      break;
  }
  m->firstBlock = firstBlockFor(m->blockSize);
  m->headerNextBlock = headerNext;

  uint64_t endBlock = m->blocksFor(m->fileSize);
  uint64_t next = std::max<uint64_t>(endBlock, m->firstBlock);
  // The last memo may be unpadded, so the header may point past the file end;
  // honour it unless it is implausibly far.
  if (headerNext > next && m->offsetOf(headerNext) <= m->fileSize + kMaxPointerGap)
    next = headerNext;
  m->nextBlock = static_cast<uint32_t>(std::min<uint64_t>(next, kMaxBlock));
  return Status::ok();
}

}  // namespace

MemoFile::MemoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MemoFile::~MemoFile() {
  if (impl_ && impl_->file) (void)flushHeader();  // best effort; open copes without it
}

Status MemoFile::create(Env* env, const std::string& path, uint32_t blockSize,
                        std::unique_ptr<MemoFile>* out) {
  if (blockSize == 0 || blockSize > 65535)
    return Status::invalid("memo block size " + std::to_string(blockSize) + " is outside 1..65535");
  auto m = std::make_unique<Impl>();
  m->env = env;
  m->path = path;
  m->kind = MemoKind::kFpt;
  m->readOnly = false;
  m->blockSize = blockSize;
  m->firstBlock = firstBlockFor(blockSize);
  m->nextBlock = m->firstBlock;
  m->headerNextBlock = m->firstBlock;

  Status s = env->open(path, OpenMode::kCreate, &m->file);
  if (!s) return s;
  // The header fills whole blocks so the first memo starts on a block boundary
  // even for block sizes that do not divide 512.
  std::string header(m->offsetOf(m->firstBlock), '\0');
  auto* h = reinterpret_cast<unsigned char*>(header.data());
  storeBe32(h, m->firstBlock);
  storeBe16(h + 6, static_cast<uint16_t>(blockSize));
  s = m->file->write(0, header.data(), header.size());
  if (s) s = m->file->sync();
  if (s) s = env->syncDir(path);
  if (!s) {
    m->file.reset();
    (void)env->remove(path);  // a half-made file would only fail later opens
    return s;
  }
  m->fileSize = header.size();
  *out = std::make_unique<MemoFile>(std::move(m));
  return Status::ok();
}

Status MemoFile::open(Env* env, const std::string& path, MemoKind kind, bool readOnly,
                      std::unique_ptr<MemoFile>* out) {
  auto m = std::make_unique<Impl>();
  m->env = env;
  m->path = path;
  m->kind = kind;
  m->readOnly = readOnly || kind != MemoKind::kFpt;

  Status s = env->open(path, m->readOnly ? OpenMode::kReadOnly : OpenMode::kReadWrite, &m->file);
  if (!s) return s;
  s = m->file->size(&m->fileSize);
  if (!s) return s;
  if (m->fileSize < kMemoHeaderSize)
    return Status::corrupt("memo file " + m->name() + " is " + std::to_string(m->fileSize) +
                           " bytes, shorter than its 512-byte header");
  unsigned char header[kMemoHeaderSize];
  s = m->file->readExact(0, header, sizeof header);
  if (!s)
    return s.code() == Code::kCorrupt
               ? Status::corrupt("memo file " + m->name() + " ends inside its header")
               : s;
  s = parseHeader(m.get(), header);
  if (!s) return s;
  *out = std::make_unique<MemoFile>(std::move(m));
  return Status::ok();
}

Status MemoFile::append(std::string_view data, uint32_t type, uint32_t* block) {
  Impl* m = impl_.get();
  if (m->kind != MemoKind::kFpt)
    return Status::readOnly("dBASE memo file " + m->name() + " can only be read");
  if (m->readOnly) return Status::readOnly("memo file " + m->name() + " is open read-only");
  if (data.empty()) {
    *block = 0;
    return Status::ok();
  }
  if (data.size() > kMaxLength)
    return Status::invalid("a memo of " + std::to_string(data.size()) +
                           " bytes is longer than the 256 MiB limit");
  uint64_t bytes = kMemoBlockHeaderSize + data.size();
  uint32_t count = static_cast<uint32_t>(m->blocksFor(bytes));  // bytes is at most 256 MiB + 8
  uint32_t start = m->nextBlock;
  if (uint64_t{start} + count > kMaxBlock)
    return Status::notSupported("memo file " + m->name() + " is full (block numbers run out)");

  // Block header, text and zero padding go out in one write.
  size_t total = static_cast<size_t>(count) * m->blockSize;
  m->scratch.resize(total);
  auto* p = reinterpret_cast<unsigned char*>(m->scratch.data());
  storeBe32(p, type);
  storeBe32(p + 4, static_cast<uint32_t>(data.size()));
  std::memcpy(p + kMemoBlockHeaderSize, data.data(), data.size());
  std::memset(p + bytes, 0, total - bytes);
  uint64_t offset = m->offsetOf(start);
  Status s = m->file->write(offset, p, total);
  if (m->scratch.capacity() > kKeepScratch) std::string().swap(m->scratch);
  // On failure nothing points at the partial blocks; the next append reuses them.
  if (!s) return s;

  m->fileSize = std::max(m->fileSize, offset + total);
  m->nextBlock = start + count;
  if (!m->deferHeader) {
    s = flushHeader();
    if (!s) return s;  // the blocks are abandoned; the old pointer stays valid
  }
  *block = start;
  return Status::ok();
}

void MemoFile::setDeferHeader(bool defer) {
  impl_->deferHeader = defer;
}

Status MemoFile::flushHeader() {
  Impl* m = impl_.get();
  if (m->readOnly || m->headerNextBlock == m->nextBlock) return Status::ok();
  unsigned char next[4];
  storeBe32(next, m->nextBlock);
  Status s = m->file->write(0, next, sizeof next);
  if (!s) return s;
  m->headerNextBlock = m->nextBlock;
  return Status::ok();
}

Status MemoFile::sync() {
  if (impl_->readOnly) return Status::ok();
  Status s = flushHeader();
  if (!s) return s;
  return impl_->file->sync();
}

Status MemoFile::read(uint32_t block, std::string* out, uint32_t* type) {
  Impl* m = impl_.get();
  out->clear();
  if (type) *type = kTypeText;
  if (block == 0) return Status::ok();
  Status s;
  switch (m->kind) {
    case MemoKind::kFpt:
      s = m->readFpt(block, out, type);
      break;
    case MemoKind::kDbt3:
      s = m->readDbt3(block, out);
      break;
    case MemoKind::kDbt4:
      s = m->readDbt4(block, out);
      break;
  }
  if (!s) out->clear();
  return s;
}

MemoKind MemoFile::kind() const {
  return impl_->kind;
}
uint32_t MemoFile::blockSize() const {
  return impl_->blockSize;
}
uint32_t MemoFile::nextFreeBlock() const {
  return impl_->nextBlock;
}
const std::string& MemoFile::path() const {
  return impl_->path;
}

}  // namespace xbase
