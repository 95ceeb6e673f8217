// Reading one memo from each of the three layouts. Every length comes from
// the file, so each is checked against the file size before it sizes a buffer.
#include <algorithm>
#include <cstring>

#include "xbase/memo_impl.h"

namespace xbase {

namespace {

// Covers the block header and the whole text of a typical short memo, so
// most reads take one call.
constexpr size_t kFirstRead = 1024;
constexpr size_t kScanChunk = 16384;
constexpr unsigned char kDbt3End = 0x1A;
constexpr unsigned char kDbt4Fill = 0x1F;

std::string blockName(uint32_t block) {
  return "memo block " + std::to_string(block);
}

}  // namespace

Status MemoFile::Impl::refreshSize() {
  uint64_t size = 0;
  Status s = file->size(&size);
  if (!s) return s;
  fileSize = size;
  if (!readOnly) {
    uint64_t endBlock = blocksFor(size);
    if (endBlock > nextBlock)
      nextBlock = static_cast<uint32_t>(std::min<uint64_t>(endBlock, UINT32_MAX));
  }
  return Status::ok();
}

Status MemoFile::Impl::checkBlock(uint32_t block) {
  if (block < firstBlock)
    return Status::corrupt(blockName(block) + " lies inside the header of " + name() +
                           " (memos start at block " + std::to_string(firstBlock) + ")");
  // A DBT III memo has no block header, but even it needs one byte.
  uint64_t need = kind == MemoKind::kDbt3 ? 1 : kMemoBlockHeaderSize;
  if (offsetOf(block) + need > fileSize) {
    Status s = refreshSize();
    if (!s) return s;
    if (offsetOf(block) + need > fileSize)
      return Status::corrupt(blockName(block) + " is past the end of " + name() + " (" +
                             std::to_string(fileSize) + " bytes)");
  }
  return Status::ok();
}

namespace {

// Reads the block header and the start of the text into out; *got is how
// many bytes arrived (at least the 8 header bytes).
Status readStart(MemoFile::Impl* m, uint32_t block, std::string* out, size_t* got) {
  uint64_t offset = m->offsetOf(block);
  size_t want = static_cast<size_t>(std::min<uint64_t>(kFirstRead, m->fileSize - offset));
  out->resize(want);
  Status s = m->file->read(offset, out->data(), want, got);
  if (!s) return s;
  if (*got < kMemoBlockHeaderSize)
    return Status::corrupt(blockName(block) + " of " + m->name() + " is cut short");
  return Status::ok();
}

// Turns out (block header plus got - 8 text bytes) into the length bytes of
// text, reading whatever did not arrive with the first read.
Status finishRead(MemoFile::Impl* m, uint32_t block, uint64_t length, size_t got,
                  std::string* out) {
  if (length > MemoFile::kMaxLength)
    return Status::corrupt(blockName(block) + " of " + m->name() + " claims " +
                           std::to_string(length) + " bytes, more than any memo holds");
  uint64_t offset = m->offsetOf(block);
  uint64_t end = offset + kMemoBlockHeaderSize + length;
  if (end > m->fileSize) {
    Status s = m->refreshSize();
    if (!s) return s;
    if (end > m->fileSize) {
      uint64_t start = offset + kMemoBlockHeaderSize;
      uint64_t present = m->fileSize > start ? m->fileSize - start : 0;
      return Status::corrupt(blockName(block) + " of " + m->name() + " claims " +
                             std::to_string(length) + " bytes but only " + std::to_string(present) +
                             " follow it in the file");
    }
  }
  size_t have = std::min<size_t>(got - kMemoBlockHeaderSize, static_cast<size_t>(length));
  std::memmove(out->data(), out->data() + kMemoBlockHeaderSize, have);
  out->resize(static_cast<size_t>(length));
  if (have == length) return Status::ok();
  Status s = m->file->readExact(offset + kMemoBlockHeaderSize + have, out->data() + have,
                                static_cast<size_t>(length) - have);
  if (s.code() == Code::kCorrupt)
    return Status::corrupt(blockName(block) + " of " + m->name() + " is cut short");
  return s;
}

}  // namespace

Status MemoFile::Impl::readFpt(uint32_t block, std::string* out, uint32_t* type) {
  Status s = checkBlock(block);
  if (!s) return s;
  size_t got = 0;
  s = readStart(this, block, out, &got);
  if (!s) return s;
  const auto* h = reinterpret_cast<const unsigned char*>(out->data());
  if (type) *type = loadBe32(h);
  return finishRead(this, block, loadBe32(h + 4), got, out);
}

Status MemoFile::Impl::readDbt4(uint32_t block, std::string* out) {
  Status s = checkBlock(block);
  if (!s) return s;
  size_t got = 0;
  s = readStart(this, block, out, &got);
  if (!s) return s;
  const auto* h = reinterpret_cast<const unsigned char*>(out->data());
  // FF FF 08 00 in the files seen; one reader documents FF FF 08 08.
  if (h[0] != 0xFF || h[1] != 0xFF || h[2] != 0x08 || (h[3] != 0x00 && h[3] != 0x08))
    return Status::corrupt(blockName(block) + " of " + name() + " does not start a memo");
  uint32_t stored = loadLe32(h + 4);  // counts the 8-byte block header too
  if (stored < kMemoBlockHeaderSize)
    return Status::corrupt(blockName(block) + " of " + name() + " has length " +
                           std::to_string(stored) + ", shorter than its own header");
  s = finishRead(this, block, stored - kMemoBlockHeaderSize, got, out);
  if (!s) return s;
  // Some writers fill the rest of the block with 0x1F, inside the stored length.
  size_t keep = out->find_last_not_of(static_cast<char>(kDbt4Fill));
  out->resize(keep == std::string::npos ? 0 : keep + 1);
  return Status::ok();
}

Status MemoFile::Impl::readDbt3(uint32_t block, std::string* out) {
  Status s = checkBlock(block);
  if (!s) return s;
  // No length is stored: the text runs to the first 0x1A (two are written,
  // some files have one) or, in a damaged file, to the end of the file.
  uint64_t offset = offsetOf(block);
  size_t chunk = kFirstRead;
  while (true) {
    size_t old = out->size();
    out->resize(old + chunk);
    size_t got = 0;
    s = file->read(offset + old, out->data() + old, chunk, &got);
    if (!s) return s;
    out->resize(old + got);
    size_t end = out->find(static_cast<char>(kDbt3End), old);
    if (end != std::string::npos) {
      out->resize(end);
      return Status::ok();
    }
    if (got < chunk) return Status::ok();
    if (out->size() > MemoFile::kMaxLength)
      return Status::corrupt(blockName(block) + " of " + name() +
                             " has no end mark within 256 MiB");
    chunk = kScanChunk;
  }
}

}  // namespace xbase
