#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/Bot.h"
#include "app/BotChoices.h"
#include "core/BallList.h"
#include "core/BulkPurchase.h"
#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/WidgetPress.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "playfield/Grid.h"
#include "playfield/LevelList.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "support/GameFixture.h"
#include "ui/ConfirmDialog.h"

namespace {

/// The real game scene with a bot in it, as `--bot` builds it.
class BotTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    bot = &AddBot(*scene);
  }
  GameState& State() { return *GameState::current; }
  bool AdOnScreen() const { return simulated.ads.IsShowing(); }
  /// Blocks that do not break: the level goes on for as long as the test needs.
  void UnbreakableBlocks() {
    for (Block* block : scene->FindComponents<Block>()) block->remainingHitPoints = 1'000'000'000;
  }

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
    // An ad the bot watches covers its modal for as long as the ad runs: that is not the bot's.
    coveredFrames = Shown("dismiss_overlay") && !AdOnScreen() ? coveredFrames + 1 : 0;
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
  EXPECT_EQ(simulated.store.purchases(), 0) << "the bot plays for free: it never buys from the store";
}

// A person at the window may leave the shop's selector at x10 or Max, or a question open: the bot
// sets the selector back to one and buys one at a time, and leaves the question to the person.
TEST_F(BotTest, BuysOneAtATimeWhateverTheSelectorAndLeavesAnOpenQuestionAlone) {
  bool confirmed = false;
  ConfirmDialog::current->Ask({"Import save?", "", "Import"}, [&confirmed] { confirmed = true; });
  BallList::current->SetBuyAmount(BuyAmount::Max);
  // Enough for the unlocks the bot would otherwise save for, and upgrades after them.
  GameEvents::current->ChangeMoney(1'000'000, false);
  Seconds(5.0);
  EXPECT_TRUE(ConfirmDialog::current->Showing());
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(bot->tally.moneySpent, 0) << "nothing pressed while the question is open";

  ConfirmDialog::current->Cancel();
  Seconds(10.0);
  EXPECT_EQ(BallList::current->buyAmount, BuyAmount::One);
  EXPECT_GE(bot->tally.ballsBought + bot->tally.speedsBought + bot->tally.powersBought, 3);
  EXPECT_FALSE(confirmed);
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
  Seconds(8);  // the ad the bot watches for the bonus meanwhile closes its modal after it
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_TRUE(log.Contains("bot: first perk (" + offer[chosen].code + ") at "));
}

// The income boost first; then every three gems become one more picture, through the levels
// panel, which is closed after.
TEST_F(BotTest, BuysTheIncomeBoostThenSpendsTheRestOnPictures) {
  const int pictures = State().unlockedLevels;
  GameEvents::current->ChangeGems(Constants::INCOME_BOOST_COST + 7);

  Seconds(2);
  EXPECT_TRUE(IncomeBoost::current->isActive);
  EXPECT_EQ(IncomeBoost::current->multiplier, 3);
  EXPECT_EQ(bot->tally.incomeBoosts, 1);
  EXPECT_TRUE(log.Contains("bot: first income boost at "));
  EXPECT_EQ(State().unlockedLevels, pictures + 2);
  EXPECT_EQ(State().gems, 1);
  EXPECT_EQ(bot->tally.picturesUnlocked, 2);
  EXPECT_FALSE(Shown("levels_panel"));

  // While it runs it is not bought again: the gems go on to pictures.
  GameEvents::current->ChangeGems(Constants::INCOME_BOOST_COST);
  Seconds(8);  // the ad the bot watches for the bonus meanwhile holds it up for a few seconds
  EXPECT_EQ(bot->tally.incomeBoosts, 1);
  EXPECT_EQ(State().unlockedLevels, pictures + 5);
}

// With the pictures all bought and the boost running, the gems left wait for a level that drags
// on, and then the bomb ends it.
TEST_F(BotTest, DropsABombOnALevelThatDragsOn) {
  UnbreakableBlocks();
  State().unlockedLevels = static_cast<int>(LevelList::current->levels.levels.size());
  GameEvents::current->ChangeGems(Constants::INCOME_BOOST_COST + Constants::BOMB_COST);
  const int level = State().level;

  Seconds(kBombAfterSeconds - 10);
  EXPECT_TRUE(IncomeBoost::current->isActive);
  EXPECT_EQ(State().gems, Constants::BOMB_COST) << "the level has not dragged on long enough";
  EXPECT_EQ(State().level, level);

  Seconds(15);
  EXPECT_EQ(State().gems, 0);
  EXPECT_EQ(bot->tally.bombs, 1);
  EXPECT_GT(State().level, level);
  EXPECT_TRUE(log.Contains("bot: first bomb at "));
}

