#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "support/GameFixture.h"

namespace {

/// A seeded game plays the same way every time: the end state after a few levels is stored here
/// and may change only with a reason (a rule of the game that changed), given in the commit.
class SeededGameTest : public GameFixture {};

TEST_F(SeededGameTest, AFewLevelsPlayTheSameWayEveryTime) {
  // A player who has saved up: twenty basic balls and a few power upgrades.
  GameEvents::current->ChangeMoney(1'000'000, false);
  for (int i = 0; i < 19; ++i) PurchaseHandler::current->BuyBall("basic");
  for (int i = 0; i < 4; ++i) PurchaseHandler::current->BuyPower("basic");
  ASSERT_EQ(GameState::current->ownedBalls, 20);

  Seconds(900);

  const GameState& state = *GameState::current;
  EXPECT_EQ(state.level, 5) << "four levels were played";
  EXPECT_EQ(state.money, 410907);
  EXPECT_EQ(state.totalEarned, 1001272);
  EXPECT_EQ(state.brokenBlocks.size(), 74u);
}

}  // namespace
