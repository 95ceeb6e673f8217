/*
 * Per-code-page data: id, name, each byte's Unicode value, and upper- and lower-case byte maps.
 */
#pragma once

#include <cstdint>

namespace xbase::detail {

struct CodePageTable {
  int id;
  const char* name;
  uint16_t toUnicode[256];
  uint8_t upper[256];
  uint8_t lower[256];
};

extern const CodePageTable* const kCodePageTables[];
extern const int kCodePageTableCount;

}  // namespace xbase::detail
