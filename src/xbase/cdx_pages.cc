/*
 * Wraps one index file so node reads are bounds-checked, and writes and page allocation are
 * refused on a read-only file. Allocation only moves the in-memory end.
 */
#include "xbase/cdx_pages.h"

namespace xbase::cdx {

Status PageFile::readNode(uint32_t offset, uint8_t* page) {
  if (!validNode(offset)) {
    return Status::corrupt("index node offset " + std::to_string(offset) + " outside the file");
  }
  return file_->readExact(offset, page, kPageSize);
}

Status PageFile::write(uint64_t offset, const void* data, size_t n) {
  if (!writable_) return Status::readOnly("index file opened read-only");
  return file_->write(offset, data, n);
}

Status PageFile::allocate(uint32_t* offset, uint32_t pages) {
  if (!writable_) return Status::readOnly("index file opened read-only");
  uint64_t next = end_ + uint64_t{pages} * kPageSize;
  // The limit keeps every page offset within 32 bits, since offsets are handed out as uint32_t.
  if (next > 0xFFFFFE00u) return Status::notSupported("index file would pass 4 GB");
  *offset = static_cast<uint32_t>(end_);
  end_ = next;
  return Status::ok();
}

}  // namespace xbase::cdx
