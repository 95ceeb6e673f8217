// Single-byte code pages of DBF files. Text inside the engine's API is UTF-8;
// files hold bytes of their code page. Conversion happens only here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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
  const detail::CodePageTable* table_;
  std::unordered_map<uint32_t, uint8_t> fromUnicode_;
};

// True when s is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace xbase
