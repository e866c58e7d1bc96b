#include <gtest/gtest.h>

#include <cstdint>

#include "rewards/IncomeBoost.h"
#include "rewards/RewardsFixture.h"

namespace {

class IncomeBoostTest : public RewardsFixture {
 protected:
  IncomeBoost& Boost() { return *IncomeBoost::current; }
  /// One frame, in which the countdown is redrawn (and the boost ends if its time is up).
  std::string Status() {
    Frames(1);
    return TextOf("income_boost_status");
  }
};

TEST_F(IncomeBoostTest, TheButtonBuysABoostThatTriplesIncomeForHalfAnHour) {
  EXPECT_EQ(Status(), "Inactive");
  EXPECT_FALSE(Lit("income_boost_button"));
  SetGems(10);
  ASSERT_TRUE(Lit("income_boost_button"));

  ASSERT_TRUE(Press("income_boost_button"));
  EXPECT_EQ(State().gems, 0);
  EXPECT_EQ(Status(), "30:00");
  EXPECT_FALSE(Lit("income_boost_button"));
  JumpSeconds(1);
  EXPECT_EQ(Status(), "29:59");

  // Earned income is tripled; a fixed payment (a bomb's blocks, a level bonus) is not.
  const std::int64_t before = State().money;
  GameEvents::current->ChangeMoney(100, true);
  EXPECT_EQ(State().money, before + 300);
  GameEvents::current->ChangeMoney(100, false);
  EXPECT_EQ(State().money, before + 400);
}

TEST_F(IncomeBoostTest, EndsOnTheFirstFrameWithNoTimeLeft) {
  SetGems(25);
  Boost().Activate();
  const std::int32_t started = Boost().started;

  JumpSeconds(1799);
  EXPECT_EQ(Status(), "00:01");
  EXPECT_EQ(Boost().multiplier, 3);
  EXPECT_FALSE(Lit("income_boost_button"));

  JumpSeconds(1);
  EXPECT_EQ(Status(), "Inactive");
  EXPECT_EQ(Boost().multiplier, 1);
  EXPECT_FALSE(Boost().isActive);
  EXPECT_EQ(Boost().started, started);
  EXPECT_TRUE(Lit("income_boost_button")) << "15 gems buy another";
  const std::int64_t before = State().money;
  GameEvents::current->ChangeMoney(100, true);
  EXPECT_EQ(State().money, before + 100);
}

TEST_F(IncomeBoostTest, ARunningBoostIsNotSoldAgain) {
  SetGems(30);
  Boost().Activate();
  const std::int32_t started = Boost().started;
  JumpSeconds(600);
  Boost().Activate();
  EXPECT_EQ(State().gems, 20);
  EXPECT_EQ(Boost().started, started);
  EXPECT_EQ(Status(), "20:00");

  // More gems while it runs leave the button off.
  SetGems(40);
  EXPECT_FALSE(Lit("income_boost_button"));
}

TEST_F(IncomeBoostTest, NeedsTenGems) {
  SetGems(9);
  EXPECT_FALSE(Lit("income_boost_button"));
  Boost().Activate();
  EXPECT_EQ(State().gems, 9);
  EXPECT_FALSE(Boost().isActive);
  EXPECT_EQ(Boost().multiplier, 1);

  SetGems(10);
  EXPECT_TRUE(Lit("income_boost_button"));
  Boost().Activate();
  EXPECT_EQ(State().gems, 0);
  EXPECT_TRUE(Boost().isActive);
}

TEST_F(IncomeBoostTest, AStartInTheFutureCountsAsNow) {
  // A restored boost whose start the clock has since been set back past.
  Boost().started = Now() + 5000;
  Boost().isActive = true;
  Boost().multiplier = 3;
  EXPECT_EQ(Status(), "30:00");
  EXPECT_EQ(Boost().started, Now());
}

}  // namespace
