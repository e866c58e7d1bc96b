#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Epoch.h"
#include "platform/Clock.h"

namespace {

constexpr std::int32_t kLatest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kEarliest = std::numeric_limits<std::int32_t>::min();

/// Points Epoch at a simulated clock for the test and back at the system clock after it.
class EpochTest : public ::testing::Test {
 protected:
  EpochTest() { Epoch::UseClock(&clock); }
  ~EpochTest() override { Epoch::UseClock(nullptr); }

  platform::SimulatedClock clock{1700000000.0};
};

TEST_F(EpochTest, CurrentTruncatesTowardZeroAndStaysInsidePositive32BitTime) {
  struct Case {
    double utcSeconds;
    std::int32_t expected;
  };
  const std::vector<Case> cases{
      {1700000000.999, 1700000000},
      {1.5, 1},
      {2147483646.0, kLatest - 1},
      {2147483647.0, kLatest},
      {2147483647.9, kLatest},  // toward zero, not toward the next second
      // 2038-01-19 03:14:08 UTC and later count on from 2001-09-09 01:46:40, one stretch of
      // 1147483648 seconds at a time.
      {2147483648.0, Epoch::kRestart},
      {2147483649.0, Epoch::kRestart + 1},
      {2147483647.0 + 1147483648.0, kLatest},
      {2147483648.0 + 1147483648.0, Epoch::kRestart},
      {253402300799.0, 2103381887},  // 9999-12-31 23:59:59
      // Never 0 (never saved, never claimed), -1 (the permanent ad bonus) or negative.
      {0.5, 1},
      {0.0, 1},
      {-1.5, 1},
      {-1e12, 1},
      {std::numeric_limits<double>::quiet_NaN(), 1},
      {std::numeric_limits<double>::infinity(), kLatest},
      {1e300, kLatest},
  };
  for (const Case& c : cases) {
    clock.Set(c.utcSeconds);
    EXPECT_EQ(Epoch::Current(), c.expected) << c.utcSeconds;
  }
}

TEST_F(EpochTest, SecondsElapsedIsADistanceInEitherDirection) {
  const std::int32_t now = Epoch::Current();
  EXPECT_EQ(Epoch::SecondsElapsed(now + 10), 10) << "a time ten seconds in the future";
  EXPECT_EQ(Epoch::SecondsElapsed(now - 10), 10);

  clock.Advance(90.0);
  EXPECT_EQ(Epoch::SecondsElapsed(now), 90);
  clock.Advance(-200.0);  // the player set the device clock back
  EXPECT_EQ(Epoch::SecondsElapsed(now), 110);
}

TEST_F(EpochTest, DistancesKeepGrowingPastTheEndOf32BitTime) {
  // Two readings of the same stretch after 2038 are as far apart as the two moments.
  clock.Set(2147483648.0 + 5000.0);
  const std::int32_t saved = Epoch::Current();
  clock.Advance(86400.0);
  EXPECT_EQ(Epoch::SecondsElapsed(saved), 86400);
  EXPECT_GT(Epoch::Current(), saved);
}

TEST(EpochDistanceTest, TwoTimesNeverOverflow) {
  struct Case {
    std::int32_t t1;
    std::int32_t t2;
    std::int32_t expected;
  };
  const std::vector<Case> cases{
      {100, 40, 60},
      {40, 100, 60},
      {-5, 5, 10},
      {kLatest, 0, kLatest},
      {0, kEarliest, kLatest},  // 2^31 does not fit: held at the largest distance
      {kLatest, kEarliest, kLatest},
      {kEarliest, kLatest, kLatest},
  };
  for (const Case& c : cases) EXPECT_EQ(Epoch::SecondsElapsed(c.t1, c.t2), c.expected) << c.t1 << " " << c.t2;
}

TEST(EpochSystemClockTest, WithoutAChosenClockItReadsTheSystemClock) {
  Epoch::UseClock(nullptr);
  const auto system =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::abs(Epoch::Current() - system), 2);
}

}  // namespace
