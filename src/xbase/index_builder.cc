#include "xbase/index_builder.h"

#include "xbase/cdx_header.h"
#include "xbase/cdx_writer.h"

namespace xbase {

Status checkTagSpec(const TagSpec& spec) {
  if (spec.name.empty() || spec.name.size() > 10) {
    return Status::invalid("tag name must have 1 to 10 characters");
  }
  for (char c : spec.name) {
    if (static_cast<unsigned char>(c) <= ' ') return Status::invalid("tag name with blanks");
  }
  if (spec.keyLength == 0 || spec.keyLength > cdx::kMaxKeyLength) {
    return Status::invalid("key length must be 1 to 240 bytes");
  }
  if (spec.keyExpr.size() + spec.forExpr.size() + 2 > 512) {
    return Status::invalid("key and FOR expressions longer than 510 bytes");
  }
  return Status::ok();
}

TagBuilder::TagBuilder(Env* env, const std::string& tempPrefix, TagSpec spec, size_t memoryBudget)
    : spec_(std::move(spec)),
      sorter_(env, tempPrefix + "." + spec_.name, spec_.keyLength, memoryBudget) {}

Status TagBuilder::add(std::string_view key, uint32_t recno) {
  if (key.size() > spec_.keyLength) return Status::invalid("key longer than the tag's key length");
  if (key.size() == spec_.keyLength) return sorter_.add(key, recno);
  padded_.assign(key);
  padded_.resize(spec_.keyLength, padByte(spec_.kind));
  return sorter_.add(padded_, recno);
}

Status TagBuilder::write(cdx::PageFile* pages, uint32_t headerOffset, uint8_t options) {
  if (written_) return Status::state("tag builder already written");
  written_ = true;
  Status s = checkTagSpec(spec_);
  if (!s) return s;
  s = sorter_.finish();
  if (!s) return s;
  cdx::NodeFormat format{spec_.keyLength, padByte(spec_.kind), 1};
  cdx::TreeWriter writer(pages, format);
  const uint64_t total = sorter_.count();
  int reported = -1;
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
    if (spec_.unique && havePrev && key == prevKey) continue;
    if (spec_.unique) {
      prevKey.assign(key);
      havePrev = true;
    }
    s = writer.add(key, recno);
    if (!s) return s;
    if ((done & 1023) == 0) report(done);
  }
  cdx::Header h;
  s = writer.finish(&h.root);
  if (!s) return s;
  h.keyLength = spec_.keyLength;
  h.options = options;
  h.descending = spec_.descending;
  h.keyExpr = spec_.keyExpr;
  h.forExpr = spec_.forExpr;
  uint8_t bytes[cdx::kHeaderSize];
  s = cdx::formatHeader(h, bytes);
  if (!s) return s;
  s = pages->write(headerOffset, bytes, sizeof bytes);
  if (s) report(total);
  return s;
}

}  // namespace xbase
