#include <gtest/gtest.h>

#include <algorithm>

#include "app/Bot.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/WidgetPress.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "playfield/Grid.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "support/GameFixture.h"

namespace {

/// The real game scene with a bot in it, as `--bot` builds it.
class BotTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    bot = &AddBot(*scene);
  }
  GameState& State() { return *GameState::current; }

  Bot* bot = nullptr;
};

// A quarter of an hour of play from a new game (the first level alone takes about ten minutes
// with one ball): the bot buys through the shop, unlocks a second kind, the levels go by, and
// the field is never covered for more than a few frames.
TEST_F(BotTest, AQuarterOfAnHourOfPlayBuysBallsAndUpgradesAndFinishesLevels) {
  int coveredFrames = 0;
  int longestCovered = 0;
  for (int frame = 0; frame < 15 * 60 * 50; ++frame) {
    Frames(1);
    coveredFrames = Shown("dismiss_overlay") ? coveredFrames + 1 : 0;
    longestCovered = std::max(longestCovered, coveredFrames);
  }

  const Bot::Tally& tally = bot->tally;
  EXPECT_GE(tally.ballsBought, 4);
  EXPECT_GE(tally.speedsBought + tally.powersBought, 4);
  EXPECT_GE(tally.moneySpent, 300);
  EXPECT_EQ(State().ownedBalls, 1 + tally.ballsBought + tally.kindsUnlocked) << "each unlock brings a ball";
  EXPECT_GE(State().ballState.size(), 2u);
  EXPECT_GE(State().level, 3);
  EXPECT_LE(longestCovered, 15) << "a panel stays open a few frames at most";
  EXPECT_TRUE(log.Contains("bot: first unlock ("));
}

// The gem's object sits on its cell's lower-left corner: a tap there lands on the block or the
// empty cell beside it, not on the gem.
TEST_F(BotTest, TapsAGemItSeesOnTheField) {
  for (platform::GameObject* gem : scene->FindAllWithTag("gem")) scene->Destroy(*gem);
  Frames(1);
  // Row 8 lies above the rewards strip, which covers the lowest rows (where no picture reaches).
  scene->FindComponent<Grid>()->GemAtPos(3, 8);
  ASSERT_NE(scene->FindWithTag("gem"), nullptr);

  Seconds(1.5);
  EXPECT_EQ(State().gems, 1);
  EXPECT_EQ(bot->tally.gemsTapped, 1);
  EXPECT_EQ(scene->FindWithTag("gem"), nullptr);
}

// The bot's press is a tap through the pointer: a dimmed button takes the tap and does nothing,
// however much money the bot has; the same press on the lit button buys.
TEST_F(BotTest, APressOfAButtonThatIsNotInteractableChangesNothing) {
  GameEvents::current->ChangeMoney(1'000'000, false);
  ASSERT_TRUE(Press("balls_button"));
  auto* button = platform::FindWidget(*scene, "buy_button", "ball_row_basic")->GetComponent<platform::Button>();
  ASSERT_TRUE(button->interactable);

  button->interactable = false;
  EXPECT_FALSE(bot->Press("buy_button", "ball_row_basic"));
  EXPECT_EQ(State().money, 1'000'000);
  EXPECT_EQ(State().ballState.at("basic").count, 1);

  button->interactable = true;
  EXPECT_TRUE(bot->Press("buy_button", "ball_row_basic"));
  EXPECT_EQ(State().money, 1'000'000 - 6);
  EXPECT_EQ(State().ballState.at("basic").count, 2);
}

// The two choices of the modal are pressed by their place: the bot must press the button of
// the perk it chose, and leave the modal closed.
TEST_F(BotTest, ClaimsTheOfferedPerkItPrefersThroughThePerksModal) {
  for (Block* block : scene->FindComponents<Block>()) block->remainingHitPoints = 1'000'000'000;
  State().level = 10;
  PerksManager::current->UpdateAvailablePerks();
  const std::vector<Perk> offer = PerksManager::current->currentPerks;
  ASSERT_EQ(offer.size(), 2u);

  Seconds(2);
  EXPECT_EQ(State().perkIndex, 1);
  ASSERT_EQ(PerksManager::current->claimedPerks.size(), 1u);
  const int chosen = ChoosePerk({offer[0].code, offer[1].code});
  EXPECT_EQ(PerksManager::current->claimedPerks[0], offer[chosen]);
  EXPECT_FALSE(Shown("perks"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_TRUE(log.Contains("bot: first perk (" + offer[chosen].code + ") at "));
}

// Every three gems become one more picture, through the levels panel, which is closed after.
TEST_F(BotTest, SpendsSpareGemsOnPicturesThroughTheLevelsPanel) {
  const int pictures = State().unlockedLevels;
  GameEvents::current->ChangeGems(7);

  Seconds(2);
  EXPECT_EQ(State().unlockedLevels, pictures + 2);
  EXPECT_EQ(State().gems, 1);
  EXPECT_EQ(bot->tally.picturesUnlocked, 2);
  EXPECT_FALSE(Shown("levels_panel"));
}

// The world has earned its prestige but the bot waits for a level to drag on (here its blocks
// never break); then it prestiges through the panel and its modal and spends the points.
TEST_F(BotTest, PrestigesOnceTheWorldHasSlowedAndSpendsThePoints) {
  for (Block* block : scene->FindComponents<Block>()) block->remainingHitPoints = 1'000'000'000;
  State().totalEarned = 20'000'000;
  PrestigeManager::current->Render();

  Seconds(200);
  EXPECT_EQ(State().prestigeLevel, 0) << "the level has not yet taken five minutes";

  Seconds(110);
  EXPECT_EQ(State().prestigeLevel, 1);
  EXPECT_EQ(State().totalEarned, 0) << "a new world";
  EXPECT_EQ(PrestigeManager::current->perks.at("ball_speed").level, 1);
  EXPECT_EQ(State().prestigePoints, 12 - 8);
  EXPECT_EQ(bot->tally.prestiges, 1);
  EXPECT_FALSE(Shown("dismiss_overlay")) << "nothing is left open";
  EXPECT_TRUE(log.Contains("bot: first prestige at "));
}

}  // namespace
