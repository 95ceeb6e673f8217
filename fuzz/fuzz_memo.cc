// Fuzz target: the memo readers (FPT, dBASE III and IV DBT) and the FPT
// append path, on arbitrary bytes. Block numbers to try come from bytes 8-23
// (unused header space, so mutating them keeps the header valid) and from
// the header's own next-free pointer; then each file is walked from its first
// block the way a repair tool would.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "xbase/memo.h"

namespace {

using xbase::Env;
using xbase::MemoFile;
using xbase::MemoKind;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Blocks a memo of n bytes occupies in each layout, as a walker steps over it.
uint32_t span(MemoKind kind, uint32_t blockSize, size_t n) {
  size_t overhead = kind == MemoKind::kDbt3 ? 1 : 8;  // DBT III: the 0x1A end mark
  return static_cast<uint32_t>((n + overhead + blockSize - 1) / blockSize);
}

void readAll(const std::string& path, MemoKind kind, const uint8_t* data, size_t size) {
  std::unique_ptr<MemoFile> m;
  if (!MemoFile::open(Env::posix(), path, kind, true, &m)) return;
  std::string text;
  uint32_t type = 0;
  for (size_t at = 8; at + 4 <= 24 && at + 4 <= size; at += 4)
    (void)m->read(le32(data + at), &text, &type);
  (void)m->read(m->nextFreeBlock(), &text, &type);

  uint32_t first = (512 + m->blockSize() - 1) / m->blockSize();
  uint32_t block = first;
  for (int step = 0; step < 64; ++step) {
    if (!m->read(block, &text, &type)) break;
    uint32_t next = block + span(kind, m->blockSize(), text.size());
    if (next <= block) break;
    block = next;
  }
}

// A writable FPT must take a new memo without harming the old ones and give
// it back unchanged.
void appendOne(const std::string& path) {
  std::unique_ptr<MemoFile> m;
  if (!MemoFile::open(Env::posix(), path, MemoKind::kFpt, false, &m)) return;
  uint32_t first = (512 + m->blockSize() - 1) / m->blockSize();
  std::string before;
  bool hadFirst = static_cast<bool>(m->read(first, &before));
  const std::string text = "appended by the fuzzer\r\n";
  uint32_t block = 0;
  if (!m->append(text, MemoFile::kTypeText, &block)) return;
  std::string back;
  if (!m->read(block, &back) || back != text) std::abort();
  std::string after;
  if (hadFirst && block != first && (!m->read(first, &after) || after != before)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/qp-fuzz-memo-" + std::to_string(getpid()) + ".fpt";
  writeFile(path, data, size);
  readAll(path, MemoKind::kFpt, data, size);
  readAll(path, MemoKind::kDbt3, data, size);
  readAll(path, MemoKind::kDbt4, data, size);
  appendOne(path);
  return 0;
}
