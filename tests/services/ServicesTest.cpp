#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/services/Notifications.h"
#include "platform/services/OutsideServices.h"
#include "services/Services.h"

namespace {

using platform::LocalDateTime;
using platform::Time;

/// Remembers what it was asked to show, as the desktop would show it.
struct RecordingNotifier final : platform::DesktopNotifier {
  std::vector<std::pair<std::string, std::string>> shown;
  bool Show(const std::string& title, const std::string& text) override {
    shown.emplace_back(title, text);
    return true;
  }
};

// 12:00 UTC on 2027-01-15, which is 14:00 in the player's zone two hours east of UTC.
constexpr double kNoonUtc = 1'800'014'400.0;
// Seconds east of UTC, 7200, so local times in the expectations are two hours ahead of the UTC
// values beside them.
constexpr int kTwoHoursEast = 2 * 3600;

/// The services component alone in a scene, on services the test can look into: a clock two hours
/// east of UTC, notifications in memory shown through a recording notifier, and a social SDK that
/// can be told to fail its set-up.
class ServicesTest : public ::testing::Test {
 protected:
  // Declaration order matters here: members are destroyed in reverse, so the scene goes first,
  // while the log, clock, queue and services its component was given still exist.
  platform::Log log;
  platform::SimulatedClock clock{kNoonUtc, kTwoHoursEast};
  platform::MainThreadQueue mainThread;
  RecordingNotifier notifier;
  platform::DesktopNotifications notifications{{}, &log, &notifier, kNoonUtc};
  platform::LoggingAnalytics analytics{&log};
  platform::LocalPushMessaging push;
  // Made by the first StartGame rather than with the fixture, because whether set-up fails is
  // chosen per test.
  std::unique_ptr<platform::SimulatedSocialSdk> social;
  platform::Platform platform;
  std::unique_ptr<platform::Scene> scene;
  // Owned by the scene, so it dangles after scene.reset() until the next StartGame sets it again.
  Services* services = nullptr;

  // Capture has to be on before the scene starts, since LineIndex and the log checks read lines
  // written during the first frame.
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
  }

  /// Builds the scene and runs its first frame (the start step).
  void StartGame(bool socialFails = false) {
    // A second StartGame in the same test keeps the existing SDK with its state and activation
    // count, and its socialFails argument then has no effect.
    if (!social) social = std::make_unique<platform::SimulatedSocialSdk>(mainThread, &log, socialFails);
    platform = {.clock = &clock,
                .log = &log,
                .mainThread = &mainThread,
                .notifications = &notifications,
                .analytics = &analytics,
                .push = &push,
                .social = social.get()};
    scene = std::make_unique<platform::Scene>(platform);
    scene->BeginLoad();
    services = &scene->CreateObject("services").AddComponent<Services>();
    scene->EndLoad();
    Frame();
  }
  void Frame() { scene->RunFrame(Time::kFixedStep); }

  /// Where each line appears in the captured log; -1 when it is not there.
  int LineIndex(const std::string& text) const {
    // Matches on a substring and returns the first hit, so comparing two indexes compares the
    // first appearance of each line.
    const std::vector<platform::Log::Entry> lines = log.Captured();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(ServicesTest, StartRegistersTheChannelThenAnalyticsThenSocialThenPush) {
  StartGame();

  ASSERT_EQ(notifications.Channels().size(), 1u);
  EXPECT_EQ(notifications.Channels()[0].id, "pelloquay_channel_id");
  EXPECT_EQ(notifications.Channels()[0].name, "Default Channel");
  EXPECT_EQ(notifications.Channels()[0].description, "Generic notifications");
  EXPECT_EQ(push.Subscribers(), 1u);

  const int channel = LineIndex("notification channel: pelloquay_channel_id");
  const int app = LineIndex("analytics: default app");
  const int collection = LineIndex("analytics: collection on");
  const int appOpen = LineIndex("analytics event: app_open");
  const int socialSetUp = LineIndex("social: setting up");
  // Checking the first index is enough to prove that all five lines exist: each later one must be
  // strictly greater, so a missing line, at -1, would break the chain.
  ASSERT_GE(channel, 0);
  EXPECT_LT(channel, app);
  EXPECT_LT(app, collection);
  EXPECT_LT(collection, appOpen);
  EXPECT_LT(appOpen, socialSetUp);
}

TEST_F(ServicesTest, AppOpenIsLoggedOnceHoweverLongTheGameRuns) {
  StartGame();
  // A hundred fixed steps of 0.02 s make two seconds of play after the start frame.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(analytics.events, std::vector<std::string>{"app_open"});
}

// One delay and the moment it should fire, given both as local civil time and as UTC seconds so
// that a mistake in the zone offset shows up in one of them.
struct FireTimeCase {
  const char* name;
  int hours, minutes, seconds;
  LocalDateTime local;
  std::int64_t utc;
};

class FireTimeTest : public ServicesTest, public ::testing::WithParamInterface<FireTimeCase> {};

TEST_P(FireTimeTest, IsTheLocalTimeNowPlusTheWholeHoursAndMinutes) {
  const FireTimeCase& test = GetParam();
  StartGame();
  services->ScheduleNotificationAndroid("Maxmimum idle time reached", "Claim your offline earnings NOW!", test.hours,
                                        test.minutes, test.seconds);

  const std::vector<platform::ScheduledNotification> pending = notifications.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].channel, "pelloquay_channel_id");
  EXPECT_EQ(pending[0].text, "Claim your offline earnings NOW!");
  EXPECT_EQ(pending[0].fireUtc, test.utc);
  EXPECT_EQ(pending[0].fireLocal, test.local);
  EXPECT_EQ(pending[0].utcOffsetSeconds, kTwoHoursEast);
}

