/*
 * Plays the perks modal from start to finish as one long sequence: a look at it too early, the
 * climb to level 10, the claim, and the wait for the next perk. Input goes in as presses on named
 * objects, and results are read back both from the widgets and from the PerksManager and GameState
 * singletons. The steps share one running game, so each depends on the level and claims left by
 * those before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "platform/Widgets.h"
#include "playfield/Game.h"
#include "progression/PerksManager.h"
#include "support/GameFixture.h"
#include "ui/PulsatingButton.h"

namespace {

class PerksSceneTest : public GameFixture {
 protected:
  /// Plays on to the level: each level is cleared by the bomb, and the next starts 0.8 s later.
  void PlayToLevel(int level) {
    // One simulated second outlasts the 0.8 s gap, so the next bomb meets a level that has
    // started. Nothing happens if the level is already reached.
    while (GameState::current->level < level) {
      Game::current->BlowUpLevel();
      Seconds(1.0);
    }
  }
  /// The modal's own close button: the settings have one of the same name.
  bool PressClose() {
    // Only direct children are searched, so a close button nested deeper ends in the throw below,
    // distinct from a press that returns false.
    for (platform::GameObject* child : Object("perks").Children()) {
      if (child->name == "close") return Press(*child);
    }
    throw std::runtime_error("the perks have no close button");
  }
  PulsatingButton& Pulse() { return *Object("perks_button").GetComponent<PulsatingButton>(); }
  bool Interactable(const std::string& name) { return Object(name).GetComponent<platform::Button>()->interactable; }
};

TEST_F(PerksSceneTest, APlayerReachesThePerkLevelAndClaimsAPerkThroughTheModal) {
  ASSERT_TRUE(Press("perks_button"));
  EXPECT_TRUE(Shown("perks"));
  EXPECT_EQ(TextOf("next_perk"), "Next perk available at level 10");
  EXPECT_FALSE(Interactable("perk_choice_1"));
  Press("perk_choice_1");
  EXPECT_TRUE(PerksManager::current->claimedPerks.empty()) << "a dimmed choice claims nothing";
  ASSERT_TRUE(PressClose());
  EXPECT_FALSE(Shown("perks"));

  PlayToLevel(10);
  EXPECT_TRUE(Pulse().isShaking);
  // The pulse needs a few frames to move the scale off exactly 1.
  Frames(3);
  EXPECT_NE(Object("perks_button").LocalScale().x, 1.0f) << "the waiting perk shows";

  ASSERT_TRUE(Press("perks_button"));
  EXPECT_TRUE(Shown("perks"));
  EXPECT_TRUE(Shown("dismiss_overlay"));
  EXPECT_FALSE(Pulse().isShaking) << "opening the perks stops the pulse";
  Frames(1);
  EXPECT_EQ(Object("perks_button").LocalScale().x, 1.0f);
  EXPECT_EQ(TextOf("next_perk"), "Please select a perk to unlock");

  // Copied, so the checks after the claim compare with what was offered then. Index 1 is the
  // second choice, as the object names count from 1.
  const Perk offered = PerksManager::current->currentPerks[1];
  const platform::GameObject& choice = Object("perk_choice_2");
  EXPECT_EQ(choice.GetComponentInChildren<platform::Text>()->text, offered.title);
  ASSERT_TRUE(Press("perk_choice_2"));
  Frames(1);

  ASSERT_EQ(PerksManager::current->claimedPerks.size(), 1u);
  EXPECT_EQ(PerksManager::current->claimedPerks[0], offered);
  const platform::GameObject& list = Object("claimed_list");
  ASSERT_EQ(list.Children().size(), 1u);
  EXPECT_EQ(list.Children()[0]->GetComponentInChildren<platform::Text>()->text, offered.title);

  // The perk is claimed at level 10, so the text names level 30, or level 20 if the claimed perk
  // is "next_perk" itself. The slider spans that same distance and starts at 0.
  const int distance = offered.code == "next_perk" ? 10 : 20;
  EXPECT_EQ(TextOf("next_perk"), "Next perk available at level " + std::to_string(10 + distance));
  EXPECT_FALSE(Interactable("perk_choice_1"));
  EXPECT_FALSE(Interactable("perk_choice_2"));
  const platform::Slider& slider = *Object("level_slider").GetComponent<platform::Slider>();
  EXPECT_EQ(slider.maxValue, static_cast<float>(distance));
  EXPECT_EQ(slider.value, 0.0f);

  ASSERT_TRUE(PressClose());
  EXPECT_FALSE(Shown("perks"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_NE(GameState::current->SummaryJson(0).find("\"perksClaimed\":1"), std::string::npos);
}

}  // namespace
