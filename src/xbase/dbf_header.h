// The fixed part of a DBF file: the 32-byte header, the field descriptors and
// the terminator (plus the Visual FoxPro backlink).
#pragma once

#include <cstdint>
#include <string>

#include "xbase/field.h"
#include "xbase/status.h"

namespace xbase {

namespace dbf {
constexpr uint8_t kVersionPlain = 0x03;     // FoxPro 2.x / dBASE III without memo
constexpr uint8_t kVersionFoxMemo = 0xF5;   // FoxPro 2.x with FPT memo
constexpr uint8_t kVersionDbase3Memo = 0x83;
constexpr uint8_t kVersionDbase4Memo = 0x8B;
constexpr uint8_t kVersionVfp = 0x30;
constexpr uint8_t kFlagStructuralIndex = 0x01;
constexpr uint8_t kFlagVfpMemo = 0x02;
constexpr uint8_t kRecordLive = 0x20;
constexpr uint8_t kRecordDeleted = 0x2A;
constexpr uint8_t kEndOfFile = 0x1A;
constexpr size_t kBacklinkSize = 263;
constexpr size_t kMaxFields = 2046;  // what fits in a 16-bit header length
}  // namespace dbf

enum class MemoFormat { kNone, kFpt, kDbt3, kDbt4 };

struct DbfHeader {
  uint8_t version = dbf::kVersionPlain;
  uint8_t year = 0;  // as stored (see lastUpdateYear)
  uint8_t month = 1;
  uint8_t day = 1;
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t tableFlags = 0;
  uint8_t codePageMark = 0;
  FieldList fields;

  bool isVfp() const { return version == 0x30 || version == 0x31 || version == 0x32; }
  bool hasMemoFields() const;
  MemoFormat memoFormat() const;
  // 1900 + year for 100 and above; below 100, 2000 + year under 80, else 1900 + year.
  int lastUpdateYear() const;

  // Parses the header from the first bytes of a file (at least headerLength of
  // them when the file has that many). fileSize checks that the header fits.
  static Status parse(const uint8_t* data, size_t size, uint64_t fileSize, DbfHeader* out);

  // A header for a new FoxPro 2.x table: version by memo presence, offsets and
  // lengths computed, today's date. Fails on bad names, widths or types.
  static Status forNewTable(const FieldList& fields, uint8_t codePageMark, DbfHeader* out);

  // Bytes from offset 0 to headerLength.
  std::string serialize() const;
  // Bytes 1..7 (date and record count), what an append rewrites.
  void serializeDateAndCount(uint8_t out[7]) const;
  void stampToday();
};

}  // namespace xbase
