/*
 * Plays the whole game scene as a player would: presses named widgets or points on the field,
 * changes balances through the event bus, then reads back both the shown text and the game state
 * behind it. Game objects are reached through their `current` pointers, while boost rows are
 * picked by position, so the tests that buy a boost lean on the row order that the panel test pins
 * down.
 */
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "progression/BoostManager.h"
#include "progression/BoostRow.h"
#include "support/GameFixture.h"
#include "ui/SoundManager.h"
#include "ui/Toast.h"

namespace {

class GameSceneTest : public GameFixture {
 protected:
  std::vector<BoostRow*> BoostRows() { return scene->FindComponents<BoostRow>(); }
};

TEST_F(GameSceneTest, ANewGameShowsItsBalancesInTheHeader) {
  EXPECT_EQ(TextOf("money"), "$0");
  EXPECT_EQ(TextOf("gems"), "0");
  EXPECT_EQ(TextOf("level"), "1");
  EXPECT_EQ(TextOf("ball_count"), "1/50");
  EXPECT_EQ(TextOf("money_per_sec"), "$0/sec");
}

TEST_F(GameSceneTest, TheHeaderFollowsMoneyAndGemChanges) {
  GameEvents::current->ChangeMoney(1500, false);
  GameEvents::current->ChangeGems(12);
  EXPECT_EQ(TextOf("money"), "$1.5K");
  EXPECT_EQ(TextOf("gems"), "12");
}

TEST_F(GameSceneTest, TheBoostsButtonOpensThePanelWithTheSixBoostsInOrder) {
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_FALSE(Shown("boosts_panel"));
  ASSERT_TRUE(Press("boosts_button"));
  EXPECT_TRUE(Shown("boosts_panel"));
  EXPECT_TRUE(Shown("dismiss_overlay"));

  const std::vector<BoostRow*> rows = BoostRows();
  // Stops here on a wrong count, because the loop indexes `titles` by row and the lines after it
  // read rows 0 and 4 directly.
  ASSERT_EQ(rows.size(), 6u);
  const char* titles[] = {
      "Increase Tap Effectiveness", "Gem Chance", "Offline Gem Chance", "Offline Income", "Max Idle Time",
      "Level Completion Bonus"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->title->text, titles[i]);
  EXPECT_EQ(rows[0]->price->text, "$500");
  EXPECT_EQ(rows[0]->currentValue->text, "1x");
  EXPECT_EQ(rows[4]->currentValue->text, "04h:00m");

  // Tapping the dimmed field above the panel closes it again.
  EXPECT_TRUE(PressAt({562, 600}));
  EXPECT_FALSE(Shown("boosts_panel"));
}

TEST_F(GameSceneTest, ABoostIsBoughtFromItsRowOnceItIsAffordable) {
  Press("boosts_button");
  // The same row is read before and after the purchase, so a buy has to update its texts and
  // button in place.
  BoostRow& tap = *BoostRows()[0];
  EXPECT_FALSE(tap.button->interactable);
  EXPECT_TRUE(Press(tap.button->Owner())) << "a dimmed button still keeps the tap off the field";
  EXPECT_EQ(GameState::current->money, 0);

  GameEvents::current->ChangeMoney(600, false);
  EXPECT_TRUE(tap.button->interactable);
  Press(tap.button->Owner());
  // 600 less the first price of 500 leaves 100, which is short of the next price of 2500, so the
  // button goes dim again.
  EXPECT_EQ(GameState::current->money, 100);
  EXPECT_EQ(tap.level->text, "LVL. 1");
  EXPECT_EQ(tap.price->text, "$2.5K");
  EXPECT_EQ(tap.currentValue->text, "2x");
  EXPECT_FALSE(tap.button->interactable);
  EXPECT_EQ(TextOf("money"), "$100");
}

TEST_F(GameSceneTest, ADragAcrossAnAffordableBoostBuysNothing) {
  Press("boosts_button");
  GameEvents::current->ChangeMoney(600, false);
  BoostRow& tap = *BoostRows()[0];
  // The row must be affordable first; otherwise an unchanged balance would say nothing about the
  // drag.
  ASSERT_TRUE(tap.button->interactable);

  const platform::Vec2 centre = CentreOf(tap.button->Owner());
  // Released still on the row, but it travelled past the slop: a scroll, not a purchase.
  EXPECT_EQ(Drag(centre, {centre.x, centre.y - 60.0f}), platform::TapOutcome::None);
  EXPECT_EQ(GameState::current->money, 600);
  EXPECT_EQ(tap.level->text, "LVL. 0");
  EXPECT_TRUE(Shown("boosts_panel"));
}

TEST_F(GameSceneTest, GemBoostsFollowTheGemBalance) {
  Press("boosts_button");
  BoostRow& gemChance = *BoostRows()[1];
  // Exactly the first level's price, so the balance ends at 0. Staying at 10 gems also matters
  // because a dearer level, such as the next at 15, opens a confirmation and a single press would
  // not buy it.
  GameEvents::current->ChangeGems(10);
  ASSERT_TRUE(gemChance.button->interactable);
  Press(gemChance.button->Owner());
  EXPECT_EQ(GameState::current->gems, 0);
  EXPECT_EQ(gemChance.currentValue->text, "25%");
  EXPECT_EQ(gemChance.price->text, "15 GEMS");
  EXPECT_EQ(TextOf("gems"), "0");
}

TEST_F(GameSceneTest, TheLevelBonusToastFadesInAndOut) {
  GameState::current->FinishLevel(1000);
  EXPECT_TRUE(Shown("toast_box"));
  EXPECT_EQ(TextOf("toast_text"), "Level Complete bonus: $200");
  EXPECT_EQ(GameState::current->money, 200);
  // The two waits bracket the hiding time: still shown at 1.4 s, gone at 1.6 s.
  Seconds(1.4);
  EXPECT_TRUE(Shown("toast_box"));
  Seconds(0.2);
  EXPECT_FALSE(Shown("toast_box")) << "the box hides about 1.5 s after the message";
}

TEST_F(GameSceneTest, TheToastAndTheEventBusOutliveASceneReplacement) {
  // Kept from before the clear, so the checks below prove it is the same bus and not a new one put
  // in its place.
  GameEvents* bus = GameEvents::current;
  scene->Clear();
  EXPECT_EQ(scene->FindComponent<GameState>(), nullptr) << "the rest of the scene is gone";
  EXPECT_EQ(GameEvents::current, bus);
  EXPECT_EQ(scene->FindComponent<GameEvents>(), bus);

  ASSERT_NE(Toast::current, nullptr);
  Toast::current->Show("Save file damaged");
  EXPECT_EQ(TextOf("toast_text"), "Save file damaged");
  Seconds(0.5);
  EXPECT_TRUE(Shown("toast_box"));
  EXPECT_GT(Object("toast_box").GetComponent<platform::Image>()->color.a, 0.4f) << "faded in";
  Seconds(1.1);
  EXPECT_FALSE(Shown("toast_box")) << "and out again";
}

TEST_F(GameSceneTest, TheSoundSwitchInTheSettingsMutesAndUnmutes) {
  ASSERT_TRUE(Press("settings_button"));
  ASSERT_TRUE(Press("sound_switch"));
  // One switch drives both mute flags, and the icon's picture follows them.
  EXPECT_TRUE(SoundManager::current->muteSound);
  EXPECT_TRUE(SoundManager::current->muteMusic);
  EXPECT_EQ(Object("sound_icon").GetComponent<platform::Image>()->picture, "button_sound_off");
  Press("sound_switch");
  EXPECT_FALSE(SoundManager::current->muteSound);
  EXPECT_EQ(Object("sound_icon").GetComponent<platform::Image>()->picture, "button_sound");
}

TEST_F(GameSceneTest, TappingABlockUntilItBreaksPaysItsHitPointsIntoTheHeader) {
  Block* block = scene->FindComponent<Block>();
  ASSERT_NE(block, nullptr);
  const float unit = Game::current->blockUnit;
  const platform::Vec3 corner = block->Owner().Position();
  // The block's position is its lower corner, so the middle lies half a unit along each axis.
  const platform::Vec2 centre{corner.x + unit / 2, corner.y + unit / 2};
  // Copied before the first tap, so the number of taps and the expected payout both use the
  // starting value.
  const int hitPoints = block->hitPoints;
  for (int tap = 0; tap < hitPoints; ++tap) EXPECT_EQ(TapField(centre), platform::TapOutcome::Field);
  EXPECT_TRUE(block->destroyed);
  EXPECT_EQ(GameState::current->money, hitPoints);
  // Plain digits match the header only for small amounts; it shortens larger ones, as 1500 reads
  // $1.5K.
  EXPECT_EQ(TextOf("money"), "$" + std::to_string(hitPoints));
}

}  // namespace
