/*
 * Checks the prices and stats BallList reports once the state's multipliers are applied.
 * EconomyFixture builds and starts a new economy for each test; the tests then change the
 * multipliers or ball state directly and read the results through BallList's static getters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/BallList.h"
#include "core/EconomyFixture.h"

namespace {

using BallListTest = EconomyFixture;

TEST_F(BallListTest, PricesApplyTheirMultiplierRoundHalvesToEvenAndNeverFallBelowOne) {
  struct Case {
    std::string what;
    float Multipliers::*multiplier;
    float factor;
    // Holds a call, not a number, so the price is worked out after the loop has set the case's
    // multiplier.
    std::function<std::int64_t()> price;
    std::int64_t expected;
  };
  const auto ball = [] { return BallList::GetBallCost("basic"); };    // roster price 6
  const auto speed = [] { return BallList::GetSpeedCost("basic"); };  // roster price 5
  const auto power = [] { return BallList::GetPowerCost("basic"); };  // roster price 10
  const std::vector<Case> cases{
      {"one ball_cost perk", &Multipliers::ballCost, 0.8f, ball, 5},  // 4.8
      {"speed cost perk", &Multipliers::ballSpeedCost, 0.8f, speed, 4},
      {"power cost perk", &Multipliers::ballPowerCost, 0.8f, power, 8},
      {"a half goes to even", &Multipliers::ballCost, 0.75f, ball, 4},  // 4.5
      {"a price that rounds to 0", &Multipliers::ballCost, 0.05f, ball, 1},
      {"a zero factor", &Multipliers::ballSpeedCost, 0.0f, speed, 1},
      {"a negative factor", &Multipliers::ballPowerCost, -1.0f, power, 1},
  };
  for (const Case& c : cases) {
    // Starts again from default multipliers, so a factor from the previous case cannot leak into
    // this one.
    state->multipliers = Multipliers();
    state->multipliers.*c.multiplier = c.factor;
    EXPECT_EQ(c.price(), c.expected) << c.what;
  }
}

TEST_F(BallListTest, StatsApplyTheirMultipliersAndPowerRoundsHalvesToEven) {
  state->multipliers.ballSpeed = 1.5f;
  state->multipliers.ballPower = 2.5f;
  EXPECT_FLOAT_EQ(BallList::GetSpeed("basic"), 1.5f);
  EXPECT_EQ(BallList::GetPower("basic"), 2);  // 2.5

  // Two purchases take power from 1 to 3. The ties 2.5 to 2 and 7.5 to 8 together rule out both
  // cutting down and rounding halves up.
  state->ballState.at("basic").BuyPower();
  state->ballState.at("basic").BuyPower();
  EXPECT_EQ(BallList::GetPower("basic"), 8);  // 3 × 2.5 = 7.5
}

TEST_F(BallListTest, AKindOutsideTheRosterIsReportedAndCannotBeBought) {
  EXPECT_EQ(BallList::GetBallCost("sniper"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(BallList::GetSpeedCost("sniper"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(BallList::GetPowerCost("sniper"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(BallList::GetSpeed("sniper"), 0.0f);
  EXPECT_EQ(BallList::GetPower("sniper"), 0);
  // Works because the fixture starts capturing the log in its constructor.
  EXPECT_TRUE(log.Contains("no ball kind 'sniper'"));
}

}  // namespace
