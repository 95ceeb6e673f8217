// gen_addresses: writes synthetic address records as CSV or as a DBF table.
//
//   gen_addresses N [--seed S] [--variants] --format csv|dbf OUT
//   gen_addresses N [--seed S] [--variants] --stats
//
// The same N and seed give the same records. --variants plants names spelt
// another way (Jon Smyth for John Smith) among them. --stats prints the shares of
// the interesting kinds of records instead of writing a file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "address_gen.h"

namespace {

// Prints both command forms to standard error and returns 2, which main hands back as the exit
// status for every malformed command line.
int usage() {
  std::fprintf(stderr,
               "usage: gen_addresses N [--seed S] [--variants] --format csv|dbf OUT\n"
               "       gen_addresses N [--seed S] [--variants] --stats\n");
  return 2;
}

// Accepts a value only when strtoull consumes the whole string: an empty string or any trailing
// character, as in "10k", fails and leaves *out unchanged.
bool parseCount(const char* s, uint64_t* out) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(s, &end, 10);
  if (!*s || *end) return false;
  *out = v;
  return true;
}

// Checks that the n characters starting at from are all ASCII digits; a string too short to hold
// them fails before any index is read, so "6060" with from 0 and n 5 is false.
bool isDigits(const std::string& s, size_t from, size_t n) {
  if (s.size() < from + n) return false;
  for (size_t i = from; i < from + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Regenerates records 0 to n-1 by index, so the same seed gives the same tallies, and prints each
// tally as a share of n.
void stats(const addrgen::Generator& gen, uint64_t n) {
  using namespace addrgen;
  uint64_t orgOnly = 0, dup = 0, dupCase = 0, deleted = 0, zip5 = 0, zip9 = 0, canada = 0,
           blankZip = 0, dated = 0, codes = 0, codesC = 0, memoEmpty = 0, memoBig = 0,
           memoLines = 0, comma = 0, quote = 0, nonAscii = 0, variant = 0;
  uint64_t memoBytes = 0;
  std::map<std::string, uint64_t> surnames, zips;
  Record r;
  for (uint64_t i = 0; i < n; ++i) {
    gen.generate(i, &r);
    // caseOnly is only counted when isDuplicate reports the record as a duplicate.
    bool caseOnly = false;
    if (gen.isDuplicate(i, nullptr, &caseOnly)) {
      ++dup;
      if (caseOnly) ++dupCase;
    }
    if (gen.isSpellingVariant(i)) ++variant;
    if (r[kLname].empty() && r[kFname].empty()) ++orgOnly;
    if (r.deleted()) ++deleted;
    const std::string& z = r[kZip];
    // Blank, five digits, or ZIP+4 as "12345-6789"; any other form, such as a Canadian postal
    // code, lands in none of the three, so these shares need not add up to 100.
    if (z.empty())
      ++blankZip;
    else if (z.size() == 5 && isDigits(z, 0, 5))
      ++zip5;
    else if (z.size() == 10 && isDigits(z, 0, 5) && z[5] == '-' && isDigits(z, 6, 4))
      ++zip9;
    if (r[kCountry] == "Canada" || r[kCountry] == "CANADA") ++canada;
    if (!r[kDate].empty()) ++dated;
    if (!r[kCodes].empty()) ++codes;
    // Counts C in either case, and only in records not marked deleted.
    if (r[kCodes].find_first_of("Cc") != std::string::npos && !r.deleted()) ++codesC;
    const std::string& m = r[kMemo];
    memoBytes += m.size();
    // Memos fall in exactly one of three classes: empty, 2048 bytes or more, or the rest.
    if (m.empty())
      ++memoEmpty;
    else if (m.size() >= 2048)
      ++memoBig;
    else
      ++memoLines;
    // The flags are set per record, not per field, so a record with commas in two fields adds one
    // to comma.
    bool hasComma = false, hasQuote = false, hasHigh = false;
    for (int f = 0; f < kCsvFieldCount; ++f) {
      const std::string& v = r[f];
      if (v.find(',') != std::string::npos) hasComma = true;
      if (v.find('"') != std::string::npos) hasQuote = true;
      for (unsigned char c : v)
        if (c >= 0x80) hasHigh = true;
    }
    comma += hasComma;
    quote += hasQuote;
    nonAscii += hasHigh;
    if (!r[kLname].empty()) ++surnames[r[kLname]];
    // The key is the first five characters, so 60601 and 60601-1234 share a key; values shorter
    // than five characters are skipped.
    if (z.size() >= 5) ++zips[z.substr(0, 5)];
  }
  // With n of 0 every share prints as 0 instead of dividing by zero.
  auto pct = [n](uint64_t k) {
    return n ? 100.0 * static_cast<double>(k) / static_cast<double>(n) : 0.0;
  };
  std::printf("records            %llu\n", static_cast<unsigned long long>(n));
  std::printf("organisation only  %6.2f%%\n", pct(orgOnly));
  std::printf("duplicates         %6.2f%% (case only %6.2f%%)\n", pct(dup), pct(dupCase));
  if (gen.spellingVariants()) std::printf("spelling variants  %6.2f%%\n", pct(variant));
  std::printf("ISDEL true         %6.2f%%\n", pct(deleted));
  std::printf("ZIP 5 digits       %6.2f%%\n", pct(zip5));
  std::printf("ZIP+4              %6.2f%%\n", pct(zip9));
  std::printf("Canada             %6.2f%%\n", pct(canada));
  std::printf("ZIP blank          %6.2f%%\n", pct(blankZip));
  std::printf("DATE set           %6.2f%%\n", pct(dated));
  std::printf("CODES set          %6.2f%%\n", pct(codes));
  std::printf("C in CODES, live   %6.2f%%\n", pct(codesC));
  std::printf("MEMO empty         %6.2f%%\n", pct(memoEmpty));
  std::printf("MEMO lines         %6.2f%%\n", pct(memoLines));
  std::printf("MEMO 2 KB or more  %6.2f%%\n", pct(memoBig));
  std::printf("memo bytes         %llu\n", static_cast<unsigned long long>(memoBytes));
  std::printf("with a comma       %6.2f%%\n", pct(comma));
  std::printf("with a quote       %6.2f%%\n", pct(quote));
  std::printf("non-ASCII text     %6.2f%%\n", pct(nonAscii));
  // Share of the 230-odd most frequent surnames.
  std::multiset<uint64_t, std::greater<>> counts;
  // Sorted descending by std::greater, and a multiset keeps equal counts, so the first 230 entries
  // are the 230 largest.
  for (const auto& [name, c] : surnames) counts.insert(c);
  uint64_t top = 0, people = 0;
  int k = 0;
  // top takes only the first 230 counts, while people counts every record with a surname; counts
  // 5, 3 and 2 give top = people = 10, which prints 100.0%.
  for (uint64_t c : counts) {
    if (k++ < 230) top += c;
    people += c;
  }
  std::printf("distinct surnames  %zu, top 230 carry %.1f%%\n", surnames.size(),
              people ? 100.0 * static_cast<double>(top) / static_cast<double>(people) : 0.0);
  uint64_t big = 0;
  // Counts the ZIP5 prefixes that occur in at least 10 records.
  for (const auto& [zip, c] : zips)
    if (c >= 10) ++big;
  std::printf("distinct ZIP5      %zu, with 10+ records %llu\n", zips.size(),
              static_cast<unsigned long long>(big));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  uint64_t n = 0, seed = 1;
  if (!parseCount(argv[1], &n)) return usage();
  std::string format, out;
  bool wantStats = false, variants = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // A flag that needs a value matches only when one follows; a trailing "--seed" starts with '-'
    // and so ends in usage.
    if (a == "--seed" && i + 1 < argc) {
      if (!parseCount(argv[++i], &seed)) return usage();
    } else if (a == "--format" && i + 1 < argc) {
      format = argv[++i];
    } else if (a == "--stats") {
      wantStats = true;
    } else if (a == "--variants") {
      variants = true;
    } else if (out.empty() && a[0] != '-') {
      out = a;
    } else {
      return usage();
    }
  }
  addrgen::Generator gen(seed, variants);
  // --stats takes precedence: no file is written, even if a format and OUT were given.
  if (wantStats) {
    stats(gen, n);
    return 0;
  }
  // The format is checked only here, so --stats runs without one.
  if (out.empty() || (format != "csv" && format != "dbf")) return usage();
  xbase::Status s =
      format == "csv" ? addrgen::writeCsv(out, gen, n) : addrgen::writeDbf(out, gen, n);
  // On failure the status text is printed and the exit status is 1.
  if (!s) {
    std::fprintf(stderr, "gen_addresses: %s\n", s.toString().c_str());
    return 1;
  }
  return 0;
}
