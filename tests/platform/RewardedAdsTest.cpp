/*
 * Tests how a rewarded-ad service carries reports from other threads to handlers on the main
 * thread, and which reports it still passes on once an ad has been replaced, closed or released.
 * Reports are posted to a queue, and nothing is heard until the test runs that queue. Most tests
 * drive a scripted backend: they load an ad, take its id from the backend, post reports under that
 * id, run the queue and compare the list of what was heard. The last two use the desktop service
 * with its own timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/DesktopRewardedAds.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "platform/RewardedAds.h"

namespace {

using platform::RewardedAds;

/// A backend whose reports the test sends, each from a thread of its own.
class ScriptedAds final : public RewardedAds {
 public:
  using RewardedAds::Report;
  using RewardedAds::RewardedAds;
  std::vector<std::uint64_t> loaded;  ///< the ids of the ads asked for, in order
  // Stays 0 until the service asks the backend to show an ad, so 0 stands for no show at all.
  std::uint64_t shown = 0;

  // Joining before returning makes the order of calls the order of arrival, while the report still
  // comes from a thread other than the test's. The detail is captured by value, so the thread
  // holds its own copy.
  void FromThread(std::uint64_t ad, Report report, std::string detail = {}) {
    std::thread([this, ad, report, detail] { Post(ad, report, detail); }).join();
  }
  int SecondsLeft() const override { return 0; }

 private:
  // Nothing is reported from here; a test that wants the service to become ready posts that report
  // itself.
  void BeginInitialise() override {}
  void BeginLoad(std::uint64_t ad, const std::string&) override { loaded.push_back(ad); }
  void BeginShow(std::uint64_t ad) override { shown = ad; }
  void BeginClose(std::uint64_t) override {}
};

/// The service, and what its handlers heard, each with whether it ran on the test's thread.
class RewardedAdsTest : public ::testing::Test {
 protected:
  // Declared before the service that is built on it, so it is destroyed after that service.
  platform::MainThreadQueue queue;
  std::unique_ptr<ScriptedAds> ads = std::make_unique<ScriptedAds>(queue);
  std::vector<std::string> heard;
  const std::thread::id mainThread = std::this_thread::get_id();

  // Every entry starts with the given name, which shows whose handlers ran when several ads are in
  // play. A handler run on the wrong thread adds a suffix, so the plain comparison of the list
  // fails without a separate check.
  platform::RewardedAdEvents Events(const std::string& name) {
    auto note = [this, name](const std::string& what) {
      heard.push_back(name + " " + what + (std::this_thread::get_id() == mainThread ? "" : " (off the main thread)"));
    };
    return {.loaded = [note] { note("loaded"); },
            .failedToLoad = [note](const std::string& error) { note("failed " + error); },
            .shown = [note] { note("shown"); },
            .earnedReward = [note](const std::string& reward) { note("reward " + reward); },
            .closed = [note] { note("closed"); }};
  }
};

TEST_F(RewardedAdsTest, ReportsFromAnotherThreadRunOnTheMainThreadAtTheNextFrameInArrivalOrder) {
  // The three arguments are the ad unit, options left at their defaults, and the handlers that
  // belong to this one load.
  ads->Load("unit", {}, Events("a"));
  const std::uint64_t a = ads->loaded.back();
  ads->FromThread(a, ScriptedAds::Report::Loaded);
  EXPECT_TRUE(heard.empty()) << "nothing runs before the main thread takes the queue";
  EXPECT_FALSE(ads->IsLoaded());
  queue.RunPending();
  EXPECT_TRUE(ads->IsLoaded());

  ads->Show();
  EXPECT_FALSE(ads->IsLoaded()) << "an ad shows once";
  ads->FromThread(a, ScriptedAds::Report::Shown);
  ads->FromThread(a, ScriptedAds::Report::Closed);
  // The reward is sent after the close on purpose: it must still be delivered, and in that order.
  ads->FromThread(a, ScriptedAds::Report::EarnedReward, "bonus");
  queue.RunPending();
  EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a shown", "a closed", "a reward bonus"}));
  EXPECT_FALSE(ads->IsShowing());
}

TEST_F(RewardedAdsTest, AReplacedAdIsNotHeardFromButTheWatchedAdStillPaysOnce) {
  ads->Load("unit", {}, Events("a"));
  const std::uint64_t a = ads->loaded.back();
  ads->Load("unit", {}, Events("b"));
  const std::uint64_t b = ads->loaded.back();
  // The first ad was replaced before it reported, so neither its success nor its failure may be
  // heard or make the service look loaded.
  ads->FromThread(a, ScriptedAds::Report::Loaded);
  ads->FromThread(a, ScriptedAds::Report::FailedToLoad, "NO_FILL");
  queue.RunPending();
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ads->IsLoaded());

  ads->FromThread(b, ScriptedAds::Report::Loaded);
  queue.RunPending();
  ads->Show();
  ads->FromThread(b, ScriptedAds::Report::Shown);
  ads->FromThread(b, ScriptedAds::Report::Closed);
  queue.RunPending();
  // The close's handler loads the next ad, as the game's does; b's reward comes after.
  ads->Load("unit", {}, Events("c"));
  ads->FromThread(b, ScriptedAds::Report::EarnedReward, "bonus");
  // The repeated reward and the repeated close below must add nothing: the expected list holds one
  // of each.
  ads->FromThread(b, ScriptedAds::Report::EarnedReward, "bonus");
  ads->FromThread(b, ScriptedAds::Report::Closed);
  queue.RunPending();
  EXPECT_EQ(heard, (std::vector<std::string>{"b loaded", "b shown", "b closed", "b reward bonus"}));
}

// From a late reward lost: the bonus video's reward came after the next video was on screen.
TEST_F(RewardedAdsTest, ARewardConfirmedAfterTheNextAdWasShownStillReachesItsOwnHandler) {
  ads->Load("unit", {}, Events("a"));
  const std::uint64_t a = ads->loaded.back();
  ads->FromThread(a, ScriptedAds::Report::Loaded);
  queue.RunPending();
  ads->Show();
  ads->FromThread(a, ScriptedAds::Report::Shown);
  ads->FromThread(a, ScriptedAds::Report::Closed);
  queue.RunPending();

  ads->Load("unit", {}, Events("b"));
  const std::uint64_t b = ads->loaded.back();
  ads->FromThread(b, ScriptedAds::Report::Loaded);
  queue.RunPending();
  ads->Show();
  ads->FromThread(b, ScriptedAds::Report::Shown);
  // The first ad's reward arrives while the second is on screen. It must go to the handlers given
  // with the first load, and must not end or disturb the second ad.
  ads->FromThread(a, ScriptedAds::Report::EarnedReward, "bonus");
  ads->FromThread(a, ScriptedAds::Report::Shown);  // a has had its turn on screen
  queue.RunPending();
  EXPECT_TRUE(ads->IsShowing()) << "b is on screen";
  // A second reward for the first ad is dropped, while the second ad's own first reward is paid.
  ads->FromThread(a, ScriptedAds::Report::EarnedReward, "bonus");
  ads->FromThread(b, ScriptedAds::Report::EarnedReward, "bonus");
  ads->FromThread(b, ScriptedAds::Report::Closed);
  queue.RunPending();
  EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a shown", "a closed", "b loaded", "b shown", "a reward bonus",
                                             "b reward bonus", "b closed"}));
  EXPECT_FALSE(ads->IsShowing());
}

TEST_F(RewardedAdsTest, AReportStillQueuedWhenTheServiceGoesRunsHarmlessly) {
  ads->Load("unit", {}, Events("a"));
  ads->FromThread(ads->loaded.back(), ScriptedAds::Report::Loaded);
  // The order matters: the report is already in the queue when the service is destroyed, so
  // running it must not touch the service any more.
  ads.reset();
  queue.RunPending();
  EXPECT_TRUE(heard.empty());
}

// The scene that owned the handlers is gone; the watched ad's close must not call into it.
TEST_F(RewardedAdsTest, AfterReleaseNoReportReachesAHandler) {
  bool ready = false;
  ads->Initialise({}, [&] { ready = true; });
  ads->Load("unit", {}, Events("a"));
  const std::uint64_t a = ads->loaded.back();
  ads->FromThread(a, ScriptedAds::Report::Loaded);
  queue.RunPending();
  ads->Show();
  // Release comes while the ad is being shown, with the initialise callback still waiting.
  // Everything posted afterwards must be dropped, including the reward, so the list stops at the
  // load.
  ads->Release();
  ads->FromThread(0, ScriptedAds::Report::Ready);
  ads->FromThread(a, ScriptedAds::Report::Shown);
  ads->FromThread(a, ScriptedAds::Report::EarnedReward, "bonus");
  ads->FromThread(a, ScriptedAds::Report::Closed);
  queue.RunPending();
  EXPECT_FALSE(ready);
  EXPECT_EQ(heard, std::vector<std::string>{"a loaded"});
  EXPECT_FALSE(ads->IsShowing());
}

TEST_F(RewardedAdsTest, ShowWithoutALoadedAdDoesNothing) {
  // Covers both ways to have no ad: none asked for yet, and one asked for that has not reported as
  // loaded.
  ads->Show();
  ads->Load("unit", {}, Events("a"));
  ads->Show();
  EXPECT_EQ(ads->shown, 0u);
}

/// The desktop service on its real worker thread, with short timings. Each wait runs the
/// main-thread queue until the condition holds, within a bound far beyond what the worker needs.
class DesktopRewardedAdsTest : public RewardedAdsTest {
 protected:
  // The fixed seed starts the draws of each test from the same point.
  platform::Random random{3};

  // The handlers run inside RunPending on the calling thread, so a plain wait would never see the
  // condition change. The steady clock keeps the deadline unaffected by changes to the system
  // time. The condition is evaluated once more at the end, so running out of time returns false
  // and fails the caller's assertion.
  bool RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      queue.RunPending();
      std::this_thread::yield();
    }
    return condition();
  }
  // A chance of 1 makes the load fail and 0 makes it succeed, which takes luck out of the outcome;
  // loads take 10 to 20 milliseconds.
  static platform::DesktopRewardedAds::Timings Quick(float failureChance) {
    return {.setupSeconds = 0.0,
            .minLoadSeconds = 0.01,
            .maxLoadSeconds = 0.02,
            .watchSeconds = 0.05,
            .failureChance = failureChance};
  }
};

TEST_F(DesktopRewardedAdsTest, ALoadThatFailsNamesItsError) {
  platform::DesktopRewardedAds desktop(queue, random, Quick(1.0f));
  bool ready = false;
  desktop.Initialise({}, [&] { ready = true; });
  ASSERT_TRUE(RunUntil([&] { return ready; }));
  desktop.Load("unit", {}, Events("a"));
  ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
  ASSERT_EQ(heard.size(), 1u);
  // Which of the three errors comes is left open, so the test does not depend on how the service
  // uses its random draws.
  EXPECT_TRUE(heard[0] == "a failed NO_FILL" || heard[0] == "a failed NETWORK_ERROR" || heard[0] == "a failed TIMEOUT")
      << heard[0];
}

TEST_F(DesktopRewardedAdsTest, AnAdClosedEarlyClosesWithoutItsReward) {
  auto timings = Quick(0.0f);
  timings.watchSeconds = 600.0;  // only the early close can end it
  platform::DesktopRewardedAds desktop(queue, random, timings);
  desktop.Load("unit", {}, Events("a"));
  ASSERT_TRUE(RunUntil([&] { return desktop.IsLoaded(); }));
  desktop.Show();
  ASSERT_TRUE(RunUntil([&] { return desktop.IsShowing(); }));
  // Hardly any of the 600 seconds has passed, and the count must still read as the full whole
  // number.
  EXPECT_EQ(desktop.SecondsLeft(), 600);
  desktop.CloseEarly();
  ASSERT_TRUE(RunUntil([&] { return !desktop.IsShowing(); }));
  // The exact list is what proves that no reward was given: an extra entry anywhere would make it
  // differ.
  EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a shown", "a closed"}));
}

}  // namespace
