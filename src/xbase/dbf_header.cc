/*
 * Reads and writes the fixed start of a DBF file: a 32-byte header, 32-byte field descriptors and
 * a 0x0D terminator. parse checks lengths and descriptors against each other and against the file
 * size before filling a DbfHeader. forNewTable builds a header from a caller's field list,
 * checking names and widths and assigning offsets. serialize turns a header back into bytes.
 * Multi-byte numbers are little-endian throughout, and field offsets start at 1, after a one-byte
 * lead in every record.
 */
#include "xbase/dbf_header.h"

#include <cctype>
#include <cstring>
#include <ctime>

namespace xbase {

namespace {

// Little-endian: p[0] is the low byte.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// These type letters are accepted on read, but forNewTable can create only C, N, F, L, D and M.
bool knownType(char t) {
  switch (t) {
    case 'C': case 'N': case 'F': case 'L': case 'D': case 'M': case 'G': case 'P':
    case 'I': case 'B': case 'Y': case 'T': case '0': case 'V': case 'Q': case 'W':
    case '+': case '@': case 'O':
      return true;
    default:
      return false;
  }
}

// Allows 1 to 10 characters: a letter or underscore first, then letters, digits or underscores.
// For example, "_ID2" passes and "2ID" fails.
bool validNewName(const std::string& n) {
  if (n.empty() || n.size() > 10) return false;
  if (!std::isalpha(static_cast<unsigned char>(n[0])) && n[0] != '_') return false;
  for (char c : n)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

bool DbfHeader::hasMemoFields() const {
  for (const auto& f : fields)
    if (f.isMemo()) return true;
  return false;
}

// Any version not listed here falls through to kFpt, as long as some field is a memo.
MemoFormat DbfHeader::memoFormat() const {
  if (!hasMemoFields()) return MemoFormat::kNone;
  switch (version) {
    case 0x83: return MemoFormat::kDbt3;
    case 0x8B: case 0x8C: case 0xCB: return MemoFormat::kDbt4;
    default: return MemoFormat::kFpt;
  }
}

// Examples: a stored 24 gives 2024, 95 gives 1995, and 105 gives 2005.
int DbfHeader::lastUpdateYear() const {
  if (year >= 100) return 1900 + year;
  return year < 80 ? 2000 + year : 1900 + year;
}

Status DbfHeader::parse(const uint8_t* data, size_t size, uint64_t fileSize, DbfHeader* out) {
  if (fileSize == 0) return Status::corrupt("the file is empty");
  if (size < 32 || fileSize < 32) return Status::corrupt("the file is too short for a table header");
  DbfHeader h;
  h.version = data[0];
  h.year = data[1];
  h.month = data[2];
  h.day = data[3];
  h.recordCount = le32(data + 4);
  h.headerLength = le16(data + 8);
  h.recordLength = le16(data + 10);
  h.tableFlags = data[28];
  h.codePageMark = data[29];

  // 65 is the smallest usable length: 32 header bytes, one 32-byte descriptor and a terminator
  // byte.
  if (h.headerLength < 33 + 32)
    return Status::corrupt("header length " + std::to_string(h.headerLength) +
                           " leaves no room for a field");
  if (h.headerLength > fileSize)
    return Status::corrupt("header length " + std::to_string(h.headerLength) +
                           " is beyond the end of the file");
  // size may be less than fileSize, but the caller must have supplied at least headerLength bytes.
  if (size < h.headerLength) return Status::corrupt("the header could not be read completely");
  // Below 2 there is no room for the lead byte plus one field byte.
  if (h.recordLength < 2) return Status::corrupt("record length " +
                                                 std::to_string(h.recordLength) + " is too small");

  // Descriptors run until the terminator (0x0D; some old writers put 0x0A) or
  // until the space before the first record is used up.
  uint32_t offset = 1;
  // The loop stops when the next 32 bytes would pass headerLength, so a header without a
  // terminator still parses.
  for (size_t pos = 32; pos + 32 <= h.headerLength; pos += 32) {
    const uint8_t* d = data + pos;
    if (d[0] == 0x0D || d[0] == 0x0A || d[0] == 0x00) break;
    FieldDef f;
    size_t nameLen = 0;
    while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
    for (size_t i = 0; i < nameLen; ++i) {
      unsigned char c = d[i];
      if (c < 0x20 || c >= 0x7F)
        return Status::corrupt("field " + std::to_string(h.fields.size() + 1) +
                               " has a name that is not text");
      f.name.push_back(static_cast<char>(std::toupper(c)));
    }
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    if (f.name.empty())
      return Status::corrupt("field " + std::to_string(h.fields.size() + 1) + " has no name");
    char t = static_cast<char>(std::toupper(d[11]));
    if (!knownType(t))
      return Status::corrupt("field " + f.name + " has the unknown type '" +
                             std::string(1, static_cast<char>(d[11])) + "'");
    f.type = static_cast<FieldType>(t);
    f.length = d[16];
    f.decimals = d[17];
    // Outside Visual FoxPro, a character field's width spans bytes 16 and 17, low byte first. For
    // example, 0x2C and 0x01 give 300, and decimals becomes 0.
    if (t == 'C' && !h.isVfp()) {
      f.length = static_cast<uint16_t>(d[16] + 256 * d[17]);
      f.decimals = 0;
    }
    // Field flags are kept only for Visual FoxPro versions.
    f.flags = h.isVfp() ? d[18] : 0;
    if (f.length == 0) return Status::corrupt("field " + f.name + " has length 0");
    // The binary types are read and written at their own size; a field
    // declared narrower would send every read past the record's end.
    const int binarySize = t == 'I' ? 4 : (t == 'Y' || t == 'T') ? 8 : 0;
    if (binarySize > 0 && f.length != binarySize)
      return Status::corrupt("field " + f.name + " of type '" + std::string(1, t) + "' is " +
                             std::to_string(f.length) + " bytes long instead of " +
                             std::to_string(binarySize));
    // Offsets come from the running sum; the descriptor's bytes 12-15 are not read.
    f.offset = offset;
    offset += f.length;
    // Checked for each field, before the sum could exceed what the 16-bit record length compared
    // below can hold.
    if (offset > 0xFFFF) return Status::corrupt("the fields are longer than a record can be");
    h.fields.push_back(std::move(f));
  }
  if (h.fields.empty()) return Status::corrupt("the table has no fields");
  // The record length must equal the lead byte plus every field's width; for example, fields of 10
  // and 8 bytes need 19.
  if (offset != h.recordLength)
    return Status::corrupt("record length " + std::to_string(h.recordLength) +
                           " disagrees with the fields, which need " + std::to_string(offset));
  *out = std::move(h);
  return Status::ok();
}

// Works on a copy of each field, so the caller's list is left untouched; the first bad field stops
// the build.
Status DbfHeader::forNewTable(const FieldList& fields, uint8_t codePageMark, DbfHeader* out) {
  if (fields.empty()) return Status::invalid("a table needs at least one field");
  if (fields.size() > 255) return Status::invalid("a table can have at most 255 fields");
  DbfHeader h;
  h.codePageMark = codePageMark;
  uint32_t offset = 1;
  for (const auto& in : fields) {
    FieldDef f = in;
    // Names are uppercased before the checks, and findField ignores case anyway, so "name" and
    // "NAME" count as a duplicate.
    for (auto& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!validNewName(f.name)) return Status::invalid("invalid field name \"" + in.name + "\"");
    if (findField(h.fields, f.name) >= 0)
      return Status::invalid("field " + f.name + " appears twice");
    switch (f.type) {
      case FieldType::kCharacter:
        if (f.length < 1 || f.length > 254)
          return Status::invalid("field " + f.name + ": width must be 1 to 254");
        f.decimals = 0;
        break;
      case FieldType::kNumeric:
      case FieldType::kFloat:
        if (f.length < 1 || f.length > 20)
          return Status::invalid("field " + f.name + ": width must be 1 to 20");
        // With decimals, the width must be at least decimals + 2. A width of 5 allows 3 decimals
        // and a width of 4 only 2; no width allows more than 15.
        if (f.decimals > 0 && (f.decimals > 15 || f.decimals + 2 > f.length))
          return Status::invalid("field " + f.name + ": too many decimals for its width");
        break;
      // These fixed widths replace whatever the caller gave.
      case FieldType::kLogical: f.length = 1; f.decimals = 0; break;
      case FieldType::kDate: f.length = 8; f.decimals = 0; break;
      case FieldType::kMemo: f.length = 10; f.decimals = 0; break;
      default:
        return Status::notSupported("field " + f.name + ": type " +
                                    std::string(1, static_cast<char>(f.type)) +
                                    " cannot be created");
    }
    f.flags = 0;
    f.offset = offset;
    offset += f.length;
    h.fields.push_back(std::move(f));
  }
  if (offset > 0xFFFF) return Status::invalid("the record would be longer than 65,535 bytes");
  h.recordLength = static_cast<uint16_t>(offset);
  // 32 header bytes, 32 per field and the terminator, so three fields give 129. With at most 255
  // fields this stays far below 65,536.
  h.headerLength = static_cast<uint16_t>(32 + 32 * h.fields.size() + 1);
  h.version = h.hasMemoFields() ? dbf::kVersionFoxMemo : dbf::kVersionPlain;
  h.stampToday();
  *out = std::move(h);
  return Status::ok();
}

// Only the last two digits of the year are kept. For example, 2024 stores 24, which lastUpdateYear
// reads back as 2024.
void DbfHeader::stampToday() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  year = static_cast<uint8_t>((tm.tm_year + 1900) % 100);
  month = static_cast<uint8_t>(tm.tm_mon + 1);
  day = static_cast<uint8_t>(tm.tm_mday);
}

// Starts from headerLength zero bytes, so any part not written stays zero. Names are cut at 10
// bytes, which keeps byte 10 of each descriptor zero.
std::string DbfHeader::serialize() const {
  std::string s(headerLength, '\0');
  auto* p = reinterpret_cast<uint8_t*>(s.data());
  p[0] = version;
  p[1] = year;
  p[2] = month;
  p[3] = day;
  put32(p + 4, recordCount);
  put16(p + 8, headerLength);
  put16(p + 10, recordLength);
  p[28] = tableFlags;
  p[29] = codePageMark;
  size_t pos = 32;
  for (const auto& f : fields) {
    // Fields that no longer fit within headerLength are left out.
    if (pos + 32 > headerLength) break;
    uint8_t* d = p + pos;
    std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
    d[11] = static_cast<uint8_t>(f.type);
    put32(d + 12, f.offset);
    if (f.type == FieldType::kCharacter && !isVfp()) {
      d[16] = static_cast<uint8_t>(f.length & 0xFF);
      d[17] = static_cast<uint8_t>(f.length >> 8);
    } else {
      d[16] = static_cast<uint8_t>(f.length);
      d[17] = f.decimals;
    }
    d[18] = isVfp() ? f.flags : 0;
    pos += 32;
  }
  // The terminator goes directly after the last descriptor, when there is room for it.
  if (pos < headerLength) p[pos] = 0x0D;
  return s;
}

// Same layout as header bytes 1 to 7: year, month, day, then the record count low byte first.
void DbfHeader::serializeDateAndCount(uint8_t out[7]) const {
  out[0] = year;
  out[1] = month;
  out[2] = day;
  put32(out + 3, recordCount);
}

// Compares ASCII without regard to case and tests the lengths first. Returns the first matching
// index, or -1.
int findField(const FieldList& fields, std::string_view name) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto& n = fields[i].name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < n.size() && same; ++k)
      same = std::toupper(static_cast<unsigned char>(n[k])) ==
             std::toupper(static_cast<unsigned char>(name[k]));
    if (same) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace xbase
