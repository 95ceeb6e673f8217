/*
 * Converts between expression values and text: dates to and from Julian day numbers, VAL()-style
 * parsing, STR() and ROUND(), and blank-padded comparison. Number output first takes the shortest
 * fixed digits of |v| from std::to_chars, then rounds that digit string in roundDigits. Rounding
 * therefore acts on the decimal the value prints as, not on its binary expansion. The date helpers
 * report bad input by returning 0, the empty date.
 */
#include "xbase/expr_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace xbase::expr {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Every power here is exact in a double, so dividing an exact mantissa by one rounds only once;
// the table's length also bounds roundDecimal's negative dec at -22.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Room for the fixed form of any double: 309 whole digits or 326 characters
// for the smallest subnormal, plus sign, carry and decimals.
constexpr size_t kDigitBuffer = 512;
constexpr int kMaxDecimals = 30;

// |v| in shortest fixed form ("123.456", "0.001", "100").
std::string_view fixedDigits(double v, char* buf) {
  // With no precision, fixed to_chars writes the fewest digits that read back as the same double,
  // so 0.1 gives "0.1".
  auto r = std::to_chars(buf, buf + kDigitBuffer, std::fabs(v), std::chars_format::fixed);
  return std::string_view(buf, r.ptr - buf);
}

// digits (from fixedDigits) rounded half away from zero to dec decimals,
// with a '-' when negative is set and the result is not zero. Returns the length.
size_t roundDigits(std::string_view digits, bool negative, int dec, char* out) {
  size_t dot = digits.find('.');
  std::string_view whole = digits.substr(0, dot);
  std::string_view frac =
      dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);

  // out[0] is a sign slot, out[1] a carry slot in case rounding adds a digit.
  size_t n = 2;
  out[1] = '0';
  std::memcpy(out + n, whole.data(), whole.size());
  n += whole.size();
  if (dec > 0) {
    out[n++] = '.';
    for (int i = 0; i < dec; ++i) out[n++] = static_cast<size_t>(i) < frac.size() ? frac[i] : '0';
  }
  // Only the first dropped digit decides: "2.675" at dec 2 copies "2.67", sees '5' and ends as
  // "2.68". Nines carry left past the dot into the carry slot, which starts as '0', so the loop
  // always stops; "9.96" at one decimal becomes "10.0".
  if (static_cast<size_t>(dec) < frac.size() && frac[dec] >= '5') {
    for (size_t i = n - 1;; --i) {
      if (out[i] == '.') continue;
      if (out[i] != '9') {
        ++out[i];
        break;
      }
      out[i] = '0';
    }
  }
  // The carry slot is kept only if rounding raised it, and a result of all zeros, such as -0.004
  // at two decimals, gets no '-'.
  size_t begin = out[1] == '0' ? 2 : 1;
  bool zero = true;
  for (size_t i = begin; i < n; ++i)
    if (out[i] != '0' && out[i] != '.') zero = false;
  if (negative && !zero) out[--begin] = '-';
  std::memmove(out, out + begin, n - begin);
  return n - begin;
}

}  // namespace

int32_t julianFromYmd(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return 0;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return 0;
  // Counting the year from March puts the leap day at its end; year 1, month 1, day 1 gives a = 1,
  // yy = 4800, mm = 10 and 1721426, which is kMinJulian.
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void ymdFromJulian(int32_t jd, int* y, int* m, int* d) {
  int a = jd + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int e = (4 * c + 3) / 1461;
  int f = c - 1461 * e / 4;
  int g = (5 * f + 2) / 153;
  *d = f - (153 * g + 2) / 5 + 1;
  *m = g + 3 - 12 * (g / 10);
  *y = 100 * b + e - 4800 + g / 10;
}

int32_t parseDtos(std::string_view s) {
  if (s.size() != 8) return 0;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (!isDigit(s[i])) return 0;
    v[i] = s[i] - '0';
  }
  return julianFromYmd(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5],
                       v[6] * 10 + v[7]);
}

void formatDtos(int32_t jd, char* out) {
  if (jd < kMinJulian || jd > kMaxJulian) {
    std::memset(out, ' ', 8);
    return;
  }
  int y, m, d;
  ymdFromJulian(jd, &y, &m, &d);
  int parts[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, m / 10, m % 10, d / 10, d % 10};
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>('0' + parts[i]);
}

int32_t parseCtod(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  int parts[3] = {0, 0, 0};
  int yearDigits = 0;
  // Parts are month, day, year of one to four digits each; a fifth digit then fails the separator
  // check, so "12345/1/1" is 0.
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      if (i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.')) return 0;
      ++i;
    }
    int digits = 0;
    while (i < s.size() && isDigit(s[i]) && digits < 4) {
      parts[p] = parts[p] * 10 + (s[i++] - '0');
      ++digits;
    }
    if (digits == 0) return 0;
    // Only the last part's count survives the loop, so the 19xx rule looks at the year alone:
    // parts 1, 2, 95 give 1995.
    yearDigits = digits;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  if (i != s.size()) return 0;
  int year = parts[2];
  if (yearDigits <= 2) year += 1900;
  return julianFromYmd(year, parts[0], parts[1]);
}

