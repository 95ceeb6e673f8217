/*
 * Converts text between UTF-8 and single-byte DBF code pages, and maps DBF header marks to code
 * pages. Each CodePage is built once from a static table into two lookups: a cached UTF-8 sequence
 * for every byte, and a two-level table from characters to bytes. allPages builds one CodePage per
 * table on first use, and byId, fromMark and windows1252 return pointers into that shared list.
 * encode, decode and isValidUtf8 skip ASCII eight bytes at a time with a 64-bit high-bit test,
 * then handle the rest one character at a time.
 */
#include "xbase/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "xbase/codepage_tables.h"

namespace xbase {

namespace {

// Holds the top bit of each of eight bytes, so a word ANDed with it is zero only when all eight
// bytes are below 0x80.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// memcpy reads eight bytes at any alignment without breaking aliasing rules.
uint64_t load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

struct MarkEntry {
  uint8_t mark;
  int id;
};

// Code page marks of FoxPro and Visual FoxPro, followed by the dBASE language
// driver ids an import may meet. The first entry for an id is the one written.
constexpr MarkEntry kMarks[] = {
    {0x03, 1252}, {0x01, 437},  {0x02, 850},  {0x04, 10000}, {0x64, 852},  {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x7C, 874},  {0x7D, 1255},
    {0x7E, 1256}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254},  {0xCB, 1253}, {0x08, 865},
    {0x09, 437},  {0x0A, 850},  {0x0B, 437},  {0x0D, 437},   {0x0E, 850},  {0x0F, 437},
    {0x10, 850},  {0x11, 437},  {0x12, 850},  {0x14, 850},   {0x15, 437},  {0x16, 850},
    {0x17, 865},  {0x18, 437},  {0x19, 437},  {0x1A, 850},   {0x1B, 437},  {0x1C, 863},
    {0x1D, 850},  {0x1F, 852},  {0x22, 852},  {0x23, 852},   {0x24, 860},  {0x25, 850},
    {0x26, 866},  {0x37, 850},  {0x40, 852},  {0x50, 874},   {0x57, 1252}, {0x58, 1252},
    {0x59, 1252},
};

// Built on the first call through thread-safe static initialisation and never freed, so the
// pointers handed out stay valid for the whole run. Pages follow the order of kCodePageTables.
const std::vector<std::unique_ptr<CodePage>>& allPages() {
  static const auto* pages = [] {
    auto* v = new std::vector<std::unique_ptr<CodePage>>;
    for (int i = 0; i < detail::kCodePageTableCount; ++i)
      v->push_back(std::make_unique<CodePage>(detail::kCodePageTables[i]));
    return v;
  }();
  return *pages;
}

// Picks one to four bytes by range. For example, 0xE9 is below 0x800 and becomes 0xC3 (0xC0 | 3)
// followed by 0xA9 (0x80 | 0x29).
void appendUtf8(uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
size_t nextUtf8(std::string_view s, size_t i, uint32_t* cp) {
  // The caller must pass i < s.size(); only the continuation bytes are bounds-checked below.
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t len;
  uint32_t v;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    v = c & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b(i + k) & 0x3F);
  }
  // This table gives the smallest value each length may carry. It rejects overlong forms such as
  // C0 80, which would decode to 0, and the checks beside it reject values past U+10FFFF and
  // UTF-16 surrogates.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return len;
}

}  // namespace

// Block 0 is the shared all -1 block, and a zero in fromBlock_ means no block exists yet, so every
// real block gets index 1 or higher. For example, a byte whose character is U+00E9 is stored in
// the block for high part 0x00, at slot 0xE9.
CodePage::CodePage(const detail::CodePageTable* table) : table_(table) {
  fromUnicode_.emplace_back();
  fromUnicode_[0].fill(-1);
  // Downwards, so that of two bytes for one character the lower one is written.
  for (int b = 255; b >= 0; --b) {
    uint32_t cp = table_->toUnicode[b];
    // A single ASCII byte that maps elsewhere turns off the ASCII fast path in decode.
    if (b < 0x80 && cp != static_cast<uint32_t>(b)) asciiIdentity_ = false;
    std::string utf8;
    appendUtf8(cp, &utf8);
    Utf8Bytes& u = toUtf8_[b];
    std::memcpy(u.bytes, utf8.data(), utf8.size());
    u.length = static_cast<uint8_t>(utf8.size());
    if (fromBlock_[cp >> 8] == 0) {
      fromBlock_[cp >> 8] = static_cast<uint16_t>(fromUnicode_.size());
      fromUnicode_.emplace_back();
      fromUnicode_.back().fill(-1);
    }
    fromUnicode_[fromBlock_[cp >> 8]][cp & 0xFF] = static_cast<int16_t>(b);
  }
}

