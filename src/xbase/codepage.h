// Single-byte code pages of DBF files. Text inside the engine's API is UTF-8;
// files hold bytes of their code page. Conversion happens only here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/status.h"

namespace xbase {

namespace detail {
struct CodePageTable;
}

class CodePage {
 public:
  // Windows-1252, the code page of every file this program writes.
  static const CodePage& windows1252();
  // By Windows/DOS code page number (1252, 850, ...); nullptr when unknown.
  static const CodePage* byId(int id);
  // By the DBF header's code page mark (byte 29). Mark 0 (unmarked) reads as
  // Windows-1252. nullptr for marks of multi-byte or unknown code pages.
  static const CodePage* fromMark(uint8_t mark);
  // The mark written for a code page; 0 when it has none.
  static uint8_t markFor(int id);

  int id() const;
  const char* name() const;

  // UTF-8 to code page bytes. Fails with kEncoding, naming the character, when
  // the code page cannot hold it or the UTF-8 is malformed; out is then unspecified.
  Status encode(std::string_view utf8, std::string* out) const;
  // The same into out, keeping the first capacity bytes of the result in
  // out[0..*size); the rest of the text is still checked. On failure out may
  // have been written to and *size is unspecified.
  Status encode(std::string_view utf8, char* out, size_t capacity, size_t* size) const;
  // Code page bytes to UTF-8 (every byte has a meaning; never fails).
  void decode(std::string_view bytes, std::string* out) const;
  std::string decode(std::string_view bytes) const {
    std::string s;
    decode(bytes, &s);
    return s;
  }

  uint8_t upper(uint8_t b) const;
  uint8_t lower(uint8_t b) const;
  const uint8_t* upperTable() const;
  const uint8_t* lowerTable() const;

  explicit CodePage(const detail::CodePageTable* table);

 private:
  // The byte for a character, -1 when the code page has none.
  int byteFor(uint32_t cp) const {
    return cp < 0x10000 ? fromUnicode_[fromBlock_[cp >> 8]][cp & 0xFF] : -1;
  }

  const detail::CodePageTable* table_;
  // Bytes 0-127 decode to themselves, so ASCII runs copy as they are.
  bool asciiIdentity_ = true;
  // UTF-8 of every byte: up to three bytes (the tables stop at U+FFFF) and the count.
  struct Utf8Bytes {
    char bytes[3];
    uint8_t length;
  };
  std::array<Utf8Bytes, 256> toUtf8_{};
  // Characters U+0000..U+FFFF to bytes in two levels: fromBlock_[cp >> 8]
  // picks a block of fromUnicode_ (block 0 holds only -1), indexed by cp & 0xFF.
  std::array<uint16_t, 256> fromBlock_{};
  std::vector<std::array<int16_t, 256>> fromUnicode_;
};

// True when s is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace xbase
