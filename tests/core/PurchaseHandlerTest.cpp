/*
 * Checks buying balls, speed and power against the money in the game state. A purchase is refused
 * if the money falls short, if the kind is unknown or, for balls alone, if the ball limit is
 * reached. Otherwise the upgrade is announced on the bus first and the price is charged by a
 * second event. The tests therefore look at the balance, the ball's entry and the order of the
 * events.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/EconomyFixture.h"
#include "core/PurchaseHandler.h"

namespace {

using PurchaseHandlerTest = EconomyFixture;

TEST_F(PurchaseHandlerTest, APurchaseNeedsThePriceAndExactlyThePriceLeavesZero) {
  struct Case {
    std::string what;
    float ballCostFactor;
    std::int64_t price;
    std::function<void(PurchaseHandler&)> buy;
    std::function<void(const BallInfo&)> checkBought;
  };
  // A perk factor of 0.8 turns the price of 6 into 4.8, which is charged as 5; cutting it to 4
  // would let the attempt with one dollar less succeed. The checks also cover the price of the
  // next purchase, such as 11 after the first ball at 6.
  const std::vector<Case> cases{
      {"ball", 1.0f, 6, [](PurchaseHandler& p) { p.BuyBall("basic"); },
       [](const BallInfo& b) {
         EXPECT_EQ(b.count, 2);
         EXPECT_EQ(b.cost, 11);
       }},
      {"ball with a ball_cost perk", 0.8f, 5, [](PurchaseHandler& p) { p.BuyBall("basic"); },
       [](const BallInfo& b) { EXPECT_EQ(b.count, 2); }},
      {"speed", 1.0f, 5, [](PurchaseHandler& p) { p.BuySpeed("basic"); },
       [](const BallInfo& b) {
         EXPECT_EQ(b.speedLevel, 2);
         EXPECT_EQ(b.speedCost, 9);
       }},
      {"power", 1.0f, 10, [](PurchaseHandler& p) { p.BuyPower("basic"); },
       [](const BallInfo& b) {
         EXPECT_EQ(b.power, 2);
         EXPECT_EQ(b.powerCost, 18);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh basic ball, because the case before it bought something and so
    // raised a level and a price.
    state->ballState = {};
    state->ballState.insert("basic",
                            BallInfo::FromTables(1, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at("basic")));
    state->ownedBalls = 1;
    state->multipliers.ballCost = c.ballCostFactor;

    const BallInfo before = Basic();
    state->money = c.price - 1;
    c.buy(*purchases);
    EXPECT_EQ(state->money, c.price - 1) << "one short of the price buys nothing";
    EXPECT_EQ(Basic(), before);

    state->money = c.price;
    c.buy(*purchases);
    EXPECT_EQ(state->money, 0);
    EXPECT_EQ(state->moneyText->text, "$0");
    c.checkBought(Basic());
  }
}

TEST_F(PurchaseHandlerTest, TheNewBallReachesEveryHandlerBeforeThePriceIsCharged) {
  std::vector<std::string> calls;
  // This handler is subscribed after the state's own, so it runs later and already sees a count of
  // 2. The money is still 100, which shows that the price has not been charged yet.
  bus->onNumberOfBallsIncreased.Subscribe([&](const std::string& kind) {
    calls.push_back("ball " + kind + " count " + std::to_string(Basic().count) + " money " +
                    std::to_string(state->money));
  });
  bus->onBallSpeedIncreased.Subscribe([&](const std::string& kind) { calls.push_back("speed " + kind); });
  bus->onMoneyChange.Subscribe([&](std::int64_t change, bool) { calls.push_back("money " + std::to_string(change)); });
  state->money = 100;

  purchases->BuyBall("basic");
  purchases->BuySpeed("basic");

  EXPECT_EQ(calls, (std::vector<std::string>{"ball basic count 2 money 100", "money -6", "speed basic", "money -5"}));
  EXPECT_EQ(state->ownedBalls, 2);
  EXPECT_EQ(state->ballCountText->text, "2/50");
  // 100 - 6 for the ball - 5 for the speed leaves 89.
  EXPECT_EQ(state->money, 89);
}

TEST_F(PurchaseHandlerTest, AtTheBallLimitOnlyBallsAreRefused) {
  // One place is left below the limit of 50, so the first purchase must succeed and the second
  // must be refused. The money is far above any price here, which leaves the limit as the only
  // reason for the refusal.
  state->ownedBalls = 49;
  state->money = 1000000;

  purchases->BuyBall("basic");
  EXPECT_EQ(state->ownedBalls, 50);
  EXPECT_EQ(state->ballCountText->text, "50/50");

  const std::int64_t moneyAtLimit = state->money;
  const int countAtLimit = Basic().count;
  purchases->BuyBall("basic");
  EXPECT_EQ(state->ownedBalls, 50);
  EXPECT_EQ(Basic().count, countAtLimit);
  EXPECT_EQ(state->money, moneyAtLimit);

  purchases->BuySpeed("basic");
  purchases->BuyPower("basic");
  EXPECT_EQ(Basic().speedLevel, 2);
  EXPECT_EQ(Basic().powerLevel, 2);
  // Only the speed upgrade at 5 and the power upgrade at 10 were charged, so the refused ball cost
  // nothing.
  EXPECT_EQ(state->money, moneyAtLimit - 5 - 10);
}

TEST_F(PurchaseHandlerTest, AnUnknownKindIsReportedAndCostsNothing) {
  // There is money enough for any first purchase, so it is the unknown kind that stops all three
  // calls.
  state->money = 1000;
  purchases->BuyBall("laser");
  purchases->BuySpeed("laser");
  purchases->BuyPower("laser");
  EXPECT_EQ(state->money, 1000);
  EXPECT_EQ(state->ownedBalls, 1);
  EXPECT_TRUE(log.Contains("no ball kind 'laser'"));
}

}  // namespace
