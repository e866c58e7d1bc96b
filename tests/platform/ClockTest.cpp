#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "platform/Clock.h"

namespace platform {

void PrintTo(const LocalDateTime& t, std::ostream* out) {
  *out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':' << t.second;
}

namespace {

struct CivilCase {
  const char* what;
  double utcSeconds;
  int offsetSeconds;
  LocalDateTime expected;
};

class CivilFromUtcTest : public ::testing::TestWithParam<CivilCase> {};

TEST_P(CivilFromUtcTest, GivesCalendarFields) {
  const CivilCase& c = GetParam();
  EXPECT_EQ(CivilFromUtc(c.utcSeconds, c.offsetSeconds), c.expected) << c.what;
}

constexpr int kHour = 3600;

INSTANTIATE_TEST_SUITE_P(
    ReferenceDates, CivilFromUtcTest,
    ::testing::Values(
        CivilCase{"epoch", 0.0, 0, {1970, 1, 1, 0, 0, 0}},
        CivilCase{"one second before the epoch", -1.0, 0, {1969, 12, 31, 23, 59, 59}},
        CivilCase{"a fraction before the epoch floors", -0.5, 0, {1969, 12, 31, 23, 59, 59}},
        CivilCase{"a fraction after a second is dropped", 1.999, 0, {1970, 1, 1, 0, 0, 1}},
        CivilCase{"leap day of a year divisible by 400", 951782400.0, 0, {2000, 2, 29, 0, 0, 0}},
        CivilCase{"leap day 2024", 1709210096.0, 0, {2024, 2, 29, 12, 34, 56}},
        CivilCase{"2100 is not a leap year", 4107542400.0, 0, {2100, 3, 1, 0, 0, 0}},
        CivilCase{"1900 is not a leap year", -2208988800.0, 0, {1900, 1, 1, 0, 0, 0}},
        CivilCase{"leap day long before the epoch", -11670912001.0, 0, {1600, 2, 29, 23, 59, 59}},
        CivilCase{"before the epoch mid-day", -14182940.0, 0, {1969, 7, 20, 20, 17, 40}},
        CivilCase{"past 32-bit time", 2147483648.0, 0, {2038, 1, 19, 3, 14, 8}},
        CivilCase{"east offset crosses into the next day", 1709210096.0, 12 * kHour, {2024, 3, 1, 0, 34, 56}},
        CivilCase{"west offset crosses into the previous year", 1609461000.0, -1 * kHour, {2020, 12, 31, 23, 30, 0}},
        CivilCase{"west offset before the epoch", 0.0, -5 * kHour - 1800, {1969, 12, 31, 18, 30, 0}},
        CivilCase{"not a number reads as the epoch", std::nan(""), 0, {1970, 1, 1, 0, 0, 0}},
        CivilCase{"infinity reads as the epoch", std::numeric_limits<double>::infinity(), 0, {1970, 1, 1, 0, 0, 0}}));

LocalDateTime FromTm(const std::tm& t) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

TEST(CivilFromUtc, MatchesTheCLibraryAcrossCenturies) {
  // Spread over roughly 1700-2240 with a step that lands on every month, weekday and time of day.
  constexpr std::int64_t kFirst = -8'500'000'000;
  constexpr std::int64_t kStep = 1'234'567 * 7 + 13;
  for (std::int64_t t = kFirst; t < 8'500'000'000; t += kStep) {
    const std::time_t asTimeT = static_cast<std::time_t>(t);
    std::tm fields{};
    ASSERT_NE(gmtime_r(&asTimeT, &fields), nullptr);
    ASSERT_EQ(CivilFromUtc(static_cast<double>(t), 0), FromTm(fields)) << "at " << t;
    ASSERT_EQ(UtcFromCivil(FromTm(fields)), t) << "back from " << ::testing::PrintToString(FromTm(fields));
  }
}

TEST(SimulatedClock, MovesOnlyWhenTold) {
  SimulatedClock clock(1709210096.0, 2 * kHour);
  EXPECT_EQ(clock.UtcSeconds(), 1709210096.0);
  EXPECT_EQ(clock.LocalNow(), (LocalDateTime{2024, 2, 29, 14, 34, 56}));

  clock.OnFixedStep();
  clock.Advance(30 * 60);
  EXPECT_DOUBLE_EQ(clock.UtcSeconds(), 1709210096.0 + 0.02 + 1800.0);

  // The player setting the device clock back a day.
  clock.Set(1709210096.0 - 86400.0);
  EXPECT_EQ(clock.LocalNow(), (LocalDateTime{2024, 2, 28, 14, 34, 56}));
}

// From a seeded run whose income rate differed between runs: the clock summed 0.02 s per step
// onto a start near 1.8e9, so the whole seconds (every timer of the game) ticked on a step that
// depended on the rounding of the sum and on the start's fraction.
TEST(SimulatedClock, TicksEachWholeSecondOnEveryFiftiethStep) {
  constexpr double kStart = 1'800'000'000.0;
  SimulatedClock clock(kStart);
  constexpr std::int64_t kSteps = 10 * 60 * 50;  // ten minutes of game time
  for (std::int64_t step = 1; step <= kSteps; ++step) {
    clock.OnFixedStep();
    ASSERT_EQ(std::floor(clock.UtcSeconds()), kStart + static_cast<double>(step / 50)) << "after step " << step;
  }
  EXPECT_EQ(clock.UtcSeconds(), kStart + 600.0);

  // A jump counts the steps afresh from the new time.
  clock.Set(kStart);
  for (int step = 0; step < 50; ++step) clock.OnFixedStep();
  EXPECT_EQ(clock.UtcSeconds(), kStart + 1.0);
}

/// Runs a test in a time zone of its own and puts the process's back afterwards.
class RealClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    // POSIX zone strings count west as positive: this zone is UTC+05:30, with no daylight saving.
    setenv("TZ", "XYZ-5:30", 1);
    tzset();
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(RealClockTest, ReadsTheSystemTimeInSecondsAndTheLocalZone) {
  const RealClock clock;
  const double before = clock.UtcSeconds();
  const LocalDateTime local = clock.LocalNow();
  const double after = clock.UtcSeconds();

  // Seconds, not milliseconds: the same moment the C library reports.
  EXPECT_NEAR(before, static_cast<double>(std::time(nullptr)), 5.0);
  EXPECT_LE(before, after);

  constexpr int kOffset = 5 * kHour + 30 * 60;
  const LocalDateTime early = CivilFromUtc(before, kOffset);
  const LocalDateTime late = CivilFromUtc(after, kOffset);
  EXPECT_TRUE(local == early || local == late) << ::testing::PrintToString(local);
}

}  // namespace
}  // namespace platform
