#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "platform/FakeRewardedAds.h"
#include "playfield/Game.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "support/ServiceFailureFixture.h"

namespace {

using platform::FakeRewardedAds;
using platform::kNever;

constexpr const char* kNoAds = "No ads are available right now, try again later";
constexpr const char* kBonusOn = "Yey, your earnings multiplier is now active";

class AdBonusFailureTest;

/// One way the ad service lets the player down while they watch for the double-income bonus,
/// and what the player ends up with.
struct AdBonusCase {
  const char* name;
  std::function<void(FakeRewardedAds&)> service;  ///< set before the game starts
  /// What happens `meanwhileAt` seconds after the player asked for the video; may be empty.
  std::function<void(AdBonusFailureTest&)> meanwhile;
  double meanwhileAt;
  bool skips;  ///< the player presses Skip when the video is still on after 10 s
  // The outcome.
  bool paid;        ///< income doubled for half an hour
  int toldBonusOn;  ///< times the bonus toast showed
  int toldNoAds;    ///< times the player heard there is no ad
  bool modalStays;  ///< the watch-ad modal still open at the end (the player may try again)
};

void PrintTo(const AdBonusCase& row, std::ostream* out) { *out << row.name; }

/// The whole game on the fake ad service set as the case says, from its first frame.
class AdBonusFailureTest : public ServiceFailureFixture, public ::testing::WithParamInterface<AdBonusCase> {
 protected:
  FakeRewardedAds& fake = simulated.ads;

  void SetUp() override {
    if (GetParam().service) GetParam().service(fake);
    ServiceFailureFixture::SetUp();
  }

