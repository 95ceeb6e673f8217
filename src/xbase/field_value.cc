/*
 * Reads and writes single fields inside an in-memory DBF record at each descriptor's offset and
 * length. fieldText, fieldNumber and fieldLogical turn stored bytes into display text or values.
 * putText checks user text, passing numbers to putNumber and empty input to putBlank, and each
 * path that fails returns its Status before writing any byte. Memo block numbers are held either
 * as four little-endian bytes or as right-aligned decimal text; memoBlock reads them and
 * putMemoBlock writes them.
 */
#include "xbase/field_value.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xbase/julian.h"

namespace xbase {

namespace {

int64_t le64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string_view trimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return s.substr(b, e - b);
}

void formatDouble(double v, int decimals, std::string* out) {
  char buf[64];
  // Without decimals, %.15g keeps 15 significant digits and may switch to exponent form.
  if (decimals > 0)
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  else
    std::snprintf(buf, sizeof buf, "%.15g", v);
  *out = buf;
}

}  // namespace

void fieldText(const FieldDef& f, const uint8_t* record, const CodePage& cp, bool trim,
               std::string* out) {
  const uint8_t* p = record + f.offset;
  std::string_view raw(reinterpret_cast<const char*>(p), f.length);
  switch (f.type) {
    case FieldType::kCharacter:
    case FieldType::kVarchar: {
      // Only trailing blanks go, and only when asked; the code page decodes what remains.
      if (trim) {
        size_t e = raw.size();
        while (e > 0 && raw[e - 1] == ' ') --e;
        raw = raw.substr(0, e);
      }
      cp.decode(raw, out);
      return;
    }
    case FieldType::kNumeric:
    case FieldType::kFloat:
      *out = std::string(trimBlanks(raw));
      return;
    case FieldType::kLogical: {
      // A '?' or blank byte yields empty text, whereas fieldLogical reads it as false.
      char c = raw[0];
      if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
        *out = "T";
      else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
        *out = "F";
      else
        out->clear();
      return;
    }
    case FieldType::kDate:
      *out = std::string(trimBlanks(raw));
      if (*out == "00000000") out->clear();
      return;
    case FieldType::kInteger:
      *out = std::to_string(static_cast<int32_t>(le32(p)));
      return;
    case FieldType::kDouble:
      // Only the 8-byte form is an IEEE double; other lengths hold text, shown trimmed.
      if (f.length == 8) {
        double d;
        std::memcpy(&d, p, 8);
        formatDouble(d, f.decimals, out);
      } else {
        *out = std::string(trimBlanks(raw));
      }
      return;
    case FieldType::kCurrency: {
      // Units are 1/10000, and both parts come from the signed value: -12345 gives -1 and -2345,
      // printed as "-1.2345". -5 prints as "-0.0005" because the sign is taken from v, not from
      // the quotient.
      int64_t v = le64(p);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%s%lld.%04lld", v < 0 ? "-" : "",
                    static_cast<long long>(std::llabs(v / 10000)),
                    static_cast<long long>(std::llabs(v % 10000)));
      *out = buf;
      return;
    }
    case FieldType::kDateTime: {
      // Day 0 means empty; the second word is milliseconds, so 45296000 prints as 12:34:56.
      uint32_t jdn = le32(p), ms = le32(p + 4);
      if (jdn == 0) {
        out->clear();
        return;
      }
      int y, m, d;
      fromJulianDay(static_cast<int32_t>(jdn), &y, &m, &d);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02u:%02u:%02u", y, m, d, ms / 3600000,
                    (ms / 60000) % 60, (ms / 1000) % 60);
      *out = buf;
      return;
    }
    default:
      // Binary columns (_NullFlags, varbinary, memo pointers) have no text form.
      out->clear();
      return;
  }
}

