// Julian day numbers, the day count dates are stored and indexed as.
#pragma once

#include <cstdint>

namespace xbase {

// Proleptic Gregorian calendar; julianDay(2000, 1, 1) == 2451545.
int32_t julianDay(int year, int month, int day);
void fromJulianDay(int32_t jdn, int* year, int* month, int* day);
// True for a real calendar date ("19970231" is not).
bool isValidDate(int year, int month, int day);
// Parses 8 ASCII digits YYYYMMDD; false when they are not a valid date.
bool parseYmd(const char* p, int* year, int* month, int* day);

}  // namespace xbase
