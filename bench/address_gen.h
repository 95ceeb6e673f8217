// Synthetic address records for benchmarks and tests.
//
// Record i of a generator depends only on the seed and i, so the same N and
// seed always give the same records, in any order of generation, on any
// machine (no std distributions, no floating point beyond IEEE doubles).
//
// The records look like a real mailing list: US-style names with a skewed
// surname distribution, accented and Windows-1252-only characters, a few
// organisation-only entries, duplicates of earlier people, ZIP codes drawn
// from a concentrated pool, deleted records, dates, codes and memos of very
// different sizes. Every value fits its field width and carries no trailing
// blanks. No value holds both a comma and a double quote, none starts with a
// double quote, and double quotes come in pairs, so a naive "split at commas
// outside quotes" reader and an RFC 4180 reader read the CSV alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/field.h"
#include "xbase/status.h"

namespace xbase {
class Table;
}

namespace addrgen {

// The fields of an address table, in file order.
enum Field : int {
  kLname,
  kFname,
  kMiddle,
  kPrefix,
  kTitle,
  kOrg,
  kStreet,
  kStreet2,
  kCity,
  kState,
  kZip,
  kCountry,
  kDate,
  kPhone,
  kPhone2,
  kFax,
  kEmail,
  kCodes,
  kUser1,
  kUser2,
  kIsdel,
  kTag,
  kMemo,
  kFieldCount
};

// The CSV form leaves out MEMO, the last field.
constexpr int kCsvFieldCount = kMemo;

// LNAME C30 ... ISDEL L1, TAG C8, MEMO M10.
const xbase::FieldList& addressFields();

struct Record {
  // UTF-8 text of every field; ISDEL is "T" or "F"; MEMO lines end in CR LF
  // between lines (none after the last).
  std::array<std::string, kFieldCount> values;

  bool deleted() const { return values[kIsdel] == "T"; }
  const std::string& operator[](int f) const { return values[f]; }
};

class Generator {
 public:
  // spellingVariants: about 1% of the records that repeat no one become an
  // earlier person with the name spelt another way (Jon for John, Smyth for
  // Smith, a vowel changed). Off, the records are exactly those of earlier
  // versions for the same seed, which other benchmarks and tests rely on.
  explicit Generator(uint64_t seed = 1, bool spellingVariants = false);

  uint64_t seed() const { return seed_; }
  bool spellingVariants() const { return variants_; }

  // Record i (0-based). out's strings are reused, so a loop over one Record
  // allocates little.
  void generate(uint64_t i, Record* out) const;
  Record generate(uint64_t i) const {
    Record r;
    generate(i, &r);
    return r;
  }

  // Whether record i repeats an earlier person, and which (the original,
  // never itself a repeat).
  bool isDuplicate(uint64_t i, uint64_t* original = nullptr, bool* caseOnly = nullptr) const;
  // Whether record i is a planted spelling variant, and of which record (one
  // that is neither a repeat nor a variant). Always false without variants.
  bool isSpellingVariant(uint64_t i, uint64_t* original = nullptr) const;
  // The record whose person record i shows: itself, or the one it repeats or
  // respells. Two records of one person share it.
  uint64_t personOf(uint64_t i) const;

 private:
  void person(uint64_t i, Record* out) const;
  void ownFields(uint64_t i, Record* out) const;
  // The chain of repeats and variants followed back to its first record;
  // *variant tells whether i itself is drawn as a variant.
  uint64_t variantTarget(uint64_t i, bool* variant) const;
  void respell(uint64_t i, Record* out) const;

  uint64_t seed_;
  bool variants_ = false;
};

// --- CSV: no header, 22 values (MEMO left out), Windows-1252, CR LF; a value
// that contains a comma is enclosed in double quotes.

// Appends the CSV line of r to out. kEncoding if a value is not Windows-1252
// (never for generated records).
xbase::Status appendCsvLine(const Record& r, std::string* out);
// Writes records 0..n-1.
xbase::Status writeCsv(const std::string& path, const Generator& gen, uint64_t n);

// Splits one CSV line (without its line end) into values, undoing the
// quoting of appendCsvLine; bytes stay in the file's code page.
void splitCsvLine(std::string_view line, std::array<std::string, kCsvFieldCount>* values,
                  int* count);

// --- Tables

// Where each address field sits in a table (-1 when the table lacks it).
struct FieldMap {
  std::array<int, kFieldCount> index;
};
// By field name, so tables with another field order work too.
FieldMap mapFields(const xbase::Table& table);

// A new, empty address table (and its memo file) at path, Windows-1252.
xbase::Status createAddressTable(const std::string& path);

// Appends r as a new record: every field set, the memo stored when not
// empty, records with ISDEL true also marked deleted, then posted.
xbase::Status appendRecord(xbase::Table* table, const FieldMap& map, const Record& r);

// Appends records first..first+n-1 of gen.
xbase::Status fillTable(xbase::Table* table, const Generator& gen, uint64_t n, uint64_t first = 0);

// Creates path as an address table holding records 0..n-1, closed when done.
xbase::Status writeDbf(const std::string& path, const Generator& gen, uint64_t n);

}  // namespace addrgen
