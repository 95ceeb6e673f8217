// Fuzz target: the CDX / compact IDX reader and updater on arbitrary bytes.
// The input is opened as a CDX and as an IDX; every tag is listed, checked,
// walked both ways (bounded), sought, and then changed through a writable
// open, which must fail cleanly on a damaged tree rather than crash.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "xbase/index_cursor.h"
#include "xbase/index_file.h"

namespace {

using xbase::Env;
using xbase::IndexCursor;
using xbase::IndexFile;
using xbase::IndexFormat;
using xbase::KeyKind;
using xbase::Tag;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void readTag(Tag* tag, bool binary) {
  (void)tag->setKeyKind(binary ? KeyKind::kBinary : KeyKind::kCharacter);
  uint64_t n;
  (void)tag->check(&n);
  (void)tag->count(&n);
  IndexCursor c(tag);
  int steps = 0;
  for (auto s = c.first(); s && c.valid() && steps < 5000; s = c.next()) ++steps;
  for (auto s = c.last(); s && c.valid() && steps < 10000; s = c.prev()) ++steps;
  const char* probes[] = {"", "A", "M", "\x80", "\xff\xff"};
  for (const char* p : probes) {
    if (c.seek(p) && c.valid()) (void)c.next();
    if (c.seekPrefix(p) && c.valid()) (void)c.prev();
  }
}

void readAll(const std::string& path, IndexFormat format) {
  std::unique_ptr<IndexFile> f;
  if (!IndexFile::open(Env::posix(), path, false, &f, format)) return;
  for (size_t t = 0; t < f->tagCount() && t < 64; ++t) {
    readTag(f->tag(t), false);
    readTag(f->tag(t), true);
  }
}

void changeAll(const std::string& path) {
  std::unique_ptr<IndexFile> f;
  if (!IndexFile::open(Env::posix(), path, true, &f)) return;
  for (size_t t = 0; t < f->tagCount() && t < 8; ++t) {
    Tag* tag = f->tag(t);
    for (uint32_t i = 0; i < 40; ++i) {
      if (!tag->insert(std::string(1, static_cast<char>('A' + i % 26)), 1 + i * 4099)) break;
    }
    (void)tag->remove("A", 1);
    uint64_t n;
    (void)tag->check(&n);
  }
  (void)f->deleteTag("A");
  (void)f->flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_cdx_" + std::to_string(getpid()) + ".cdx";
  writeFile(path, data, size);
  readAll(path, IndexFormat::kCdx);
  readAll(path, IndexFormat::kIdx);
  changeAll(path);
  return 0;
}
