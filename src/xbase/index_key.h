// Key bytes of index entries. An index compares keys as plain unsigned bytes
// (MACHINE collation), so every value is turned into bytes whose byte order is
// the value order. Keys are stored at the tag's full key length; the pad byte
// fills a short key and is what the leaf compression drops from the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

// How a tag's keys are padded: character keys with blanks, every other key
// type (numbers, dates, integers, logicals) with zero bytes.
enum class KeyKind : uint8_t { kCharacter, kBinary };

inline char padByte(KeyKind kind) {
  return kind == KeyKind::kCharacter ? ' ' : '\0';
}

// Text in the table's code page, cut or blank-padded to keyLength bytes.
std::string characterKey(std::string_view text, size_t keyLength);

// 8 bytes: the double big-endian with the sign bit flipped for values >= 0 and
// all bits inverted for negative ones. -0.0 is stored as +0.0.
std::string numericKey(double value);
// Inverse of numericKey; false when key is not 8 bytes.
bool decodeNumericKey(std::string_view key, double* value);

// A date as its Julian day number through numericKey (0 for an empty date).
std::string dateKey(int64_t julianDay);

// One byte, 'T' or 'F'.
std::string logicalKey(bool value);

// Visual FoxPro integer: value + 2^31 as 4 bytes big-endian.
std::string integerKey(int32_t value);
// Inverse of integerKey; false when key is not 4 bytes.
bool decodeIntegerKey(std::string_view key, int32_t* value);

}  // namespace xbase
