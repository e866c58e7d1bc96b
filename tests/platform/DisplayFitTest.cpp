/*
 * Checks how a saved window rectangle is fitted to the displays present now: it is resized within
 * limits, then moved wholly onto one display, with negative coordinates for the display on the
 * left.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/DisplayFit.h"

namespace {

using platform::PixelRect;

// A main display and a second one to its left, each less a panel along the top.
const std::vector<PixelRect> kDisplays{{0, 30, 1920, 1050}, {-1280, 30, 1280, 994}};
constexpr int kMinimumWidth = 160;
constexpr int kMinimumHeight = 346;

struct FitCase {
  const char* name;
  PixelRect saved;
  PixelRect fitted;
};

class DisplayFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(DisplayFitTest, TheWindowOpensWhollyOnTheDisplayItWasMostlyOn) {
  EXPECT_EQ(platform::FitOnDisplays(GetParam().saved, kDisplays, kMinimumWidth, kMinimumHeight), GetParam().fitted);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// MostlyOnTheSecond spans x from -300 to 124, so 300 columns lie on the second display against 124
// on the main one; its right edge moves to 0, giving x = -424. Centring gives x = (1920 - 424) / 2
// = 748 and y = 30 + (1050 - 918) / 2 = 96. In the last case x plus width exceeds an int.
INSTANTIATE_TEST_SUITE_P(
    Placements, DisplayFitTest,
    ::testing::Values(FitCase{"OnTheMainDisplayItStays", {700, 80, 424, 918}, {700, 80, 424, 918}},
                      FitCase{"OnTheSecondDisplayItStays", {-1000, 40, 424, 918}, {-1000, 40, 424, 918}},
                      FitCase{"HangingOffTheRightEdgeItMovesIn", {1700, 80, 424, 918}, {1496, 80, 424, 918}},
                      FitCase{"AboveThePanelItMovesDown", {700, 0, 424, 918}, {700, 30, 424, 918}},
                      FitCase{"TallerThanTheDisplayItShrinks", {-900, 30, 600, 1400}, {-900, 30, 600, 994}},
                      FitCase{"MostlyOnTheSecondItGoesThere", {-300, 100, 424, 918}, {-424, 100, 424, 918}},
                      FitCase{"OffEveryDisplayItIsCentredOnTheMainOne", {5000, 5000, 424, 918}, {748, 96, 424, 918}},
                      FitCase{"BelowTheMinimumItGrows", {10, 40, 20, 20}, {10, 40, 160, 346}},
                      FitCase{"AtTheLimitsOfTheNumbersItStillLands", {kMax, kMin, kMax, kMax}, {0, 30, 1920, 1050}}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

// With no display to measure against, even a far-off position is returned unchanged.
TEST(DisplayFitNoDisplayTest, WithNoDisplayKnownTheSavedPlaceIsKept) {
  const PixelRect saved{-5000, 9000, 424, 918};
  EXPECT_EQ(platform::FitOnDisplays(saved, {}, kMinimumWidth, kMinimumHeight), saved);
}

}  // namespace