const CodePage& CodePage::windows1252() {
  static const CodePage* cp = byId(1252);
  return *cp;
}

// Linear search; the first page with the id wins.
const CodePage* CodePage::byId(int id) {
  for (const auto& p : allPages())
    if (p->id() == id) return p.get();
  return nullptr;
}

// Mark 0 is tested first because no kMarks entry has it. A listed mark whose id has no loaded
// table still yields nullptr through byId.
const CodePage* CodePage::fromMark(uint8_t mark) {
  if (mark == 0) return &windows1252();
  for (const auto& m : kMarks)
    if (m.mark == mark) return byId(m.id);
  return nullptr;
}

// The first entry for an id wins, which is why the mark to write comes first in kMarks.
uint8_t CodePage::markFor(int id) {
  for (const auto& m : kMarks)
    if (m.id == id) return m.mark;
  return 0;
}

int CodePage::id() const { return table_->id; }
const char* CodePage::name() const { return table_->name; }
uint8_t CodePage::upper(uint8_t b) const { return table_->upper[b]; }
uint8_t CodePage::lower(uint8_t b) const { return table_->lower[b]; }
const uint8_t* CodePage::upperTable() const { return table_->upper; }
const uint8_t* CodePage::lowerTable() const { return table_->lower; }

Status CodePage::encode(std::string_view utf8, std::string* out) const {
  // Every character takes at least one byte of UTF-8, so the text never grows.
  out->resize(utf8.size());
  size_t size = 0;
  Status s = encode(utf8, out->data(), out->size(), &size);
  // On failure the string is emptied rather than left half written.
  out->resize(s ? size : 0);
  return s;
}

// o counts the full converted length even past capacity, so every character is still checked, but
// only bytes below capacity are stored. For example, capacity 3 and "abcde" store "abc", end with
// o at 5 and set *size to 3.
Status CodePage::encode(std::string_view utf8, char* out, size_t capacity, size_t* size) const {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    // A run of ASCII, which every code page here writes as itself.
    size_t j = i;
    while (j + 8 <= n && (load64(p + j) & kHighBits) == 0) j += 8;
    while (j < n && p[j] < 0x80) ++j;
    if (j > i) {
      if (o < capacity) std::memmove(out + o, p + i, std::min(j - i, capacity - o));
      o += j - i;
      i = j;
      if (i == n) break;
    }
    uint32_t cp;
    size_t len = nextUtf8(utf8, i, &cp);
    if (len == 0) return Status::encoding("the text is not valid UTF-8");
    int b = byteFor(cp);
    // Characters above U+FFFF and characters with no byte both give -1. The message quotes the
    // character as written along with its code point.
    if (b < 0) {
      std::string ch(utf8.substr(i, len));
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", cp);
      return Status::encoding("the character " + ch + " (" + hex + ") cannot be stored in code page " +
                              std::to_string(id()));
    }
    if (o < capacity) out[o] = static_cast<char>(b);
    ++o;
    i += len;
  }
  *size = std::min(o, capacity);
  return Status::ok();
}

void CodePage::decode(std::string_view bytes, std::string* out) const {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Size the result first, so that the bytes are written straight into it.
  size_t size = n;
  // First pass: every byte adds its UTF-8 length minus one, so a byte whose character needs three
  // UTF-8 bytes adds two. With the ASCII fast path, an all-ASCII eight-byte word adds nothing.
  for (size_t i = 0; i < n;) {
    if (asciiIdentity_ && i + 8 <= n && (load64(p + i) & kHighBits) == 0) {
      i += 8;
      continue;
    }
    size += toUtf8_[p[i]].length - 1;
    ++i;
  }
  out->resize(size);
  char* o = out->data();
  // ASCII runs are copied whole only when bytes below 0x80 decode to themselves; otherwise every
  // byte goes through toUtf8_.
  for (size_t i = 0; i < n;) {
    if (asciiIdentity_) {
      size_t j = i;
      while (j + 8 <= n && (load64(p + j) & kHighBits) == 0) j += 8;
      while (j < n && p[j] < 0x80) ++j;
      if (j > i) {
        std::memcpy(o, p + i, j - i);
        o += j - i;
        i = j;
        if (i == n) break;
      }
    }
    const Utf8Bytes& u = toUtf8_[p[i]];
    std::memcpy(o, u.bytes, u.length);
    o += u.length;
    ++i;
  }
}

// Applies the same rules as nextUtf8. An empty string counts as valid.
bool isValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size();) {
    // ASCII eight bytes at a time; a character past it one at a time.
    if (i + 8 <= s.size() && (load64(p + i) & kHighBits) == 0) {
      i += 8;
      continue;
    }
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    uint32_t cp;
    size_t len = nextUtf8(s, i, &cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

}  // namespace xbase
