// A FoxPro compound index (CDX: several tags plus a tag directory) or a
// compact single-order IDX, worked on as key bytes and record numbers. The
// caller evaluates key and FOR expressions; this layer only stores, orders and
// finds (key, record number) entries, ordered by unsigned key bytes, then
// record number.
//
//   std::unique_ptr<IndexFile> cdx;
//   Status s = IndexFile::open(env, "people.cdx", true, &cdx);
//   Tag* tag = cdx->findTag("NAME");
//   tag->setKeyKind(KeyKind::kCharacter);
//   tag->insert(characterKey("SMITH", 30), 17);
//   IndexCursor c(tag);
//   c.seek("SMITH");
//   s = cdx->flush();
//
// Changes are kept in memory until flush() (or earlier, once a tag holds
// about a thousand changed nodes); the destructor flushes too, but only
// flush() reports a failure. Pages freed by removes or tag deletion are left
// unused rather than put on the free list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/env.h"
#include "xbase/index_builder.h"
#include "xbase/index_key.h"
#include "xbase/status.h"

namespace xbase {

namespace cdx {
class PageFile;
class Tree;
}  // namespace cdx

enum class IndexFormat { kAuto, kCdx, kIdx };

struct TagInfo {
  std::string name;  // upper case; for an IDX the file's base name without extension
  std::string keyExpr;
  std::string forExpr;  // empty: none
  uint16_t keyLength = 0;
  uint8_t options = 0;      // the raw options byte
  bool descending = false;  // entries are stored ascending all the same; walk it last to first
  std::string collation;    // non-empty: a foreign collation, read and walk only
  uint32_t headerOffset = 0;

  bool unique() const { return options & 0x01; }
  bool nullable() const { return options & 0x02; }
  bool candidate() const { return options & 0x04; }
  bool hasFor() const { return options & 0x08; }
  bool foreignCollation() const { return !collation.empty(); }
};

class IndexFile;

class Tag {
 public:
  ~Tag();
  const TagInfo& info() const { return info_; }

  // Whether keys pad with blanks (character) or zero bytes; the file does not
  // record it, so tags opened from disk start as kCharacter until told.
  KeyKind keyKind() const { return kind_; }
  Status setKeyKind(KeyKind kind);

  // Keys of up to keyLength bytes are padded with the pad byte. Inserting an
  // entry that exists changes nothing; in a UNIQUE tag, neither does
  // inserting a key that some record already has.
  Status insert(std::string_view key, uint32_t recno);
  // kNotFound when the entry is not there.
  Status remove(std::string_view key, uint32_t recno);

  Status count(uint64_t* entries);

  // Sets bit r of a caller-owned bit set (words[r >> 6] |= 1ull << (r & 63))
  // for the record number r of every entry with lo <= key and key < hi, each
  // bound compared over its own length: an entry is in when the first
  // lo.size() bytes of its key are >= lo and its first hi.size() bytes are
  // < hi. An empty lo starts at the first entry, an empty hi runs to the
  // last. Record numbers above maxRecno are skipped, so words needs
  // maxRecno / 64 + 1 elements. Walks the leaves in key order whatever the
  // tag's direction; kInvalidArgument for a bound longer than the key,
  // kCorrupt for a damaged tree.
  //
  //   std::vector<uint64_t> bits(recordCount / 64 + 1);
  //   tag->markRange("SMITH", "SMITI", bits.data(), recordCount);
  Status markRange(std::string_view lo, std::string_view hi, uint64_t* words, uint32_t maxRecno);

  // Structural check of the whole tree: kCorrupt naming the first fault;
  // *entries gets the number of keys.
  Status check(uint64_t* entries);

 private:
  friend class IndexFile;
  friend class IndexCursor;
  Tag(TagInfo info, KeyKind kind, std::unique_ptr<cdx::Tree> tree);
  Status fullKey(std::string_view key, std::string* out) const;
  Status writable() const;

  TagInfo info_;
  KeyKind kind_;
  std::unique_ptr<cdx::Tree> tree_;
  std::string scratch_;
};

class IndexFile {
 public:
  // Opens a CDX or compact IDX (kAuto tells them apart by the header).
  // kCorrupt for a damaged header or directory, kNotSupported for an old
  // non-compact IDX.
  static Status open(Env* env, const std::string& path, bool writable,
                     std::unique_ptr<IndexFile>* out, IndexFormat format = IndexFormat::kAuto);
  // Writes a new file at path from the builders, in the given tag order (an
  // IDX takes exactly one). Builds into a fresh file so that a rebuild can
  // go to a temporary name and be renamed over the old index; on failure the
  // partial file is removed.
  static Status create(Env* env, const std::string& path, IndexFormat format,
                       const std::vector<TagBuilder*>& builders);

  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  IndexFormat format() const { return format_; }
  // Tags in creation order (order of their headers in the file).
  size_t tagCount() const { return tags_.size(); }
  Tag* tag(size_t i) { return tags_[i].get(); }
  // By name, ignoring ASCII case; nullptr when absent.
  Tag* findTag(std::string_view name);

  // CDX only: writes the builder's tag at the end of the file and lists it,
  // replacing a tag of the same name (whose Tag object then goes away).
  Status addTag(TagBuilder* builder);
  // CDX only; kNotFound when absent. The tag's pages are abandoned.
  Status deleteTag(std::string_view name);

  // Writes every changed node and bumps the change counter when anything
  // was written.
  Status flush();
  // flush(), then makes the file durable (fsync).
  Status sync();
  uint32_t changeCounter() const { return counter_; }

 private:
  IndexFile(Env* env, std::string path, IndexFormat format, std::unique_ptr<cdx::PageFile> pages);
  Status loadCdx();
  Status loadIdx();
  Status addTagObject(const std::string& name, uint32_t headerOffset, KeyKind kind);
  Status bumpCounter();

  Env* env_;
  std::string path_;
  IndexFormat format_;
  std::unique_ptr<cdx::PageFile> pages_;
  std::unique_ptr<cdx::Tree> directory_;
  std::vector<std::unique_ptr<Tag>> tags_;
  uint32_t counter_ = 0;
};

}  // namespace xbase
