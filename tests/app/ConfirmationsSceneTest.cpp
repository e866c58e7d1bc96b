// The questions the game asks before a player loses something, answered as a player answers
// them: through the pointer and the keyboard, in the whole game.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Keyboard.h"
#include "platform/Widgets.h"
#include "progression/Boost.h"
#include "progression/BoostManager.h"
#include "progression/BoostRow.h"
#include "progression/PrestigeManager.h"
#include "support/GameFixture.h"

namespace {

using platform::Key;

class ConfirmationsSceneTest : public GameFixture {
 protected:
  GameState& state() { return *GameState::current; }
  const Boost& BoostOf(const std::string& code) { return BoostManager::current->boosts.at(code); }
  /// Presses the buy button of one boost's row (the rows share one name).
  bool PressBoost(const std::string& code) { return Press(BoostManager::current->rows.at(code)->button->Owner()); }
  bool QuestionShown() { return Shown("confirm_dialog"); }
};

TEST_F(ConfirmationsSceneTest, TenGemsOrFewerGoAtOnceAndMoreAreAskedAbout) {
  GameEvents::current->ChangeGems(100);
  ASSERT_TRUE(Press("boosts_button"));

  // The first level of a gem boost is 10 gems, and the income boost is 10 too: no question.
  ASSERT_TRUE(PressBoost("gem_chance"));
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(BoostOf("gem_chance").level, 1);
  EXPECT_EQ(state().gems, 90);
  ASSERT_TRUE(Press("boosts_button"));
  ASSERT_TRUE(Press("income_boost_button"));
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(state().gems, 80);

  // Its second level is 15: asked, with the price and the balance after it.
  ASSERT_TRUE(Press("boosts_button"));
  ASSERT_TRUE(PressBoost("gem_chance"));
  ASSERT_TRUE(QuestionShown());
  EXPECT_EQ(TextOf("confirm_dialog_title"), "Spend 15 gems?");
  EXPECT_EQ(TextOf("confirm_dialog_detail"),
            "Gem Chance, one level up for 15 gems. Your 80 gems become 65; gems are not refunded.");
  EXPECT_EQ(BoostOf("gem_chance").level, 1) << "nothing is spent before the answer";
  EXPECT_EQ(state().gems, 80);
}

TEST_F(ConfirmationsSceneTest, CancelOrEscChangesNothingAndConfirmBuysAsTheButtonDidBefore) {
  GameEvents::current->ChangeGems(100);
  ASSERT_TRUE(Press("boosts_button"));
  ASSERT_TRUE(PressBoost("offline_income"));
  const Boost before = BoostOf("offline_income");
  const std::string valueBefore = BoostManager::current->rows.at("offline_income")->currentValue->text;

  for (const std::string answer : {"cancel", "esc"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(PressBoost("offline_income"));
    ASSERT_TRUE(QuestionShown());
    // Modal: the panel's other rows, the bar and the panel keys do nothing under it.
    EXPECT_TRUE(PressBoost("gem_chance"));
    EXPECT_TRUE(Press("balls_button"));
    EXPECT_TRUE(scene->keyboard().Press(Key::Digit3));
    EXPECT_TRUE(Shown("boosts_panel"));
    EXPECT_FALSE(Shown("balls_panel"));
    EXPECT_FALSE(Shown("prestige_panel"));
    EXPECT_EQ(BoostOf("gem_chance").level, 0);

    if (answer == "cancel") {
      ASSERT_TRUE(PressUnder("confirm_dialog", "confirm_dialog_cancel"));
    } else {
      EXPECT_TRUE(scene->keyboard().Press(Key::Escape));
    }
    EXPECT_FALSE(QuestionShown());
    EXPECT_TRUE(Shown("boosts_panel")) << "the answer closes the question only";
    EXPECT_EQ(BoostOf("offline_income"), before);
    EXPECT_EQ(state().gems, 90);
    EXPECT_EQ(BoostManager::current->rows.at("offline_income")->currentValue->text, valueBefore);
  }

  ASSERT_TRUE(PressBoost("offline_income"));
  ASSERT_TRUE(PressUnder("confirm_dialog", "confirm_dialog_confirm"));
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(state().gems, 75);
  EXPECT_EQ(BoostOf("offline_income").level, 2);
  EXPECT_EQ(BoostOf("offline_income").currentCost, 20);
  EXPECT_EQ(BoostManager::current->rows.at("offline_income")->price->text, "20 GEMS");
  EXPECT_EQ(BoostManager::current->rows.at("offline_income")->currentValue->text, "30%");
}

TEST_F(ConfirmationsSceneTest, MoneyBoostsAndUnaffordableOnesAreNeverAskedAbout) {
  GameEvents::current->ChangeMoney(1'000'000, false);
  ASSERT_TRUE(Press("boosts_button"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressBoost("tap_effectiveness"));
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(BoostOf("tap_effectiveness").level, 3);

  // 12 gems cover the first level of a gem boost but not the second: its button is off, and a
  // press that comes anyway is refused without a question.
  GameEvents::current->ChangeGems(22);
  BoostManager::current->BuyBoost("gem_chance");
  EXPECT_FALSE(BoostManager::current->rows.at("gem_chance")->button->interactable);
  BoostManager::current->rows.at("gem_chance")->button->interactable = true;
  ASSERT_TRUE(PressBoost("gem_chance"));
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(state().gems, 12);
}

TEST_F(ConfirmationsSceneTest, ThePrestigeQuestionSaysWhatItPaysAndEscKeepsTheWorld) {
  GameEvents::current->ChangeMoney(PrestigeManager::ThresholdAt(0), true);
  ASSERT_TRUE(Press("prestige_button"));
  ASSERT_TRUE(Press("prestige_start"));
  ASSERT_TRUE(Shown("prestige_modal"));
  Frames(1);
  EXPECT_EQ(TextOf("prestige_gain"), "You receive 11 prestige points.");

  EXPECT_TRUE(scene->keyboard().Press(Key::Escape));
  EXPECT_FALSE(Shown("prestige_modal"));
  EXPECT_TRUE(Shown("prestige_panel"));
  EXPECT_EQ(state().prestigeLevel, 0);
  EXPECT_EQ(state().prestigePoints, 0);
}

TEST_F(ConfirmationsSceneTest, CancellingTheRemovalOfABallKeepsIt) {
  GameEvents::current->ChangeMoney(6, false);
  ASSERT_TRUE(Press("balls_button"));
  ASSERT_TRUE(PressUnder("ball_row_basic", "buy_button"));
  Frames(1);

  ASSERT_TRUE(PressUnder("ball_row_basic", "remove_button"));
  ASSERT_TRUE(Shown("remove_ball"));
  EXPECT_EQ(Under("remove_ball", "title").GetComponent<platform::Text>()->text, "Remove a ball?");
  ASSERT_TRUE(PressUnder("remove_ball", "close"));
  EXPECT_FALSE(Shown("remove_ball"));

  ASSERT_TRUE(PressUnder("ball_row_basic", "remove_button"));
  EXPECT_TRUE(scene->keyboard().Press(Key::Escape));
  EXPECT_FALSE(Shown("remove_ball"));
  EXPECT_TRUE(Shown("balls_panel"));
  Frames(1);
  EXPECT_EQ(state().ballState.at("basic").count, 2);
  EXPECT_EQ(state().ownedBalls, 2);
  EXPECT_EQ(scene->FindAllWithTag("basic").size(), 2u);
}

}  // namespace
