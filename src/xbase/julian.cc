/*
 * Converts between proleptic Gregorian dates and Julian day numbers using only integer arithmetic,
 * and checks and parses 8-digit YYYYMMDD dates.
 */
#include "xbase/julian.h"

namespace xbase {

int32_t julianDay(int year, int month, int day) {
  // Fliegel and Van Flandern's integer form.
  int a = (14 - month) / 12;
  // a is 1 for January and February, so the count treats them as months 10 and 11 of the previous
  // March-based year. For 2000-01-01: a=1, y=6799, m=10, giving 2451545.
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void fromJulianDay(int32_t jdn, int* year, int* month, int* day) {
  // 64-bit intermediates keep 4 * a from overflowing for large day numbers.
  int64_t a = static_cast<int64_t>(jdn) + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t d = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * d / 4;
  int64_t m = (5 * e + 2) / 153;
  *day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  *month = static_cast<int>(m + 3 - 12 * (m / 10));
  *year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

bool isValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int max = kDays[month - 1];
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && leap) max = 29;
  return day <= max;
}

bool parseYmd(const char* p, int* year, int* month, int* day) {
  int v[8];
  for (int i = 0; i < 8; ++i) {
    // Any non-digit rejects the text; p must have 8 readable bytes.
    if (p[i] < '0' || p[i] > '9') return false;
    v[i] = p[i] - '0';
  }
  *year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  *month = v[4] * 10 + v[5];
  *day = v[6] * 10 + v[7];
  return isValidDate(*year, *month, *day);
}

}  // namespace xbase
