#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/GameState.h"
#include "platform/Widgets.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "support/GameFixture.h"

namespace {

/// The offline-earnings panel in the real scene, settled at start-up and on returning to the
/// foreground, and collected through its buttons as a player does.
class OfflineEarningsSceneTest : public GameFixture {
 protected:
  static constexpr double kNow = SimulatedPlatform::kStartTime;

  /// A game whose last save was `away` seconds ago with this measured rate, as the save would
  /// leave it for the start step: the scene is built, the state set, and then the first frame runs.
  void StartAfter(double away, double moneyPerSec) {
    scene.reset();
    clock.Set(kNow);
    simulated.random.Seed(kSeed);
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    GameState::current->wentOffline = static_cast<std::int32_t>(kNow - away);
    GameState::current->moneyPerSec = moneyPerSec;
    Frames(1);
  }
  bool Interactable(const std::string& name) { return Object(name).GetComponent<platform::Button>()->interactable; }
  int Gems() const { return GameState::current->gems; }
};

TEST_F(OfflineEarningsSceneTest, ANewGameShowsNoPanel) {
  EXPECT_FALSE(Shown("offline_panel"));
  EXPECT_FALSE(log.Contains("been offline for: "));
}

TEST_F(OfflineEarningsSceneTest, TheStartSettlesTheTimeSinceTheLastSaveAndCollectPaysIt) {
  StartAfter(3600, 10.0);
  ASSERT_TRUE(Shown("offline_panel"));
  EXPECT_EQ(TextOf("offline_money"), "7.2K");
  EXPECT_FALSE(Shown("offline_max_idle"));
  EXPECT_TRUE(Interactable("offline_double_up"));
  EXPECT_TRUE(log.Contains("been offline for: 3600"));
  EXPECT_TRUE(log.Contains("money per sec: 10"));
  EXPECT_TRUE(log.Contains("offline earnings: 7200"));
  const int gems = std::stoi(TextOf("offline_gems"));

  // The panel is modal: the bar under its shade does not open a panel.
  EXPECT_TRUE(Press("boosts_button"));
  EXPECT_FALSE(Shown("boosts_panel"));

  ASSERT_TRUE(Press("offline_collect"));
  EXPECT_FALSE(Shown("offline_panel"));
  EXPECT_EQ(TextOf("money"), "$7.2K");
  EXPECT_EQ(Gems(), gems);
}

TEST_F(OfflineEarningsSceneTest, ALongAbsenceIsCutToTheCapAndThePanelSaysSo) {
  StartAfter(10 * 3600, 1.0);
  ASSERT_TRUE(Shown("offline_panel"));
  EXPECT_TRUE(Shown("offline_max_idle"));
  EXPECT_EQ(TextOf("offline_max_idle"), "Maxmimum idle time reached");
  EXPECT_EQ(TextOf("offline_money"), "2.88K");  // 14400 s at a fifth of 1 per second
}

TEST_F(OfflineEarningsSceneTest, ReturningToTheForegroundSettlesTheTimeInTheBackground) {
  GameState::current->moneyPerSec = 10.0;
  scene->Pause(true);
  clock.Set(kNow + 7200);
  scene->Pause(false);
  Frames(1);
  ASSERT_TRUE(Shown("offline_panel"));
  EXPECT_EQ(TextOf("offline_money"), "14.4K");

  // The ad's reward, as the ad manager hands it over, doubles once and spends the button.
  OfflineEarnings::current->DoubledUp();
  EXPECT_EQ(TextOf("offline_money"), "28.8K");
  EXPECT_FALSE(Interactable("offline_double_up"));

  ASSERT_TRUE(Press("offline_collect"));
  EXPECT_EQ(TextOf("money"), "$28.8K");

  // A short trip away settles nothing.
  scene->Pause(true);
  clock.Set(kNow + 7200 + 30);
  scene->Pause(false);
  EXPECT_FALSE(Shown("offline_panel"));
}

TEST_F(OfflineEarningsSceneTest, ThePanelOpensAboveAnOpenBarPanelAndTakesTheTaps) {
  ASSERT_TRUE(Press("boosts_button"));
  ASSERT_TRUE(Shown("dismiss_overlay"));
  GameState::current->moneyPerSec = 10.0;
  scene->Pause(true);
  clock.Set(kNow + 600);
  scene->Pause(false);
  ASSERT_TRUE(Shown("offline_panel"));

  ASSERT_TRUE(Press("offline_collect"));
  EXPECT_EQ(TextOf("money"), "$1.2K");
  EXPECT_TRUE(Shown("boosts_panel")) << "the tap went to the card, not to the overlay under it";
}

TEST_F(OfflineEarningsSceneTest, QuittingWithThePanelOpenPaysWhatWasSettled) {
  StartAfter(3600, 10.0);
  ASSERT_TRUE(Shown("offline_panel"));
  scene->Quit();
  EXPECT_EQ(GameState::current->money, 7200);
  EXPECT_FALSE(Shown("offline_panel"));
}

}  // namespace

namespace {

// The double-up button plays an ad; its reward doubles what is on show, and collect then pays the
// doubled amount. Collect waits while the ad covers the game.
TEST_F(OfflineEarningsSceneTest, AnAdWatchedFromThePanelDoublesWhatCollectPays) {
  StartAfter(3600, 10.0);
  Seconds(2.0);  // the fake service has set up and loaded its first ad
  ASSERT_TRUE(Shown("offline_panel"));
  ASSERT_TRUE(Press("offline_double_up"));
  Frames(2);  // the service answers the show a frame later
  ASSERT_TRUE(AdManager::current->IsShowingAd());
  OfflineEarnings::current->CollectEarnings();
  EXPECT_TRUE(Shown("offline_panel")) << "collect waits for the ad";

  Seconds(6.0);  // the video plays out and its reward is granted on a frame
  EXPECT_FALSE(AdManager::current->IsShowingAd());
  EXPECT_EQ(TextOf("offline_money"), "14.4K");
  EXPECT_FALSE(Interactable("offline_double_up")) << "one doubling per return";
  ASSERT_TRUE(Press("offline_collect"));
  EXPECT_EQ(GameState::current->money, 14400);
}

}  // namespace
