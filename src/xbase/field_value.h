// Reading and writing single field values inside a record buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/status.h"

namespace xbase {

// The text form of a non-memo field (see Table::getText).
void fieldText(const FieldDef& f, const uint8_t* record, const CodePage& cp, bool trim,
               std::string* out);
bool fieldLogical(const FieldDef& f, const uint8_t* record);
double fieldNumber(const FieldDef& f, const uint8_t* record);

// Writers for the types the engine writes. Values that do not fit are
// kInvalidArgument and leave the record unchanged.
Status putText(const FieldDef& f, uint8_t* record, const CodePage& cp, std::string_view utf8);
Status putNumber(const FieldDef& f, uint8_t* record, double value);
void putLogical(const FieldDef& f, uint8_t* record, bool value);
void putBlank(const FieldDef& f, uint8_t* record);
// A new record: live, every field empty.
void blankRecord(const FieldList& fields, uint8_t* record);

// A memo field's block number (10 ASCII digits, or 4 bytes LE in Visual FoxPro tables).
uint32_t memoBlock(const FieldDef& f, const uint8_t* record);
void putMemoBlock(const FieldDef& f, uint8_t* record, uint32_t block);

}  // namespace xbase
