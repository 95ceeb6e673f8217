// Field descriptors of a DBF table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xbase {

// The field type letter as stored in the descriptor.
enum class FieldType : char {
  kCharacter = 'C',
  kNumeric = 'N',
  kFloat = 'F',
  kLogical = 'L',
  kDate = 'D',
  kMemo = 'M',
  kGeneral = 'G',
  kPicture = 'P',
  kInteger = 'I',     // Visual FoxPro: int32 LE
  kDouble = 'B',      // Visual FoxPro: IEEE double LE (dBASE: binary memo)
  kCurrency = 'Y',    // Visual FoxPro: int64 LE x 10000
  kDateTime = 'T',    // Visual FoxPro: Julian day + milliseconds
  kNullFlags = '0',   // Visual FoxPro: hidden _NullFlags column
  kVarchar = 'V',
  kVarbinary = 'Q',
  kBlob = 'W',
};

struct FieldDef {
  std::string name;  // upper case ASCII, at most 10 characters
  FieldType type = FieldType::kCharacter;
  uint16_t length = 0;
  uint8_t decimals = 0;
  uint8_t flags = 0;     // Visual FoxPro field flags (0x01 system column)
  uint32_t offset = 0;   // byte offset within the record; the deletion flag is byte 0

  bool isMemo() const {
    return type == FieldType::kMemo || type == FieldType::kGeneral || type == FieldType::kPicture ||
           (type == FieldType::kDouble && length == 10);
  }
  // The types this engine writes; the others are read-only values.
  bool isWritable() const {
    return type == FieldType::kCharacter || type == FieldType::kNumeric ||
           type == FieldType::kFloat || type == FieldType::kLogical || type == FieldType::kDate ||
           type == FieldType::kMemo;
  }
};

using FieldList = std::vector<FieldDef>;

// Index of the field named name (ASCII case ignored), -1 when none.
int findField(const FieldList& fields, std::string_view name);

}  // namespace xbase
