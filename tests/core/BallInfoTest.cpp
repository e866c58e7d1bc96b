/*
 * Builds ball records from the constant tables, buys and removes through them, and checks the
 * resulting prices, levels and powers. Purchases here involve no money: each call just moves the
 * record one step on, so the expected lists are sequences of states. The two helpers supply the
 * starting points, a basic ball already owned and a kind in second place with a count of zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/BallInfo.h"
#include "core/Constants.h"

namespace {

// Takes the first base price, 6, and starts with one ball already counted, without a purchase.
BallInfo NewBasic() { return BallInfo::FromTables(1, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at("basic")); }

/// A kind unlocked second, as the shop builds it (count 0 until its first `Buy`).
BallInfo UnlockedSecond(const std::string& kind) {
  return BallInfo::FromTables(0, Constants::BASE_PRICES[1], Constants::BALL_VALUES.at(kind));
}

TEST(BallInfoTest, ANewGameStartsWithOneBasicBallAtItsOpeningPrices) {
  const BallInfo basic = NewBasic();
  EXPECT_EQ(basic.count, 1);
  EXPECT_EQ(basic.cost, 6);
  EXPECT_EQ(basic.speedCost, 5);
  EXPECT_EQ(basic.powerCost, 10);
  EXPECT_EQ(basic.initialCost, 6);
  EXPECT_EQ(basic.initialSpeedCost, 5);
  EXPECT_EQ(basic.initialPowerCost, 10);
  EXPECT_FLOAT_EQ(basic.speed, 1.0f);
  EXPECT_EQ(basic.power, 1);
  EXPECT_EQ(basic.speedLevel, 1);
  EXPECT_EQ(basic.powerLevel, 1);
  EXPECT_EQ(basic.name, "Basic Ball");
  EXPECT_EQ(basic.image, "ball_2");
}

TEST(BallInfoTest, BasicPricesGrowPurchaseByPurchase) {
  // Member pointers let one loop drive all three kinds of purchase: which method to call, and
  // which price it should move.
  struct Case {
    std::string what;
    void (BallInfo::*buy)();
    std::int64_t BallInfo::*price;
    std::vector<std::int64_t> expected;
  };
  // Each price grows from the previous rounded one. For the ball, 6 * 1.81 = 10.86 gives 11 and 11
  // * 1.81 = 19.91 gives 20. Growing the unrounded value instead would give 64 in fifth place, not
  // 65.
  const std::vector<Case> cases{
      {"ball", &BallInfo::Buy, &BallInfo::cost, {6, 11, 20, 36, 65, 118, 214, 387, 700}},
      {"speed", &BallInfo::BuySpeed, &BallInfo::speedCost, {5, 9, 16, 29, 52}},
      {"power", &BallInfo::BuyPower, &BallInfo::powerCost, {10, 18, 33, 60, 109}},
  };
  for (const Case& c : cases) {
    BallInfo ball = NewBasic();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      // Read before buying, so the first value is the opening price and the price after the last
      // purchase is not compared.
      EXPECT_EQ(ball.*c.price, c.expected[i]) << c.what << " price before purchase " << i + 1;
      (ball.*c.buy)();
    }
  }
}

TEST(BallInfoTest, PricesExactlyHalfwayRoundToTheEvenNeighbour) {
  // Rounding halves away from zero would charge 347, 287 and 227 here.
  struct Case {
    std::string kind;
    void (BallInfo::*buy)();
    std::int64_t BallInfo::*price;
    std::int64_t expected;  // from 150 in the second unlock position
  };
  // The sniper's price goes up to its even neighbour and the other three go down, so neither plain
  // truncation nor rounding up passes all four.
  const std::vector<Case> cases{
      {"sniper", &BallInfo::Buy, &BallInfo::cost, 272},               // 271.5
      {"ping_pong", &BallInfo::BuySpeed, &BallInfo::speedCost, 346},  // 346.5
      {"wrecking", &BallInfo::BuySpeed, &BallInfo::speedCost, 286},   // 286.5
      {"wrecking", &BallInfo::BuyPower, &BallInfo::powerCost, 226},   // 226.5
  };
  for (const Case& c : cases) {
    BallInfo ball = UnlockedSecond(c.kind);
    (ball.*c.buy)();
    EXPECT_EQ(ball.*c.price, c.expected) << c.kind;
  }
}

TEST(BallInfoTest, RemovingBallsWalksThePriceBackDown) {
  BallInfo basic = NewBasic();
  basic.Buy();
  basic.Buy();
  ASSERT_EQ(basic.cost, 20);

  // Removal has to land on the rounded prices charged on the way up, 20 to 11 to 6, without
  // drifting by one.
  basic.Remove();
  EXPECT_EQ(basic.count, 2);
  EXPECT_EQ(basic.cost, 11);
  basic.Remove();
  EXPECT_EQ(basic.count, 1);
  EXPECT_EQ(basic.cost, 6);
}

TEST(BallInfoTest, UpgradesRaiseSpeedAndPowerByAFixedStep) {
  struct Case {
    std::string kind;
    std::vector<int> powers;
  };
  // Scatter's step is 11.2: the float sum is rounded each time, so fractions never pile up.
  const std::vector<Case> cases{
      {"basic", {1, 2, 3}},
      {"sniper", {4, 8, 12}},
      {"scatter", {12, 23, 34}},
      {"wrecking", {900, 1773, 2646}},
  };
  for (const Case& c : cases) {
    // The place in the unlock order sets the prices only; starting power and its step come from
    // the kind, so "basic" can be built this way too.
    BallInfo ball = UnlockedSecond(c.kind);
    for (std::size_t i = 0; i < c.powers.size(); ++i) {
      EXPECT_EQ(ball.power, c.powers[i]) << c.kind << " after " << i << " power upgrades";
      EXPECT_EQ(ball.powerLevel, static_cast<int>(i) + 1) << c.kind;
      ball.BuyPower();
    }
  }

  BallInfo basic = NewBasic();
  // The step is 0.51. The sums are floats, hence the comparison with a small tolerance.
  const std::vector<float> speeds{1.0f, 1.51f, 2.02f};
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    EXPECT_FLOAT_EQ(basic.speed, speeds[i]) << "after " << i << " speed upgrades";
    EXPECT_EQ(basic.speedLevel, static_cast<int>(i) + 1);
    basic.BuySpeed();
  }
}

TEST(BallInfoTest, TheSavedRecordCarriesEveryFieldUnderItsOwnName) {
  // Every price and level distinct, so a field saved under another's name shows.
  BallInfo ball = UnlockedSecond("wrecking");
  // Two balls, one speed and three power upgrades: the count is 2, and the levels, which start at
  // 1, become 2 and 4.
  ball.Buy();
  ball.Buy();
  ball.BuySpeed();
  ball.BuyPower();
  ball.BuyPower();
  ball.BuyPower();

  const SeriazibleBallInfo saved = ball.GetSeriazible();
  EXPECT_EQ(saved.count, 2);
  EXPECT_EQ(saved.initialCost, 150);
  EXPECT_EQ(saved.cost, ball.cost);
  EXPECT_EQ(saved.speedCost, ball.speedCost);
  EXPECT_EQ(saved.powerCost, ball.powerCost);
  EXPECT_EQ(saved.speedLevel, 2);
  EXPECT_EQ(saved.powerLevel, 4);
  EXPECT_EQ(saved.power, ball.power);
  EXPECT_DOUBLE_EQ(saved.speedCostGrowthRate, 1.91);
  EXPECT_DOUBLE_EQ(saved.powerCostGrowthRate, 1.51);
  EXPECT_FLOAT_EQ(saved.powerIncreaseRate, 873.0f);
  EXPECT_EQ(saved.name, "Wrecking Ball");
  EXPECT_EQ(saved.description, "Hella slow but packs a punch");

  // The round trip: a ball rebuilt from the record must equal the one it was saved from.
  EXPECT_EQ(BallInfo(saved), ball);
}

}  // namespace