// The clock has run one 0.02 s step by the time anything is scheduled: whole seconds only.
constexpr std::int64_t kNoon = 1'800'014'400;
// The delay is added to 14:00 local: 90 minutes carries into the hour and gives 15:30, while minus
// 3 hours is held at 14:00 instead of firing at 11:00. Two billion hours is 7.2 trillion seconds,
// far past 32 bits, so the expected product needs the LL suffix to be computed in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Delays, FireTimeTest,
    ::testing::Values(FireTimeCase{"OfflineReminderAt14Is18", 4, 0, 0, {2027, 1, 15, 18, 0, 0}, kNoon + 4 * 3600},
                      FireTimeCase{"DailyBonusIsTheSameTimeTomorrow", 24, 0, 0, {2027, 1, 16, 14, 0, 0}, kNoon + 86400},
                      FireTimeCase{"SecondsAreIgnored", 4, 0, 59, {2027, 1, 15, 18, 0, 0}, kNoon + 4 * 3600},
                      FireTimeCase{"MinutesBeyondAnHourCarry", 0, 90, 0, {2027, 1, 15, 15, 30, 0}, kNoon + 90 * 60},
                      FireTimeCase{"ThePastMeansNow", -3, 0, 0, {2027, 1, 15, 14, 0, 0}, kNoon},
                      FireTimeCase{"HugeHoursDoNotWrap", 2'000'000'000, 0, 0,
                                   platform::CivilFromUtc(kNoon + 2'000'000'000LL * 3600, kTwoHoursEast),
                                   kNoon + 2'000'000'000LL * 3600}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ServicesTest, SchedulingATitleAgainReplacesItAndClearingDropsOnlyThatTitle) {
  StartGame();
  services->ScheduleNotificationAndroid("Maxmimum idle time reached", "Claim your offline earnings NOW!", 4, 0, 0);
  services->ScheduleNotificationAndroid("Your daily bonus is ready", "Claim it NOW!", 24, 0, 0);
  // Moves local time from 14:00 to 15:00, so the replacement's four hours end at 19:00 where the
  // first request's ended at 18:00.
  clock.Advance(3600);
  services->ScheduleNotificationAndroid("Maxmimum idle time reached", "Claim your offline earnings NOW!", 4, 0, 0);

  std::vector<platform::ScheduledNotification> pending = notifications.Pending();
  ASSERT_EQ(pending.size(), 2u);
  // The replaced title now comes after the bonus although it fires earlier, so the list is not
  // ordered by fire time.
  EXPECT_EQ(pending[0].title, "Your daily bonus is ready");
  EXPECT_EQ(pending[1].title, "Maxmimum idle time reached");
  EXPECT_EQ(pending[1].fireLocal.hour, 19);  // from the later pause, not the first

  // The other mobile platform's calls have nothing to act on here.
  services->ClearScheduledNotifcationsIOS("Maxmimum idle time reached");
  services->ScheduleNotificationIOS("Something else", "text", 1, 0, 0);
  EXPECT_EQ(notifications.Pending().size(), 2u);

  services->ClearScheduledNotifications("Maxmimum idle time reached");
  pending = notifications.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Your daily bonus is ready");
  services->ClearScheduledNotifcationsAndroid("Your daily bonus is ready");
  EXPECT_TRUE(notifications.Pending().empty());
}

TEST_F(ServicesTest, ADueNotificationIsShownOnceOnTheFrameItFallsDue) {
  StartGame();
  services->ScheduleNotificationAndroid("Your daily bonus is ready", "Claim it NOW!", 0, 1, 0);
  // With the 0.02 s steps the clock stands near 58.04 s, short of the 60 s fire time; the next two
  // seconds carry it past.
  clock.Advance(58.0);
  Frame();
  EXPECT_TRUE(notifier.shown.empty());

  clock.Advance(2.0);
  Frame();
  // The extra frame would show the notification a second time if it were still pending.
  Frame();
  ASSERT_EQ(notifier.shown.size(), 1u);
  EXPECT_EQ(notifier.shown[0], std::make_pair(std::string("Your daily bonus is ready"), std::string("Claim it NOW!")));
  EXPECT_TRUE(notifications.Pending().empty());
}

TEST_F(ServicesTest, PushHandlersLogTheSenderButNeverTheToken) {
  StartGame();
  push.DeliverToken("tok-4f9a1c-secret");
  push.DeliverMessage({.from = "news@pelloquay", .body = "hello"});

  EXPECT_TRUE(log.Contains("Received a registration token"));
  EXPECT_TRUE(log.Contains("Received a new message from: news@pelloquay"));
  // Searches for a fragment from the middle of the token, so a line that logged only part of it
  // around there fails too.
  for (const platform::Log::Entry& line : log.Captured())
    EXPECT_EQ(line.text.find("4f9a1c"), std::string::npos) << line.text;
}

TEST_F(ServicesTest, PushOutlivingTheSceneNoLongerCallsIt) {
  StartGame();
  // Destroying the scene destroys the component, which has to drop its subscription because the
  // push service lives on in the fixture.
  scene.reset();
  EXPECT_EQ(push.Subscribers(), 0u);
  push.DeliverToken("late");  // would reach a destroyed component
}

TEST_F(ServicesTest, SocialSetUpFinishesAFrameLaterWithOneActivation) {
  StartGame();
  // The start frame only begins the set-up; the SDK becomes ready during the next frame, and the
  // activation comes with it.
  EXPECT_FALSE(social->IsInitialized());
  EXPECT_EQ(social->activations, 0);

  Frame();
  EXPECT_TRUE(social->IsInitialized());
  EXPECT_EQ(social->activations, 1);

  // A later start (a new scene on the same SDK) finds it ready and activates at once.
  scene.reset();
  // Reuses the SDK that is already initialised, so the second activation happens within
  // StartGame's own frame and the frame after it adds none.
  StartGame();
  EXPECT_EQ(social->activations, 2);
  Frame();
  EXPECT_EQ(social->activations, 2);
}

TEST_F(ServicesTest, SocialSetUpThatFailsOnlyLogsAndTheGameRunsOn) {
  StartGame(/*socialFails=*/true);
  // The failure is reported a frame after the start, just as success is, so nothing may be logged
  // yet.
  EXPECT_FALSE(log.Contains("Failed to initialize the social SDK"));

  Frame();
  EXPECT_TRUE(log.Contains("Failed to initialize the social SDK"));
  EXPECT_FALSE(social->IsInitialized());
  EXPECT_EQ(social->activations, 0);

  // Notifications must keep working after the social SDK has failed.
  services->ScheduleNotificationAndroid("Your daily bonus is ready", "Claim it NOW!", 24, 0, 0);
  EXPECT_EQ(notifications.Pending().size(), 1u);
}

TEST_F(ServicesTest, WithoutServicesInTheBundleNothingHappensAndNothingBreaks) {
  // Built by hand because StartGame would fill in every service; the members not named here keep
  // their defaults.
  platform = {.clock = &clock, .log = &log};
  scene = std::make_unique<platform::Scene>(platform);
  scene->BeginLoad();
  Services& bare = scene->CreateObject("services").AddComponent<Services>();
  scene->EndLoad();
  Frame();
  bare.ScheduleNotificationAndroid("Your daily bonus is ready", "Claim it NOW!", 24, 0, 0);
  bare.ClearScheduledNotifications("Your daily bonus is ready");
  Frame();
  EXPECT_TRUE(notifications.Pending().empty());
  EXPECT_TRUE(analytics.events.empty());
}

}  // namespace
