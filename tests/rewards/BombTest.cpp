/*
 * Drives the bomb through its button and through direct calls, checking gems, money, blocks and
 * level after each. A bomb costs three gems, breaks the standing blocks for their plain value and
 * leaves an empty field until the level changes shortly afterwards. The button has its own
 * two-second rest, longer than that pause, so the tests step time to land inside or beyond each
 * span.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "playfield/Block.h"
#include "playfield/Game.h"
#include "rewards/Bomb.h"
#include "rewards/IncomeBoost.h"
#include "rewards/RewardsFixture.h"

namespace {

class BombTest : public RewardsFixture {
 protected:
  /// What the blocks still standing pay when they break.
  std::int64_t StandingValue() {
    std::int64_t sum = 0;
    for (const Block* block : scene->FindComponents<Block>()) {
      if (!block->destroyed) sum += block->hitPoints;
    }
    return sum;
  }
};

TEST_F(BombTest, ClearsTheLevelForThreeGemsAndPaysTheBlocksAsPlainMoney) {
  // Tripled income must not triple the bomb's payout.
  SetGems(13);
  // The boost takes 10 of the 13 gems, which leaves exactly the 3 the bomb costs.
  IncomeBoost::current->Activate();
  ASSERT_EQ(IncomeBoost::current->multiplier, 3);
  ASSERT_TRUE(Lit("bomb_button"));
  const std::int64_t value = StandingValue();
  ASSERT_GT(value, 0);
  const std::int64_t before = State().money;

  ASSERT_TRUE(Press("bomb_button"));
  EXPECT_EQ(State().gems, 0);
  EXPECT_EQ(State().money, before + value);
  EXPECT_EQ(StandingValue(), 0);
  // The blocks are gone at once, but the level number moves only after the pause.
  EXPECT_EQ(State().level, 1);

  Seconds(0.9);
  EXPECT_EQ(State().level, 2);
  EXPECT_GT(StandingValue(), 0) << "the next picture stands";
}

TEST_F(BombTest, TheButtonRestsTwoSecondsThenFollowsTheGems) {
  struct Case {
    std::int32_t gems;
    bool litAfterwards;
  };
  // 3 gems leave 0, so the button stays dark after the rest; 6 leave 3, enough for another bomb.
  // The checks at 1.9 s and 2.1 s bracket the two seconds.
  for (const Case c : {Case{3, false}, Case{6, true}}) {
    SCOPED_TRACE(c.gems);
    SetGems(c.gems);
    ASSERT_TRUE(Press("bomb_button"));
    EXPECT_FALSE(Lit("bomb_button"));
    Seconds(1.9);
    EXPECT_FALSE(Lit("bomb_button"));
    Seconds(0.2);
    EXPECT_EQ(Lit("bomb_button"), c.litAfterwards);
  }
}

TEST_F(BombTest, AGemChangeWhileTheButtonRestsLightsItAtOnce) {
  SetGems(3);
  Press("bomb_button");
  Seconds(1.0);
  SetGems(3);
  EXPECT_TRUE(Lit("bomb_button"));
}

TEST_F(BombTest, ASecondBombDuringTheLevelChangeIsRefused) {
  SetGems(9);
  // Direct calls bypass the resting button, so the refusal has to come from the bomb itself.
  Bomb::current->Boom();
  Seconds(0.4);
  Bomb::current->Boom();
  EXPECT_EQ(State().gems, 6) << "nothing charged for an empty field";

  Seconds(3.0);
  EXPECT_EQ(State().level, 2) << "one level change, not two";

  // Once the next level stands, the bomb works again.
  Bomb::current->Boom();
  EXPECT_EQ(State().gems, 3);
  Seconds(0.9);
  EXPECT_EQ(State().level, 3);
}

TEST_F(BombTest, TheFieldChangesLevelOnceForTwoBlowUpsInOnePause) {
  // Called on the field directly, with no gems involved, so the bomb's own refusal cannot hide a
  // doubled level change.
  Game::current->BlowUpLevel();
  Seconds(0.4);
  Game::current->BlowUpLevel();
  Seconds(3.0);
  EXPECT_EQ(State().level, 2);
}

TEST_F(BombTest, DoesNothingWithoutEnoughGems) {
  SetGems(2);
  EXPECT_FALSE(Lit("bomb_button"));
  const std::int64_t value = StandingValue();
  Bomb::current->Boom();
  EXPECT_EQ(State().gems, 2);
  EXPECT_EQ(StandingValue(), value);
}

TEST_F(BombTest, ClosesWhatIsOpen) {
  SetGems(3);
  ASSERT_TRUE(Press("settings_button"));
  ASSERT_TRUE(Shown("settings"));
  // The button itself lies under the overlay now, out of reach; a bomb set off by other means
  // still closes what is open.
  Bomb::current->Boom();
  EXPECT_FALSE(Shown("settings"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_EQ(State().gems, 0);
}

TEST_F(BombTest, TheStartUpSetsTheButtonAndSaysSo) {
  EXPECT_TRUE(log.Contains("setting button to : False"));
  SetGems(3);
  Bomb::current->ChangeButtonState();
  EXPECT_TRUE(log.Contains("setting button to : True"));
  EXPECT_TRUE(Lit("bomb_button"));
}

}  // namespace
