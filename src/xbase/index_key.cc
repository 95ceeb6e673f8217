/*
 * Turns index values into fixed-width key bytes whose unsigned byte order matches the value order,
 * and decodes numeric and integer keys back to their values.
 */
#include "xbase/index_key.h"

#include <cstring>

namespace xbase {

std::string characterKey(std::string_view text, size_t keyLength) {
  std::string key(text.substr(0, keyLength));
  key.resize(keyLength, ' ');
  return key;
}

std::string numericKey(double value) {
  if (value == 0) value = 0;  // folds -0.0 into +0.0
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Non-negative values only gain the top bit, so they sort above all negatives. Negatives are
  // fully inverted, so a larger magnitude sorts lower: -1.0 (0xBFF0...) becomes 0x400F..., and
  // -2.0 (0xC000...) becomes 0x3FFF...
  bits = (bits >> 63) ? ~bits : (bits | (uint64_t{1} << 63));
  std::string key(8, '\0');
  for (int i = 0; i < 8; ++i) key[i] = static_cast<char>(bits >> (56 - 8 * i));
  return key;
}

bool decodeNumericKey(std::string_view key, double* value) {
  if (key.size() != 8) return false;
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<uint8_t>(key[i]);
  // A set top bit means the value was non-negative, so clearing it restores the bits; otherwise
  // the whole inversion is undone.
  bits = (bits >> 63) ? (bits & ~(uint64_t{1} << 63)) : ~bits;
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

std::string dateKey(int64_t julianDay) {
  return numericKey(static_cast<double>(julianDay));
}

std::string logicalKey(bool value) {
  return value ? "T" : "F";
}

std::string integerKey(int32_t value) {
  // Flipping the sign bit maps -1 (0xFFFFFFFF) to 0x7FFFFFFF, just below 0, which becomes
  // 0x80000000.
  uint32_t u = static_cast<uint32_t>(value) ^ 0x80000000u;
  std::string key(4, '\0');
  for (int i = 0; i < 4; ++i) key[i] = static_cast<char>(u >> (24 - 8 * i));
  return key;
}

bool decodeIntegerKey(std::string_view key, int32_t* value) {
  if (key.size() != 4) return false;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u = (u << 8) | static_cast<uint8_t>(key[i]);
  *value = static_cast<int32_t>(u ^ 0x80000000u);
  return true;
}

}  // namespace xbase