int32_t addDays(int32_t jd, double days) {
  // Days truncate toward zero (-2.9 subtracts 2) and the sum is formed in double, so a huge value
  // fails the range check instead of overflowing.
  if (jd == 0 || !std::isfinite(days)) return 0;
  double r = static_cast<double>(jd) + std::trunc(days);
  if (r < kMinJulian || r > kMaxJulian) return 0;
  return static_cast<int32_t>(r);
}

int64_t toCount(double v) {
  constexpr double kLimit = 1 << 30;
  // v == v is false only for NaN; clamping first keeps the cast defined for infinities, and the
  // cast truncates 3.7 to 3.
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

double parseNumber(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t start = i;
  // At most 18 significant digits are gathered, which always fit in uint64; leading zeros do not
  // count, so "0.000123" has 3 significant and 6 fraction digits.
  uint64_t mantissa = 0;
  int significant = 0, fraction = 0;
  bool anyDigit = false;
  for (; i < n && isDigit(s[i]); ++i) {
    anyDigit = true;
    if (mantissa != 0 || s[i] != '0') ++significant;
    if (significant <= 18) mantissa = mantissa * 10 + (s[i] - '0');
  }
  if (i < n && s[i] == '.') {
    for (++i; i < n && isDigit(s[i]); ++i, ++fraction) {
      anyDigit = true;
      if (mantissa != 0 || s[i] != '0') ++significant;
      if (significant <= 18) mantissa = mantissa * 10 + (s[i] - '0');
    }
  }
  if (!anyDigit) return 0;
  bool exponent = false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && isDigit(s[j])) {
      exponent = true;
      for (i = j; i < n && isDigit(s[i]); ++i) {
      }
    }
  }
  double v;
  // For "-12.50" the mantissa is 1250 and the fraction count 2, giving 1250 / 100 = 12.5 before
  // the sign. Longer text, more than 22 decimals or an exponent go to from_chars, and an
  // out-of-range result reads as 0.
  if (!exponent && significant <= 15 && fraction <= 22) {
    // Both operands are exact, so the quotient is correctly rounded.
    v = static_cast<double>(mantissa) / kPow10[fraction];
  } else {
    v = 0;
    auto r = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) v = 0;
  }
  return negative ? -v : v;
}

void formatStr(double v, int len, int dec, char* out) {
  if (len <= 0) return;
  if (!std::isfinite(v)) {
    std::memset(out, '*', len);
    return;
  }
  dec = std::clamp(dec, 0, std::min(len, kMaxDecimals));
  char digitBuf[kDigitBuffer];
  std::string_view digits = fixedDigits(v, digitBuf);
  char text[kDigitBuffer + kMaxDecimals + 4];
  // Each try rounds afresh from the original digits with one decimal fewer: 123.456 at len 5, dec
  // 2 gives "123.46" (too wide), then "123.5", which fits.
  for (int d = dec; d >= 0; --d) {
    size_t n = roundDigits(digits, v < 0, d, text);
    if (n <= static_cast<size_t>(len)) {
      std::memset(out, ' ', len - n);
      std::memcpy(out + len - n, text, n);
      return;
    }
  }
  std::memset(out, '*', len);
}

double roundDecimal(double v, int dec) {
  if (!std::isfinite(v)) return v;
  // Negative dec rounds at tens, hundreds and so on: -2 turns 1250 into round(12.5) * 100 = 1300,
  // since std::round also goes half away from zero.
  dec = std::clamp(dec, -22, kMaxDecimals);
  if (dec < 0) {
    double scale = kPow10[-dec];
    return std::round(v / scale) * scale;
  }
  char digitBuf[kDigitBuffer];
  char text[kDigitBuffer + kMaxDecimals + 4];
  size_t n = roundDigits(fixedDigits(v, digitBuf), v < 0, dec, text);
  double r = 0;
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  std::from_chars(p, text + n, r, std::chars_format::fixed);
  return negative ? -r : r;
}

std::string formatNumber(double v) {
  char buf[kDigitBuffer];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr - buf);
}

int compareText(std::string_view a, std::string_view b, bool exact) {
  if (!exact && b.size() < a.size()) a = a.substr(0, b.size());
  size_t common = std::min(a.size(), b.size());
  if (common > 0) {
    int c = std::memcmp(a.data(), b.data(), common);
    if (c != 0) return c;
  }
  // Past the common part each side is compared with a blank, and a byte below ' ' sorts first. For
  // the right side the sign flips, so "AB" against "AB\x01" gives 1.
  for (size_t i = common; i < a.size(); ++i)
    if (a[i] != ' ') return static_cast<unsigned char>(a[i]) < ' ' ? -1 : 1;
  for (size_t i = common; i < b.size(); ++i)
    if (b[i] != ' ') return static_cast<unsigned char>(b[i]) < ' ' ? 1 : -1;
  return 0;
}

}  // namespace xbase::expr
