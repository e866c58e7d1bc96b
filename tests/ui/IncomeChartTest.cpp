/*
 * Feeds ScaleIncomeChart a table of income histories and compares the top of the scale, the bar
 * heights and the sample count. Each height is a minute's rate divided by the best rate among the
 * minutes shown, so the best bar is 1.
 */
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <ostream>
#include <vector>

#include "ui/IncomeChart.h"

namespace {

struct ChartCase {
  const char* name;
  std::deque<double> history;
  std::size_t slots;
  double top;
  // One height per slot, oldest at the left; slots the history does not fill stay 0 on the left.
  std::vector<float> heights;
  std::size_t samples;
};

// Failures name the case, not its bytes.
void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }

class IncomeChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(IncomeChartTest, ScalesTheBarsToTheBestMinuteNewestOnTheRight) {
  const ChartCase& c = GetParam();
  const IncomeChart chart = ScaleIncomeChart(c.history, c.slots);
  EXPECT_DOUBLE_EQ(chart.top, c.top);
  // Exact comparison works because 0.25, 0.5 and 1 have exact binary values.
  EXPECT_EQ(chart.heights, c.heights);
  EXPECT_EQ(chart.samples, c.samples);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// For {50, 200, 100} the top is 200, giving 0.25, 1 and 0.5. NaN, infinity and negative rates draw
// 0 and do not set the scale, yet still count as samples.
INSTANTIATE_TEST_SUITE_P(
    Charts, IncomeChartTest,
    ::testing::Values(ChartCase{"AnEmptyHistoryDrawsNoBar", {}, 4, 0.0, {0, 0, 0, 0}, 0},
                      ChartCase{"AFlatHistoryFillsEveryBar", {250, 250, 250}, 3, 250.0, {1, 1, 1}, 3},
                      ChartCase{"MinutesThatEarnedNothingDrawNoBar", {0, 0}, 2, 0.0, {0, 0}, 2},
                      ChartCase{"TheBestMinuteReachesTheTop", {50, 200, 100}, 3, 200.0, {0.25f, 1, 0.5f}, 3},
                      ChartCase{"AStartedHourSitsAtTheRight", {10, 40}, 4, 40.0, {0, 0, 0.25f, 1}, 2},
                      // Beyond the slots the oldest minutes are not shown, and do not set the scale either.
                      ChartCase{"OnlyTheNewestMinutesAreShown", {1000, 20, 40}, 2, 40.0, {0.5f, 1}, 2},
                      ChartCase{
                          "RatesThatAreNotNumbersCountAsNothing", {kNaN, 30, -5, kInfinity}, 4, 30.0, {0, 1, 0, 0}, 4}),
    [](const ::testing::TestParamInfo<ChartCase>& param) { return std::string(param.param.name); });

}  // namespace
