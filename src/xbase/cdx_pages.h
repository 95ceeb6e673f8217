// Page-level access to one index file: bounds-checked node reads, writes and
// allocation of new pages at the end. Shared by the directory and all tags.
#pragma once

#include <cstdint>
#include <memory>

#include "xbase/cdx_header.h"
#include "xbase/env.h"
#include "xbase/status.h"

namespace xbase::cdx {

class PageFile {
 public:
  PageFile(std::unique_ptr<File> file, uint64_t size, bool writable)
      : file_(std::move(file)), end_(size - size % kPageSize), writable_(writable) {}

  bool writable() const { return writable_; }
  // End of the allocated space (the file size, rounded down to whole pages,
  // plus pages handed out since).
  uint64_t end() const { return end_; }
  uint64_t pageCount() const { return end_ / kPageSize; }

  // A node can sit on any page boundary past the first header.
  bool validNode(uint32_t offset) const {
    return offset % kPageSize == 0 && offset >= kHeaderSize && uint64_t{offset} + kPageSize <= end_;
  }
  // Reads the 512 bytes of a node; kCorrupt when the offset cannot hold one.
  Status readNode(uint32_t offset, uint8_t* page);
  Status read(uint64_t offset, void* buf, size_t n) { return file_->readExact(offset, buf, n); }
  Status write(uint64_t offset, const void* data, size_t n);
  // Hands out `pages` consecutive new pages at the end of the file.
  Status allocate(uint32_t* offset, uint32_t pages = 1);
  Status sync() { return file_->sync(); }

 private:
  std::unique_ptr<File> file_;
  uint64_t end_;
  bool writable_;
};

}  // namespace xbase::cdx
