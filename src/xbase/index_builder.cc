/*
 * Checks tag definitions and writes one tag's tree and header from its collected (key, record
 * number) pairs. TagBuilder::add pads each key to the tag's key length before handing it to the
 * sorter, so every stored key is exactly keyLength bytes. write drains the sorter in order into a
 * TreeWriter, drops repeated keys for unique tags, then formats the tag header and stores it at
 * the given offset. sortInMemory may run earlier, possibly on another thread, for sorts that
 * stayed in memory.
 */
#include "xbase/index_builder.h"

#include "xbase/cdx_header.h"
#include "xbase/cdx_writer.h"

namespace xbase {

Status checkTagDef(const TagDef& def) {
  if (def.name.empty() || def.name.size() > 10) {
    return Status::invalid("tag name must have 1 to 10 characters");
  }
  for (char c : def.name) {
    if (static_cast<unsigned char>(c) <= ' ') return Status::invalid("tag name with blanks");
  }
  if (def.keyLength == 0 || def.keyLength > cdx::kMaxKeyLength) {
    return Status::invalid("key length must be 1 to 240 bytes");
  }
  // Both expressions plus two bytes must fit in 512; a 300-byte key expression leaves at most 210
  // bytes for the FOR expression.
  if (def.keyExpr.size() + def.forExpr.size() + 2 > 512) {
    return Status::invalid("key and FOR expressions longer than 510 bytes");
  }
  return Status::ok();
}

TagBuilder::TagBuilder(Env* env, const std::string& tempPrefix, TagDef def, size_t memoryBudget)
    : def_(std::move(def)),
      sorter_(env, tempPrefix + "." + def_.name, def_.keyLength, memoryBudget) {}

Status TagBuilder::add(std::string_view key, uint32_t recno) {
  if (key.size() > def_.keyLength) return Status::invalid("key longer than the tag's key length");
  if (key.size() == def_.keyLength) return sorter_.add(key, recno);
  // padded_ is reused across calls and filled with the kind's pad byte up to keyLength, so the
  // sorter only ever sees full-length keys.
  padded_.assign(key);
  padded_.resize(def_.keyLength, padByte(def_.kind));
  return sorter_.add(padded_, recno);
}

void TagBuilder::sortInMemory() {
  if (sorter_.spilledRuns() == 0) (void)sorter_.finish();
}

Status TagBuilder::write(cdx::PageFile* pages, uint32_t headerOffset, uint8_t options) {
  if (written_) return Status::state("tag builder already written");
  // Set before any check, so even a failed write makes later calls return kState.
  written_ = true;
  Status s = checkTagDef(def_);
  if (!s) return s;
  s = sorter_.finish();
  if (!s) return s;
  cdx::NodeFormat format{def_.keyLength, padByte(def_.kind), 1};
  cdx::TreeWriter writer(pages, format);
  const uint64_t total = sorter_.count();
  int reported = -1;
  // Percent is done * 100 / total and is reported only when it changes; with 5000 keys, done =
  // 1024 reports 20. An empty tag reports 100.
  auto report = [&](uint64_t done) {
    int pct = total ? static_cast<int>(done * 100 / total) : 100;
    if (progress_ && pct != reported) progress_(pct);
    reported = pct;
  };
  report(0);
  std::string prevKey;
  bool havePrev = false;
  for (uint64_t done = 0;; ++done) {
    std::string_view key;
    uint32_t recno;
    bool end;
    s = sorter_.next(&key, &recno, &end);
    if (!s) return s;
    if (end) break;
    // Equal keys leave the sorter next to each other, so keeping the first and skipping the rest
    // leaves one entry per key.
    if (def_.unique && havePrev && key == prevKey) continue;
    if (def_.unique) {
      prevKey.assign(key);
      havePrev = true;
    }
    s = writer.add(key, recno);
    if (!s) return s;
    // Progress is checked only every 1024 entries, when the low ten bits of done are zero.
    if ((done & 1023) == 0) report(done);
  }
  cdx::Header h;
  s = writer.finish(&h.root);
  if (!s) return s;
  h.keyLength = def_.keyLength;
  h.options = options;
  h.descending = def_.descending;
  h.keyExpr = def_.keyExpr;
  h.forExpr = def_.forExpr;
  uint8_t bytes[cdx::kHeaderSize];
  s = cdx::formatHeader(h, bytes);
  if (!s) return s;
  s = pages->write(headerOffset, bytes, sizeof bytes);
  // 100 percent is reported only once the header is stored.
  if (s) report(total);
  return s;
}

}  // namespace xbase
