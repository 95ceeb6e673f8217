// Record sets: filling whole words must agree with setting bit by bit.
#include "xbase/bitmap.h"

#include <gtest/gtest.h>

namespace xbase {
namespace {

// The sizes sit on either side of 64-bit word bounds, so both whole-word filling and the partial
// last word are exercised. Records are numbered from 1, so bit 0 and bit size + 1 must stay clear.
TEST(Bitmap, FilledAndGrownSetsHoldExactlyTheirRecords) {
  for (uint32_t size : {0u, 1u, 62u, 63u, 64u, 65u, 127u, 128u, 1000u}) {
    Bitmap all(size, true);
    EXPECT_EQ(all.count(), size) << size;
    EXPECT_FALSE(all.test(0));
    EXPECT_FALSE(all.test(size + 1));
    all.invert();
    EXPECT_EQ(all.count(), 0u) << size;

    for (uint32_t grow : {0u, 1u, 63u, 64u, 200u}) {
      Bitmap b(size);
      if (size) b.set(size);
      b.resize(size + grow, true);
      // This counts record size, set before growing, plus each of the grow new records filled with
      // true. For example, size 64 and grow 63 give 64.
      uint32_t expected = grow + (size ? 1 : 0);
      EXPECT_EQ(b.count(), expected) << size << "+" << grow;
      for (uint32_t r = 1; r < size; ++r) ASSERT_FALSE(b.test(r)) << size << "+" << grow;
      for (uint32_t r = size + 1; r <= size + grow; ++r) ASSERT_TRUE(b.test(r)) << r;
      EXPECT_EQ(b.next(size + grow + 1), size + grow + 1);
    }
  }
}

}  // namespace
}  // namespace xbase