bool fieldLogical(const FieldDef& f, const uint8_t* record) {
  char c = static_cast<char>(record[f.offset]);
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

double fieldNumber(const FieldDef& f, const uint8_t* record) {
  const uint8_t* p = record + f.offset;
  switch (f.type) {
    case FieldType::kInteger: return static_cast<int32_t>(le32(p));
    case FieldType::kCurrency: return static_cast<double>(le64(p)) / 10000.0;
    case FieldType::kDouble:
      if (f.length == 8) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
      }
      return 0;
    case FieldType::kNumeric:
    case FieldType::kFloat: {
      char buf[32];
      size_t n = 0;
      // Blanks and '*' are skipped wherever they appear, at most 31 bytes are kept, and a field
      // with nothing left is 0.
      for (size_t i = 0; i < f.length && n + 1 < sizeof buf; ++i) {
        char c = static_cast<char>(p[i]);
        if (c != ' ' && c != '*') buf[n++] = c;
      }
      buf[n] = 0;
      return n ? std::strtod(buf, nullptr) : 0.0;
    }
    default: return 0;
  }
}

Status putText(const FieldDef& f, uint8_t* record, const CodePage& cp, std::string_view utf8) {
  switch (f.type) {
    case FieldType::kCharacter: {
      // Encoded on the stack first: a character the code page lacks must
      // leave the record as it was.
      char local[256];
      std::string large;
      char* bytes = local;
      // Wider fields encode into a heap string; encode writes at most f.length bytes, and the rest
      // of the field is padded with blanks.
      if (f.length > sizeof local) {
        large.resize(f.length);
        bytes = large.data();
      }
      size_t size = 0;
      Status s = cp.encode(utf8, bytes, f.length, &size);
      if (!s) return Status::encoding("field " + f.name + ": " + s.message());
      std::memcpy(record + f.offset, bytes, size);
      std::memset(record + f.offset + size, ' ', f.length - size);
      return Status::ok();
    }
    case FieldType::kNumeric:
    case FieldType::kFloat: {
      std::string t(trimBlanks(utf8));
      if (t.empty()) {
        putBlank(f, record);
        return Status::ok();
      }
      char* end = nullptr;
      // The whole trimmed text must parse, so "12abc" is refused and "1e3" is taken; "inf" and
      // "nan" get through here, but putNumber refuses non-finite values.
      double v = std::strtod(t.c_str(), &end);
      if (end == t.c_str() || *end != 0)
        return Status::invalid("field " + f.name + ": \"" + t + "\" is not a number");
      return putNumber(f, record, v);
    }
    case FieldType::kLogical: {
      std::string t(trimBlanks(utf8));
      if (t.empty()) {
        putBlank(f, record);
        return Status::ok();
      }
      char c = t[0];
      // Only one character is accepted, so "Yes" or "True" are refused.
      if (t.size() == 1 && (c == 'T' || c == 't' || c == 'Y' || c == 'y'))
        putLogical(f, record, true);
      else if (t.size() == 1 && (c == 'F' || c == 'f' || c == 'N' || c == 'n'))
        putLogical(f, record, false);
      else
        return Status::invalid("field " + f.name + ": \"" + t + "\" is not T or F");
      return Status::ok();
    }
    case FieldType::kDate: {
      std::string t(trimBlanks(utf8));
      if (t.empty()) {
        putBlank(f, record);
        return Status::ok();
      }
      int y, m, d;
      // The text must be exactly eight characters that parseYmd accepts, and it is stored as
      // typed.
      if (t.size() != 8 || !parseYmd(t.data(), &y, &m, &d))
        return Status::invalid("field " + f.name + ": \"" + t + "\" is not a date YYYYMMDD");
      std::memcpy(record + f.offset, t.data(), 8);
      return Status::ok();
    }
    default:
      return Status::readOnly("field " + f.name + " cannot be written");
  }
}

