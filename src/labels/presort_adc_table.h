// The area distribution centres (ADC) of the bulk-mail presort: each row a
// name printed on the section's separator label and the 3-digit ZIP prefixes
// that the centre serves. Rows are taken in this order; no prefix is in two.
#pragma once

#include <array>
#include <string_view>

namespace labels {

struct AdcRow {
  // Printed exactly as it stands, doubled blanks included (post office
  // paperwork compares the text).
  std::string_view name;
  // Space-separated 3-digit prefixes; their order within the row means nothing.
  std::string_view prefixes;
};

inline constexpr int kAdcRowCount = 96;

const std::array<AdcRow, kAdcRowCount>& adcTable();

}  // namespace labels