// The bot watches an ad for the income bonus once one has loaded, through the header's button and
// the modal; it lets the ad play out (skipping would forfeit the bonus) and leaves nothing open.
// While the ad covers the game the bot presses nothing: the ad's screen and card are made to
// count the taps they take, and gems for the income boost arrive during the ad, which is bought
// only after it.
TEST_F(BotTest, WatchesAnAdForTheIncomeBonusAndLetsItPlayOut) {
  int adFrames = 0;
  int tapsOnTheAd = 0;
  for (int frame = 0; frame < 15 * 50; ++frame) {
    Frames(1);
    // The overlay is built on the frame after the press that shows the ad.
    if (!AdOnScreen() || !HasUnder("ad_overlay_canvas", "ad_overlay")) continue;
    if (adFrames++ == 0) {
      GameEvents::current->ChangeGems(Constants::INCOME_BOOST_COST);
      for (const char* name : {"ad_overlay", "ad_card"}) {
        Object(name).AddComponent<platform::Button>().AddListener([&tapsOnTheAd] { ++tapsOnTheAd; });
      }
    }
    EXPECT_FALSE(IncomeBoost::current->isActive) << "pressed under the ad";
  }
  EXPECT_EQ(tapsOnTheAd, 0);
  EXPECT_GE(adFrames, 4 * 50) << "the ad played out";
  EXPECT_TRUE(IncomeBoost::current->isActive) << "bought once the ad was over";
  EXPECT_FALSE(log.Contains("bot: the errand"));
  EXPECT_TRUE(AdManager::current->isBonusActive);
  EXPECT_EQ(State().multipliers.adBonus, Constants::AD_BONUS_MULTIPLIER);
  EXPECT_EQ(bot->tally.adBonuses, 1);
  EXPECT_TRUE(log.Contains("bot: first ad bonus at "));
  EXPECT_FALSE(Shown("watch_ad"));
  EXPECT_FALSE(Shown("dismiss_overlay"));

  // While it runs no second ad is watched.
  Seconds(60);
  EXPECT_EQ(bot->tally.adBonuses, 1);
}

/// The game started an hour after its last save, as the save leaves it, with the bot in it.
class BotOfflineTest : public BotTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    log.StartCapture();
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    DailyBonus::current->dailyBonusClaimed = Epoch::Current();
    GameState::current->wentOffline = static_cast<std::int32_t>(SimulatedPlatform::kStartTime - 3600);
    GameState::current->moneyPerSec = 10.0;
    // Work the bot must leave for later: a boost and two pictures.
    GameState::current->gems = Constants::INCOME_BOOST_COST + 6;
    bot = &AddBot(*scene);
  }
};

// With an ad to be had the bot doubles the settlement first; without one it collects it as it is.
// Either way the panel is answered within seconds, and nothing else is pressed under its shade
// (a press there would not take and show in the log as a stopped errand).
TEST_P(BotOfflineTest, CollectsTheOfflineEarningsDoublingThemWhenAnAdIsReady) {
  constexpr std::int64_t kSettled = 7200;  // an hour at a fifth of 10 a second
  const bool adsLoad = GetParam();
  if (!adsLoad) simulated.ads.failLoadsWith = "no fill";
  Frames(1);
  ASSERT_TRUE(Shown("offline_panel"));
  ASSERT_EQ(State().gems, Constants::INCOME_BOOST_COST + 6);
  const int pictures = State().unlockedLevels;

  int frames = 0;
  while (Shown("offline_panel") && frames < 30 * 50) {
    EXPECT_EQ(State().unlockedLevels, pictures);
    EXPECT_FALSE(IncomeBoost::current->isActive);
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(Shown("offline_panel"));
  EXPECT_LE(frames, 12 * 50) << "the panel waited too long for an answer";
  EXPECT_EQ(bot->tally.offlineCollects, 1);
  EXPECT_EQ(bot->tally.offlineDoubled, adsLoad ? 1 : 0);
  if (adsLoad) {
    EXPECT_GE(State().money, 2 * kSettled);
  } else {
    EXPECT_GE(State().money, kSettled);
    EXPECT_LT(State().money, 2 * kSettled);
  }
  EXPECT_TRUE(log.Contains("bot: first offline collect"));
  EXPECT_FALSE(log.Contains("bot: the errand"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
}

INSTANTIATE_TEST_SUITE_P(AdsLoadingOrNot, BotOfflineTest, ::testing::Bool());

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
