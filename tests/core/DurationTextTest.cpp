/*
 * Checks how DurationText turns seconds into text, including negative, NaN and infinite input.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/DurationText.h"

namespace {

// Smaller units are dropped, not rounded: 11579 seconds is 3 h 12 min 59 s and shows as "3 h 12
// min". Infinity shows the span of the largest 64-bit signed count of seconds.
TEST(DurationTextTest, ShowsTheTwoLargestUnitsCutDown) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0.0, "0 s"},
      {59.99, "59 s"},  // never a minute that has not been played
      {60.0, "1 min"},
      {3599.0, "59 min"},
      {3600.0, "1 h 0 min"},
      {3 * 3600.0 + 12 * 60 + 59, "3 h 12 min"},
      {24 * 3600.0 - 1, "23 h 59 min"},
      {24 * 3600.0, "1 d 0 h"},
      {9 * 86400.0 + 5 * 3600 + 59 * 60, "9 d 5 h"},
      {-30.0, "0 s"},
      {std::numeric_limits<double>::quiet_NaN(), "0 s"},
      {std::numeric_limits<double>::infinity(), "106751991167300 d 15 h"},  // held at the longest span
  };
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

}  // namespace