 public:
  void PauseForTenMinutes() {
    scene->Pause(true);
    clock.Advance(600.0);
    scene->Pause(false);
  }
  void CloseTheModal() {
    if (Shown("watch_ad")) {
      ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_close")));
    }
  }
};

TEST_P(AdBonusFailureTest, TheGameGoesOnAndPaysTheBonusOnlyForAVideoWatchedToItsEnd) {
  const AdBonusCase& row = GetParam();
  Play(2.0);  // set up and, when it can, loaded

  ASSERT_TRUE(Press("bonus_button"));
  ASSERT_TRUE(Shown("watch_ad"));
  ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_watch")));
  if (row.meanwhile) {
    Play(row.meanwhileAt);
    row.meanwhile(*this);
  }
  Play(10.0);
  if (row.skips) {
    ASSERT_TRUE(HasUnder("ad_overlay_canvas", "ad_skip")) << "the video never ended";
    ASSERT_TRUE(Press(Under("ad_overlay_canvas", "ad_skip")));
  }
  Play(5.0);

  EXPECT_FALSE(HasUnder("ad_overlay_canvas", "ad_overlay")) << "nothing covers the game any more";
  EXPECT_EQ(State().multipliers.adBonus, row.paid ? 2.0f : 1.0f);
  EXPECT_EQ(AdManager::current->isBonusActive, row.paid);
  EXPECT_EQ(TextOf("bonus_counter").rfind(row.paid ? "Bonus Active\n" : "Bonus Inactive", 0), 0u)
      << TextOf("bonus_counter");
  EXPECT_EQ(Told(kBonusOn), row.toldBonusOn);
  EXPECT_EQ(Told(kNoAds), row.toldNoAds);
  EXPECT_EQ(Shown("watch_ad"), row.modalStays);
  EXPECT_TRUE(StillSteps());
  if (Shown("offline_panel")) {
    ASSERT_TRUE(Press("offline_collect"));  // a pause row's time away
  }

  // Once the half hour is over (or at once when nothing was paid) the bonus can be had again.
  clock.Advance(Constants::AD_BONUS_LIFETIME);
  Play(1.0);
  EXPECT_EQ(State().multipliers.adBonus, 1.0f);
  if (Shown("watch_ad")) {
    ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_close")));
  }
  ASSERT_TRUE(Press("bonus_button"));
  EXPECT_TRUE(Shown("watch_ad"));
}

void LateReward(FakeRewardedAds& ads) {
  ads.rewardBeforeClose = false;
  ads.rewardLateSeconds = 3.0;
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdBonusFailureTest,
    ::testing::Values(AdBonusCase{"Works", nullptr, nullptr, 0, false, true, 1, 0, false},
                      // Time-outs: the service never answers.
                      AdBonusCase{"SetUpNeverAnswers", [](FakeRewardedAds& ads) { ads.initialiseSeconds = kNever; },
                                  nullptr, 0, false, false, 0, 1, true},
                      AdBonusCase{"LoadNeverAnswers", [](FakeRewardedAds& ads) { ads.loadSeconds = kNever; }, nullptr,
                                  0, false, false, 0, 1, true},
                      AdBonusCase{"VideoNeverEnds", [](FakeRewardedAds& ads) { ads.watchSeconds = kNever; }, nullptr, 0,
                                  true, false, 0, 0, true},
                      // Failures: the service answers with an error.
                      AdBonusCase{"LoadFails", [](FakeRewardedAds& ads) { ads.failLoadsWith = "NO_FILL"; }, nullptr, 0,
                                  false, false, 0, 1, true},
                      AdBonusCase{"VideoEndsWithoutItsReward", [](FakeRewardedAds& ads) { ads.withholdReward = true; },
                                  nullptr, 0, false, false, 0, 0, true},
                      AdBonusCase{"PlayerSkips", [](FakeRewardedAds& ads) { ads.watchSeconds = 30.0; }, nullptr, 0,
                                  true, false, 0, 0, true},
                      // Every report twice: one ad, one bonus.
                      AdBonusCase{"EveryReportTwice", [](FakeRewardedAds& ads) { ads.answerTwice = true; }, nullptr, 0,
                                  false, true, 1, 0, false},
                      // Late: the reward comes seconds after the video closed and the next ad began loading, and
                      // after the player did something else meanwhile.
                      AdBonusCase{"RewardAfterTheNextAdLoads", LateReward, nullptr, 0, false, true, 1, 0, false},
                      AdBonusCase{"RewardAfterThePlayerClosedTheModal", LateReward, &AdBonusFailureTest::CloseTheModal,
                                  6.0, false, true, 1, 0, false},
                      AdBonusCase{"RewardAfterALevelChange", LateReward, &AdBonusFailureTest::ChangeLevel, 6.0, false,
                                  true, 1, 0, false},
                      AdBonusCase{"RewardAfterAPauseAndResume", LateReward, &AdBonusFailureTest::PauseForTenMinutes,
                                  6.0, false, true, 1, 0, false},
                      AdBonusCase{"PauseAndResumeDuringTheVideo", nullptr, &AdBonusFailureTest::PauseForTenMinutes, 2.0,
                                  false, true, 1, 0, false}),
    [](const ::testing::TestParamInfo<AdBonusCase>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

/// The whole game on the fake ad service with rewards that come late, after the video closed.
class LateRewardTest : public ServiceFailureFixture {
 protected:
  FakeRewardedAds& fake = simulated.ads;
};

// A reward read the name of whatever video was asked for last: the bonus video's late reward,
// arriving while a doubling video played, doubled the offline earnings and lost the bonus.
TEST_F(LateRewardTest, ALateRewardGrantsWhatItsOwnVideoWasFor) {
  fake.rewardBeforeClose = false;
  fake.rewardLateSeconds = 3.0;
  Play(2.0);
  ASSERT_TRUE(Press("bonus_button"));
  ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_watch")));
  Play(5.5);  // the bonus video has closed; its reward is still to come, the next ad loading
  ASSERT_FALSE(AdManager::current->IsShowingAd());

  // Back from ten minutes away, the player asks to double what was earned meanwhile.
  State().moneyPerSec = 10.0;
  scene->Pause(true);
  clock.Advance(600.0);
  scene->Pause(false);
  ASSERT_TRUE(Shown("offline_panel"));
  Play(1.0);
  ASSERT_TRUE(Press("offline_double_up"));
  Play(1.0);
  ASSERT_TRUE(AdManager::current->IsShowingAd()) << "the doubling video plays";

  Play(1.0);  // the bonus video's reward arrives now
  EXPECT_EQ(State().multipliers.adBonus, 2.0f);
  EXPECT_EQ(Told(kBonusOn), 1);
  EXPECT_EQ(OfflineEarnings::current->earningsOffline, 1200) << "not doubled by the other video's reward";

  Play(10.0);  // the doubling video's own reward
  EXPECT_EQ(OfflineEarnings::current->earningsOffline, 2400);
  EXPECT_EQ(Told("Enjoy your double rewards"), 1);
}

}  // namespace

namespace {

class DoubleTapTest : public ServiceFailureFixture {};

// The video comes on screen a frame after the press; a second press in between was told there
// was no ad, and started a load that replaced nothing useful.
TEST_F(DoubleTapTest, ASecondPressBeforeTheVideoIsOnScreenIsNotToldThereIsNoAd) {
  Play(2.0);
  const int loads = simulated.ads.loads();
  ASSERT_TRUE(Press("bonus_button"));
  ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_watch")));
  ASSERT_TRUE(Press(Under("watch_ad", "watch_ad_watch")));  // the same frame: nothing covers it yet
  Play(8.0);
  EXPECT_EQ(Told(kNoAds), 0);
  EXPECT_EQ(State().multipliers.adBonus, 2.0f);
  EXPECT_EQ(simulated.ads.loads(), loads + 1) << "only the close loads the next";
}

}  // namespace
