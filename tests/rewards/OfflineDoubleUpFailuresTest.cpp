#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/GameScene.h"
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
constexpr const char* kDoubled = "Enjoy your double rewards";
constexpr std::int64_t kSettled = 7200;  // an hour away at a fifth of 10 per second

class OfflineDoubleUpFailureTest;

/// One way the ad service lets the player down while they watch to double their offline
/// earnings, and what the player collects in the end.
struct DoubleUpCase {
  const char* name;
  std::function<void(FakeRewardedAds&)> service;  ///< set before the game starts
  /// What happens `meanwhileAt` seconds after the player asked for the video; may be empty.
  std::function<void(OfflineDoubleUpFailureTest&)> meanwhile;
  double meanwhileAt;
  bool skips;  ///< the player presses Skip when the video is still on after 10 s
  // The outcome.
  std::int64_t money;   ///< paid in all, by the end
  int gemsTimes;        ///< the settled gems paid this many times over (1 single, 2 doubled)
  int toldDoubled;      ///< times the player heard the amounts were doubled
  int toldNoAds;        ///< times the player heard there is no ad
  bool mayDoubleStill;  ///< the double-up button lit at the end (a settlement still on show)
};

void PrintTo(const DoubleUpCase& row, std::ostream* out) { *out << row.name; }

/// The whole game started an hour after its last save, with the offline panel open on 7200 and
/// the gems it rolled, on the fake ad service set as the case says.
class OfflineDoubleUpFailureTest : public ServiceFailureFixture, public ::testing::WithParamInterface<DoubleUpCase> {
 protected:
  FakeRewardedAds& fake = simulated.ads;
  std::int32_t settledGems = 0;
  // What the panel paid, counted around each of its payments: the balls' income is left out.
  std::int64_t paidMoney = 0;
  std::int64_t paidGems = 0;

  /// Runs `step` (which plays no frame) and counts what it paid.
  template <class Step>
  void Counting(Step step) {
    const std::int64_t money = State().money;
    const std::int32_t gems = State().gems;
    step();
    paidMoney += State().money - money;
    paidGems += State().gems - gems;
  }

  void SetUp() override {
    if (GetParam().service) GetParam().service(fake);
    ServiceFailureFixture::SetUp();
    scene.reset();
    clock.Set(SimulatedPlatform::kStartTime);
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    State().wentOffline = static_cast<std::int32_t>(SimulatedPlatform::kStartTime - 3600);
    State().moneyPerSec = 10.0;
    Frames(1);
    ASSERT_TRUE(Shown("offline_panel"));
    ASSERT_EQ(OfflineEarnings::current->earningsOffline, kSettled);
    settledGems = OfflineEarnings::current->gemsOffline;
  }

 public:
  void Collect() {
    Counting([this] { ASSERT_TRUE(Press("offline_collect")); });
  }
  /// Away for a time too short to settle: the panel stays as it was.
  void PauseForHalfAMinute() {
    scene->Pause(true);
    clock.Advance(30.0);
    scene->Pause(false);
  }
  /// Away for ten minutes at the same rate: a new settlement of 1200 replaces the one on show,
  /// which is paid first.
  void PauseForTenMinutes() {
    State().moneyPerSec = 10.0;
    Counting([this] {
      scene->Pause(true);
      clock.Advance(600.0);
      scene->Pause(false);
    });
    ASSERT_EQ(OfflineEarnings::current->earningsOffline, 1200);
  }
};

TEST_P(OfflineDoubleUpFailureTest, CollectPaysTheSettlementOnceAndDoubledOnlyForAVideoWatchedToItsEnd) {
  const DoubleUpCase& row = GetParam();
  Play(2.0);  // set up and, when it can, loaded

  ASSERT_TRUE(Press("offline_double_up"));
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
  EXPECT_EQ(Shown("offline_panel") && Lit("offline_double_up"), row.mayDoubleStill);
  if (Shown("offline_panel")) Collect();
  EXPECT_FALSE(Shown("offline_panel"));

  EXPECT_EQ(paidMoney, row.money);
  EXPECT_EQ(paidGems, row.gemsTimes * settledGems);
  EXPECT_EQ(Told(kDoubled), row.toldDoubled);
  EXPECT_EQ(Told(kNoAds), row.toldNoAds);
  EXPECT_TRUE(StillSteps());
}

