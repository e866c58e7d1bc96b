/*
 * Pins exact float results of three BallMath helpers: rounding to three decimals, telling whether
 * a value rounds to zero, and choosing a push toward the centre. The rounding table sends each row
 * through both rounding helpers, so they cannot disagree about what counts as zero.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "playfield/BallFixture.h"
#include "playfield/BallMath.h"

namespace balltest {
namespace {

struct RoundingCase {
  const char* name;
  float value;
  float rounded;
  friend std::ostream& operator<<(std::ostream& out, const RoundingCase& c) { return out << c.name; }
};

class ThreeDecimalsTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(ThreeDecimalsTest, RoundsHalvesToEven) {
  const RoundingCase& c = GetParam();
  EXPECT_EQ(BallMath::RoundToThreeDecimals(c.value), c.rounded);
  // Float comparison treats -0.0 and 0.0 as equal, so the row for -0.0005 passes whichever sign
  // its zero carries.
  EXPECT_EQ(BallMath::RoundsToZero(c.value), c.rounded == 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, ThreeDecimalsTest,
                         ::testing::Values(RoundingCase{"BelowTheHalfIsZero", 0.0004f, 0.0f},
                                           RoundingCase{"TheHalfGoesToEvenZero", 0.0005f, 0.0f},
                                           RoundingCase{"TheNegativeHalfGoesToZeroToo", -0.0005f, 0.0f},
                                           RoundingCase{"JustAboveTheHalfIsNotZero", 0.0006f, 0.001f},
                                           RoundingCase{"AHalfAboveAnOddGoesUp", 0.0015f, 0.002f},
                                           RoundingCase{"AHalfAboveAnEvenGoesDown", 1.2345f, 1.234f},
                                           RoundingCase{"ANegativeValueKeepsItsSign", -0.0106f, -0.011f}),
                         CaseName{});

TEST(TowardCentreTest, PointsAtTheOriginAndTakesZeroAsTheRightHalf) {
  EXPECT_EQ(BallMath::TowardCentre(-0.001f), 0.2f);
  EXPECT_EQ(BallMath::TowardCentre(-7.0f), 0.2f);
  EXPECT_EQ(BallMath::TowardCentre(0.0f), -0.2f);
  EXPECT_EQ(BallMath::TowardCentre(-0.0f), -0.2f);
  EXPECT_EQ(BallMath::TowardCentre(3.0f), -0.2f);
}

}  // namespace
}  // namespace balltest
