#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "app/GameScene.h"
#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "platform/DesktopRewardedAds.h"
#include "platform/FakeRewardedAds.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "support/GameFixture.h"
#include "ui/Toast.h"

namespace {

/// The whole game with the fake ad service: set up in 0.5 s of game time, an ad loaded 1 s later,
/// shown for 5 s.
class AdManagerTest : public GameFixture {
 protected:
  platform::FakeRewardedAds& fake = simulated.ads;

  AdManager& Ads() { return *AdManager::current; }
  float AdBonus() { return GameState::current->multipliers.adBonus; }
  /// Long enough for the set-up and the first load.
  void UntilLoaded() { Seconds(2.0); }
  /// Opens the modal and asks for the video, as the player does.
  void WatchThroughTheModal() {
    ASSERT_TRUE(Press("bonus_button"));
    ASSERT_TRUE(Shown("watch_ad"));
    ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_watch")));
  }
};

TEST_F(AdManagerTest, AVideoWatchedThroughTheModalDoublesIncomeForHalfAnHour) {
  UntilLoaded();
  EXPECT_TRUE(log.Contains("Loading ad: " + std::string(Constants::AD_UNIT_ANDROID)));
  EXPECT_EQ(fake.configuration().testDeviceIds, std::vector<std::string>{"SIMULATOR"});
  EXPECT_TRUE(fake.configuration().pauseAppInBackground);
  EXPECT_EQ(fake.lastRequest().testDevice, "SIMULATOR");
  EXPECT_EQ(TextOf("bonus_counter"), "Bonus Inactive");

  WatchThroughTheModal();
  Frames(2);
  ASSERT_TRUE(Shown("ad_overlay")) << "the ad covers the screen";
  EXPECT_EQ(TextOf("ad_countdown"), "Reward in 5");
  EXPECT_TRUE(Press("settings_button"));
  EXPECT_FALSE(Shown("settings")) << "the game under the ad takes no tap";
  EXPECT_EQ(AdBonus(), 1.0f) << "nothing is granted before the ad ends";

  // To the frame of the grant.
  for (int frame = 0; frame < 300 && !Ads().isBonusActive; ++frame) Frames(1);
  ASSERT_TRUE(Ads().isBonusActive);
  EXPECT_EQ(TextOf("bonus_counter"), "Bonus Active\n30:00");
  EXPECT_EQ(AdBonus(), 2.0f);
  Frames(1);
  EXPECT_FALSE(HasUnder("ad_overlay_canvas", "ad_overlay"));
  EXPECT_EQ(TextOf("toast_text"), "Yey, your earnings multiplier is now active");
  EXPECT_FALSE(Shown("watch_ad")) << "every menu closes";
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_EQ(GameState::current->GetIncome(7), 14);
  EXPECT_TRUE(log.Contains("Ad closed"));
  EXPECT_EQ(fake.loads(), 2) << "the next ad loads right after the close";

  // While the bonus runs there is nothing to offer; once its time is up the button ends it.
  EXPECT_TRUE(Press("bonus_button"));
  EXPECT_FALSE(Shown("watch_ad"));
  clock.Advance(Constants::AD_BONUS_LIFETIME);
  Frames(1);
  EXPECT_EQ(TextOf("bonus_counter"), "Bonus Inactive");
  EXPECT_EQ(AdBonus(), 1.0f);
  EXPECT_FALSE(Ads().isBonusActive);
}

TEST_F(AdManagerTest, ARewardReportedAfterTheCloseIsStillPaid) {
  // The close loads the next ad at once; the reward of the ad watched must not be taken for a
  // report of a replaced ad.
  fake.rewardBeforeClose = false;
  UntilLoaded();
  WatchThroughTheModal();
  Seconds(5.5);
  EXPECT_EQ(AdBonus(), 2.0f);
  EXPECT_TRUE(Ads().isBonusActive);
}

TEST_F(AdManagerTest, ARewardReportedTwiceIsPaidOnce) {
  fake.answerTwice = true;
  UntilLoaded();
  Ads().AdWatch("offline_doubleup");
  Seconds(6.0);
  int doubled = 0;
  for (const platform::Log::Entry& entry : log.Captured()) doubled += entry.text == "No offline earnings to double";
  EXPECT_EQ(doubled, 1);
}

TEST_F(AdManagerTest, AWatchBeforeAnAdIsReadyTellsThePlayerAndLoadsAnother) {
  WatchThroughTheModal();
  EXPECT_EQ(TextOf("toast_text"), "No ads are available right now, try again later");
  EXPECT_EQ(fake.loads(), 1) << "the start-up's load had not begun: this is the watch's";
  EXPECT_TRUE(Shown("watch_ad")) << "the player may try again";
}

TEST_F(AdManagerTest, AFailedLoadIsLoggedAndTheNextWatchTriesAgain) {
  fake.failLoadsWith = "NO_FILL";
  NewGame();
  UntilLoaded();
  EXPECT_TRUE(log.Contains("Ad failed to laod"));
  EXPECT_TRUE(log.Contains("NO_FILL"));
  const int loads = fake.loads();

  WatchThroughTheModal();
  EXPECT_EQ(TextOf("toast_text"), "No ads are available right now, try again later");
  EXPECT_EQ(fake.loads(), loads + 1);
  Seconds(7.0);
  EXPECT_EQ(AdBonus(), 1.0f);
}

TEST_F(AdManagerTest, AnAdSkippedBeforeItsEndPaysNothingAndLoadsTheNext) {
  UntilLoaded();
  WatchThroughTheModal();
  Seconds(1.0);
  ASSERT_TRUE(Press(Under("ad_overlay_canvas", "ad_skip")));
  Seconds(6.0);
  EXPECT_FALSE(HasUnder("ad_overlay_canvas", "ad_overlay"));
  EXPECT_EQ(AdBonus(), 1.0f);
  EXPECT_FALSE(Ads().isBonusActive);
  EXPECT_EQ(fake.loads(), 2);
}

TEST_F(AdManagerTest, ThePermanentBonusIsNeverTurnedIntoATimedOne) {
  Ads().bonusStarted = -1;
  Ads().isBonusActive = true;
  GameState::current->multipliers.adBonus = 2.0f;
  Frames(1);
  EXPECT_EQ(TextOf("bonus_counter"), "Permanent 2x Bonus");
  EXPECT_TRUE(Press("bonus_button"));
  EXPECT_FALSE(Shown("watch_ad")) << "nothing to offer";

  // A reward for "bonus" all the same (an ad shown another way).
  Ads().currentReward = "bonus";
  Ads().ActivateReward();
  Frames(1);
  EXPECT_EQ(Ads().bonusStarted, -1);
  clock.Advance(10.0 * Constants::AD_BONUS_LIFETIME);
  Frames(1);
  EXPECT_EQ(TextOf("bonus_counter"), "Permanent 2x Bonus");
  EXPECT_EQ(AdBonus(), 2.0f);
}

TEST_F(AdManagerTest, RewardsAreGrantedOnePerFrameTheBonusFirst) {
  // An hour's offline earnings on show, for the doubling to double.
  GameState::current->moneyPerSec = 10.0;
  OfflineEarnings::current->ProcessOfflineEarnings(Epoch::Current() - 3600);
  ASSERT_EQ(OfflineEarnings::current->earningsOffline, 7200);
  Ads().currentReward = "bonus";
  Ads().ActivateReward();
  Ads().currentReward = "offline_doubleup";
  Ads().ActivateReward();
  Frames(1);
  EXPECT_TRUE(Ads().isBonusActive);
  EXPECT_TRUE(Ads().shouldDoubleReward) << "the doubling waits a frame";
  Frames(1);
  EXPECT_FALSE(Ads().shouldDoubleReward);
  // The bonus's message is on show; the doubling's is next in line.
  EXPECT_EQ(TextOf("toast_text"), "Yey, your earnings multiplier is now active");
  EXPECT_EQ(Toast::current->Waiting(), std::deque<std::string>{"Enjoy your double rewards"});
  EXPECT_EQ(OfflineEarnings::current->earningsOffline, 14400);
}

TEST_F(AdManagerTest, ARewardOfAnotherNameGrantsNothing) {
  Ads().currentReward = "gems";
  Ads().ActivateReward();
  Frames(1);
  EXPECT_FALSE(Ads().shouldActivateBonus);
  EXPECT_FALSE(Ads().shouldDoubleReward);
  EXPECT_FALSE(Ads().isBonusActive);
  EXPECT_EQ(AdBonus(), 1.0f);
}

// The window's service reports from its worker thread; the reward reaches the game only through
// the main-thread queue, at the top of a frame.
TEST(AdManagerThreadTest, ARewardFromTheWorkerThreadIsGrantedOnTheMainThread) {
  SimulatedPlatform simulated(7);
  platform::DesktopRewardedAds ads(simulated.mainThread, simulated.random,
                                   {.setupSeconds = 0.0,
                                    .minLoadSeconds = 0.01,
                                    .maxLoadSeconds = 0.02,
                                    .watchSeconds = 0.05,
                                    .failureChance = 0.0f});
  simulated.platform.ads = &ads;
  platform::Scene scene(simulated.platform, platform::Screen{1125, 2436});
  BuildGameScene(scene);

  // Frames until the condition holds, with a bound far beyond what the worker needs.
  const auto runUntil = [&](auto condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      scene.RunFrame(platform::Time::kFixedStep);
      std::this_thread::yield();
    }
    return condition();
  };
  ASSERT_TRUE(runUntil([&] { return ads.IsLoaded(); }));
  AdManager::current->AdWatch("bonus");
  ASSERT_TRUE(runUntil([&] { return AdManager::current->isBonusActive; }));
  EXPECT_EQ(GameState::current->multipliers.adBonus, 2.0f);
  EXPECT_EQ(AdManager::current->bonusStarted, Epoch::Current());
  EXPECT_TRUE(runUntil([&] { return !ads.IsShowing(); })) << "the close arrives too";
}

}  // namespace
