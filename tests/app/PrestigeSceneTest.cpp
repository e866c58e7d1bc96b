#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "progression/PrestigeManager.h"
#include "support/GameFixture.h"

namespace {

/// The prestige panel in the real scene, pressed through the pointer as a player presses it.
class PrestigeSceneTest : public GameFixture {
 protected:
  bool Interactable(const platform::GameObject& object) {
    return object.GetComponent<platform::Button>()->interactable;
  }
  /// A world that has earned the first prestige's threshold, as broken blocks pay it.
  void EarnTheFirstThreshold() { GameEvents::current->ChangeMoney(10'000'000, true); }
};

TEST_F(PrestigeSceneTest, ThePrestigeButtonOpensThePanelWithTheRequirementAndTheEightPerks) {
  EXPECT_FALSE(Shown("prestige_panel"));
  ASSERT_TRUE(Press("prestige_button"));
  EXPECT_TRUE(Shown("prestige_panel"));
  EXPECT_TRUE(Shown("dismiss_overlay"));
  EXPECT_EQ(TextOf("prestige_points"), "0");
  EXPECT_EQ(PrestigeManager::current->buttonText->text, "Earn over $10M in this world to prestige");
  EXPECT_FALSE(Interactable(Object("prestige_start")));

  // Not yet earned: the button takes the tap, and nothing opens.
  EXPECT_TRUE(Press("prestige_start"));
  EXPECT_FALSE(Shown("prestige_modal"));

  const char* codes[] = {"ball_speed", "ball_power", "ball_speed_cost",  "ball_power_cost",
                         "ball_cost",  "max_balls",  "level_completion", "max_idle_time"};
  for (const char* code : codes) {
    const std::string row = std::string("prestige_perk_row_") + code;
    EXPECT_EQ(Object(row).tag, "prestige_perk_row");
    EXPECT_FALSE(Interactable(Under(row, "buy_button"))) << code;
  }
  ASSERT_TRUE(Press("prestige_button"));
  EXPECT_FALSE(Shown("prestige_panel"));
}

TEST_F(PrestigeSceneTest, APlayerPrestigesThroughTheConfirmModalAndKeepsTheGems) {
  GameEvents::current->ChangeGems(7);
  Seconds(5.0);  // the ball has broken a block or two of level 1
  GameState::current->FinishLevel(GameState::current->getLevelTargetValue(1));
  EarnTheFirstThreshold();
  ASSERT_EQ(TextOf("level"), "2");

  ASSERT_TRUE(Press("prestige_button"));
  EXPECT_TRUE(Interactable(Object("prestige_start")));
  EXPECT_EQ(PrestigeManager::current->buttonText->text, "Prestige NOW!");
  EXPECT_EQ(TextOf("prestige_reward"), "11");

  // Cancel first: the modal closes, the panel stays.
  ASSERT_TRUE(Press("prestige_start"));
  ASSERT_TRUE(Shown("prestige_modal"));
  ASSERT_TRUE(Press("prestige_cancel"));
  EXPECT_FALSE(Shown("prestige_modal"));
  EXPECT_TRUE(Shown("prestige_panel"));
  EXPECT_EQ(GameState::current->prestigeLevel, 0);

  ASSERT_TRUE(Press("prestige_start"));
  ASSERT_TRUE(Press("prestige_confirm"));
  Frames(1);

  EXPECT_FALSE(Shown("prestige_modal"));
  EXPECT_FALSE(Shown("prestige_panel"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_EQ(TextOf("level"), "1");
  EXPECT_EQ(TextOf("money"), "$0");
  EXPECT_EQ(TextOf("gems"), "7");
  EXPECT_EQ(TextOf("ball_count"), "1/50");
  EXPECT_EQ(GameState::current->prestigePoints, 11);
  EXPECT_EQ(GameState::current->prestigeLevel, 1);
  EXPECT_EQ(GameState::current->unlockedLevels, 15);
  EXPECT_EQ(GameState::current->totalEarned, 0);
  EXPECT_FALSE(scene->FindComponents<Block>().empty()) << "level 1 is laid out again";
  // The level picker shows the wider rotation, each picture once, the newest first.
  ASSERT_TRUE(Press("levels_button"));
  EXPECT_EQ(TextOf("levels_heading"), "15/100");
  int cards = 0;
  for (const auto& object : scene->Objects()) cards += !object->IsDestroyed() && object->tag == "level_card";
  EXPECT_EQ(cards, 15);
  EXPECT_EQ(Under("level_view", "level_card_15").Parent()->Children().front()->name, "level_card_15");
  ASSERT_TRUE(Press("levels_button"));

  // The new points buy a perk from its row.
  ASSERT_TRUE(Press("prestige_button"));
  EXPECT_EQ(TextOf("prestige_points"), "11");
  EXPECT_EQ(PrestigeManager::current->buttonText->text, "Earn over $20M in this world to prestige");
  // The sixth row lies below the list's fold: the player scrolls to it first.
  platform::GameObject& buy = Under("prestige_perk_row_max_balls", "buy_button");
  const platform::Vec2 list = CentreOf(Under("prestige_panel", "scroll_view"));
  Drag(list, {list.x, list.y - 700.0f});
  ASSERT_TRUE(Interactable(buy));
  ASSERT_TRUE(Press(buy));
  EXPECT_EQ(TextOf("prestige_points"), "3");
  EXPECT_EQ(TextOf("ball_count"), "1/60");
  EXPECT_FALSE(Interactable(Under("prestige_perk_row_ball_speed", "buy_button"))) << "3 points buy nothing more";
  EXPECT_NE(GameState::current->SummaryJson(0.0).find("\"prestigePerkLevels\":1"), std::string::npos);
}

}  // namespace
