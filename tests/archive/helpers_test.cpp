/*
 * Checks the archive helpers against fixed inputs: percentage rounding and its limits, repair of
 * out-of-range DOS date-time fields, and string-table lookup, including its misses.
 */
#include "archive/helpers.h"

#include <gtest/gtest.h>

#include "archive/string_resource.h"
#include "platform/exceptions.h"

namespace {

TEST(Percent, RoundsHalvesToEvenAndCaps) {
  struct Case {
    int32_t total, part;
    int expected;
  };
  // Non-positive totals and negative parts give 0, and over 100 caps at 100. Halves round to even:
  // 200,1 is 0.5, giving 0, and 200,3 is 1.5, giving 2; 8,1 is 12.5, giving 12.
  for (const Case& c :
       {Case{0, 5, 0}, Case{-3, 5, 0}, Case{200, 1, 0}, Case{200, 3, 2}, Case{100, 150, 100},
        Case{3, 1, 33}, Case{8, 1, 12}, Case{100, -50, 0}, Case{1, INT32_MIN, 0}}) {
    EXPECT_EQ(Percent(c.total, c.part), c.expected) << c.total << " " << c.part;
  }
  EXPECT_EQ(Percent64(int64_t{1} << 40, int64_t{1} << 39), 50);
}

TEST(RepairDosDateTime, ClampsOnlyWhatIsOutOfRange) {
  const uint32_t valid = 0x52CF645C;
  EXPECT_EQ(RepairDosDateTime(valid), valid);
  // A zero value becomes day 1 of month 1 with a zero time.
  EXPECT_EQ(RepairDosDateTime(0), (1u << 21) | (1u << 16));  // 1980-01-01 00:00:00
  const uint32_t hour31 = valid | (31u << 11);
  EXPECT_EQ((RepairDosDateTime(hour31) >> 11) & 0x1F, 24u);
  const uint32_t seconds62 = (valid & ~0x1Fu) | 31u;
  EXPECT_EQ(RepairDosDateTime(seconds62) & 0x1F, 29u);
  const uint32_t year2107 = valid | (127u << 25);
  EXPECT_EQ((RepairDosDateTime(year2107) >> 25) + 1980, 2099u);
}

TEST(StringTable, StreamMessages) {
  EXPECT_EQ(StringFromTable("S_STREAM", 2), "Invalid seek origin (%d)");
  EXPECT_EQ(StringFromTable("s_stream", 7), "Cannot write to a resource stream");
  // An index past the table gives an empty string, and an unknown table throws; table names match
  // regardless of case.
  EXPECT_EQ(StringFromTable("S_STREAM", 9), "");
  EXPECT_THROW(StringFromTable("NOPE", 1), Exception);
}

}  // namespace