void LateReward(FakeRewardedAds& ads) {
  ads.rewardBeforeClose = false;
  ads.rewardLateSeconds = 3.0;
}

constexpr std::int64_t kDoubledUp = 2 * kSettled;

INSTANTIATE_TEST_SUITE_P(
    Ads, OfflineDoubleUpFailureTest,
    ::testing::Values(
        DoubleUpCase{"Works", nullptr, nullptr, 0, false, kDoubledUp, 2, 1, 0, false},
        // Time-outs: the service never answers.
        DoubleUpCase{"SetUpNeverAnswers", [](FakeRewardedAds& ads) { ads.initialiseSeconds = kNever; }, nullptr, 0,
                     false, kSettled, 1, 0, 1, true},
        DoubleUpCase{"LoadNeverAnswers", [](FakeRewardedAds& ads) { ads.loadSeconds = kNever; }, nullptr, 0, false,
                     kSettled, 1, 0, 1, true},
        DoubleUpCase{"VideoNeverEnds", [](FakeRewardedAds& ads) { ads.watchSeconds = kNever; },
                     &OfflineDoubleUpFailureTest::Collect, 3.0, true, kSettled, 1, 0, 0, true},
        // Failures: the service answers with an error.
        DoubleUpCase{"LoadFails", [](FakeRewardedAds& ads) { ads.failLoadsWith = "NO_FILL"; }, nullptr, 0, false,
                     kSettled, 1, 0, 1, true},
        DoubleUpCase{"VideoEndsWithoutItsReward", [](FakeRewardedAds& ads) { ads.withholdReward = true; }, nullptr, 0,
                     false, kSettled, 1, 0, 0, true},
        DoubleUpCase{"PlayerSkips", [](FakeRewardedAds& ads) { ads.watchSeconds = 30.0; }, nullptr, 0, true, kSettled,
                     1, 0, 0, true},
        // Every report twice: one ad, one doubling.
        DoubleUpCase{"EveryReportTwice", [](FakeRewardedAds& ads) { ads.answerTwice = true; }, nullptr, 0, false,
                     kDoubledUp, 2, 1, 0, false},
        // Late: the reward comes seconds after the video closed, after the player did something
        // meanwhile.
        DoubleUpCase{"RewardAfterTheNextAdLoads", LateReward, nullptr, 0, false, kDoubledUp, 2, 1, 0, false},
        // Collect pressed in the frame of the press, before the video is on screen: it waits.
        DoubleUpCase{"CollectBeforeTheVideoIsOnScreen", nullptr, &OfflineDoubleUpFailureTest::Collect, 0.0, false,
                     kDoubledUp, 2, 1, 0, false},
        DoubleUpCase{"RewardAfterThePlayerCollected", LateReward, &OfflineDoubleUpFailureTest::Collect, 6.0, false,
                     kSettled, 1, 0, 0, false},
        DoubleUpCase{"RewardAfterALevelChange", LateReward, &OfflineDoubleUpFailureTest::ChangeLevel, 6.0, false,
                     kDoubledUp, 2, 1, 0, false},
        DoubleUpCase{"RewardAfterAPauseAndResume", LateReward, &OfflineDoubleUpFailureTest::PauseForHalfAMinute, 6.0,
                     false, kDoubledUp, 2, 1, 0, false},
        // The settlement the video was for is paid and replaced while it plays: the reward
        // doubles the one on show, once.
        DoubleUpCase{"SettlementReplacedDuringTheVideo", nullptr, &OfflineDoubleUpFailureTest::PauseForTenMinutes, 2.0,
                     false, kSettled + 2 * 1200, 1, 1, 0, false}),
    [](const ::testing::TestParamInfo<DoubleUpCase>& row) { return std::string(row.param.name); });

}  // namespace