Status putNumber(const FieldDef& f, uint8_t* record, double value) {
  if (f.type != FieldType::kNumeric && f.type != FieldType::kFloat)
    return Status::readOnly("field " + f.name + " is not numeric");
  if (!std::isfinite(value)) return Status::invalid("field " + f.name + ": not a number");
  // Halves round away from zero, as people expect of money: 2.675 is 2.68
  // although its nearest double lies a hair below. A value that rounds to
  // zero is stored without a minus sign.
  const double scale = std::pow(10.0, f.decimals);
  double scaled = value * scale;
  // For 2.675 at two decimals the product is a hair under 267.5; adding 8 * DBL_EPSILON of its
  // size lifts it past the half, so std::round gives 268. Products of 1e15 or more are left
  // unrounded.
  if (std::fabs(scaled) < 1e15)
    scaled = std::round(scaled + std::copysign(8 * DBL_EPSILON * std::fabs(scaled), scaled));
  double rounded = scaled / scale;
  // -0.0 compares equal to 0, so this makes it +0.0 and %f prints no minus sign.
  if (rounded == 0) rounded = 0.0;
  char buf[400];
  // %*.*f pads with leading blanks to the width, and longer output is refused: 123.456 in a
  // 5-wide, 2-decimal field formats as "123.46" and is rejected.
  int n = std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(f.length),
                        static_cast<int>(f.decimals), rounded);
  if (n < 0 || n > static_cast<int>(f.length))
    return Status::invalid("field " + f.name + ": the value does not fit in " +
                           std::to_string(f.length) + " characters");
  std::memcpy(record + f.offset, buf, f.length);
  return Status::ok();
}

void putLogical(const FieldDef& f, uint8_t* record, bool value) {
  record[f.offset] = value ? 'T' : 'F';
}

void putBlank(const FieldDef& f, uint8_t* record) {
  // Text-stored types are blank when empty; binary ones (and 4-byte memo
  // pointers, the null flags) are zero.
  bool binary = false;
  switch (f.type) {
    case FieldType::kInteger:
    case FieldType::kCurrency:
    case FieldType::kDateTime:
    case FieldType::kNullFlags:
    case FieldType::kVarbinary:
    case FieldType::kBlob:
      binary = true;
      break;
    case FieldType::kDouble: binary = f.length == 8; break;
    case FieldType::kMemo:
    case FieldType::kGeneral:
    case FieldType::kPicture: binary = f.length == 4; break;
    default: break;
  }
  std::memset(record + f.offset, binary ? 0 : ' ', f.length);
}

void blankRecord(const FieldList& fields, uint8_t* record) {
  // A blank flag byte marks the record as not deleted.
  record[0] = ' ';
  for (const auto& f : fields) putBlank(f, record);
}

uint32_t memoBlock(const FieldDef& f, const uint8_t* record) {
  const uint8_t* p = record + f.offset;
  // Four bytes hold a little-endian number. Other widths hold decimal text in which blanks and
  // NULs are skipped; any other byte gives 0xFFFFFFFF, and no digits at all gives 0.
  if (f.length == 4) return le32(p);
  uint64_t v = 0;
  bool any = false;
  for (size_t i = 0; i < f.length; ++i) {
    char c = static_cast<char>(p[i]);
    if (c >= '0' && c <= '9') {
      v = v * 10 + static_cast<uint64_t>(c - '0');
      any = true;
      if (v > 0xFFFFFFFFu) return 0xFFFFFFFFu;  // surely past the end: reported as corrupt
    } else if (c != ' ' && c != '\0') {
      return 0xFFFFFFFFu;
    }
  }
  return any ? static_cast<uint32_t>(v) : 0;
}

void putMemoBlock(const FieldDef& f, uint8_t* record, uint32_t block) {
  uint8_t* p = record + f.offset;
  if (f.length == 4) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(block >> (8 * i));
    return;
  }
  std::memset(p, ' ', f.length);
  // Block 0 stays all blanks, which memoBlock reads back as 0. Other blocks are right-aligned, so
  // 12 in a 10-byte field is eight blanks then "12".
  if (block == 0) return;
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%u", block);
  if (n > static_cast<int>(f.length)) n = static_cast<int>(f.length);
  std::memcpy(p + f.length - n, buf, static_cast<size_t>(n));
}

}  // namespace xbase
