// Conversions between stored bytes and expression values: numbers, dates, STR()
// formatting and xBase text comparison. All of it is locale-independent (the
// desktop program sets the C library locale from the user's settings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase::expr {

// Julian day numbers of 0001-01-01 and 9999-12-31; 0 is the empty date.
constexpr int32_t kMinJulian = 1721426;
constexpr int32_t kMaxJulian = 5373484;

// 0 unless y-m-d is a real date in years 1..9999.
int32_t julianFromYmd(int y, int m, int d);
// jd must be in [kMinJulian, kMaxJulian].
void ymdFromJulian(int32_t jd, int* y, int* m, int* d);
// A D field's "YYYYMMDD"; blanks or anything that is not a real date give 0.
int32_t parseDtos(std::string_view s);
// Writes 8 bytes: "YYYYMMDD", or blanks for the empty date.
void formatDtos(int32_t jd, char* out);
// "MM/DD/YYYY" (also - or . between the parts; a two-digit year is 19xx); 0 when invalid.
int32_t parseCtod(std::string_view s);
// jd + days, or 0 when jd is empty or the result leaves the calendar.
int32_t addDays(int32_t jd, double days);

// A count argument (LEFT, SPACE, ...): truncated toward zero, NaN as 0,
// clamped to +-2^30 so it converts safely.
int64_t toCount(double v);

// VAL(): leading blanks, a sign, digits with an optional fraction and
// exponent; stops at the first other byte. Nothing numeric gives 0.
double parseNumber(std::string_view s);

// STR(): writes exactly len bytes, v right-aligned and rounded half away from
// zero to dec decimals, with fewer decimals when that is too wide, and '*'
// throughout when even the whole part does not fit.
void formatStr(double v, int len, int dec, char* out);
// ROUND(): half away from zero at dec decimals (negative dec rounds to tens...).
double roundDecimal(double v, int dec);
// Shortest decimal form without exponent: 1.5, 100, 0.001.
std::string formatNumber(double v);

// Three-way comparison of text as "=" and "<" see it: bytes compare unsigned
// and the shorter side is padded with blanks, except that without exact a
// right side shorter than the left is compared over its own length only
// ("Smith" = "Sm"). Gives <0, 0 or >0.
int compareText(std::string_view a, std::string_view b, bool exact);

}  // namespace xbase::expr
