#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameScene.h"
#include "core/GameState.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/services/Notifications.h"
#include "support/ServiceFailureFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDaily = "Your daily bonus is ready";
constexpr const char* kIdle = "Maxmimum idle time reached";

/// The desktop's hand-over of a due reminder, which the test may make fail.
struct ScriptedNotifier final : platform::DesktopNotifier {
  bool fails = false;
  std::vector<std::string> shown;  ///< titles, in order
  bool Show(const std::string& title, const std::string& /*text*/) override {
    if (fails) return false;
    shown.push_back(title);
    return true;
  }
};

class NotificationFailureTest;

/// One way the reminders let the player down, and what the player gets: the daily bonus is paid
/// once all the same, and a reminder is shown once, on the desktop or at the terminal.
struct NotificationCase {
  const char* name;
  bool notifierFails;
  bool fileUnwritable;
  /// What happens between the claim and the reminder falling due; may be empty.
  std::function<void(NotificationFailureTest&)> meanwhile;
  // The outcome.
  int shownOnDesktop;   ///< times the daily reminder reached the desktop
  int toldAtTerminal;   ///< times it was written to the terminal instead
  int toldCannotWrite;  ///< times the player heard the reminders cannot be written
};

void PrintTo(const NotificationCase& row, std::ostream* out) { *out << row.name; }

/// The whole game at its first start (the daily bonus offered), keeping its reminders in a file
/// (or where none can be written) and showing them through the scripted notifier.
class NotificationFailureTest : public ServiceFailureFixture, public ::testing::WithParamInterface<NotificationCase> {
 protected:
  fs::path folder = fs::temp_directory_path() / ("pelloquay-reminders-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  ScriptedNotifier notifier;
  std::unique_ptr<platform::DesktopNotifications> reminders;

  void SetUp() override {
    fs::create_directories(folder);
    notifier.fails = GetParam().notifierFails;
    fs::path file = folder / "save-notifications.json";
    if (GetParam().fileUnwritable) {
      // A plain file where the folder should be: nothing can be created under it, even as root.
      std::ofstream(folder / "not-a-folder") << "x";
      file = folder / "not-a-folder" / "save-notifications.json";
    }
    reminders = std::make_unique<platform::DesktopNotifications>(file, &log, &notifier, SimulatedPlatform::kStartTime);
    platform.notifications = reminders.get();
    offerDailyBonus = true;
    ServiceFailureFixture::SetUp();
  }
  void TearDown() override {
    ServiceFailureFixture::TearDown();
    platform.notifications = &simulated.notifications;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  int PlayerLines(const std::string& text) const {
    int count = 0;
    for (const platform::Log::Entry& entry : log.Captured()) {
      count += entry.level == platform::Log::Level::Player && entry.text.find(text) != std::string::npos;
    }
    return count;
  }

 public:
  void PauseForAnHour() {
    scene->Pause(true);
    clock.Advance(3600.0);
    scene->Pause(false);
    Play(1.0);
  }
  /// Each pause schedules the idle reminder again, and each return clears it.
  void PauseThreeTimes() {
    for (int i = 0; i < 3; ++i) PauseForAnHour();
  }
  /// The game closes and starts again on the same reminders.
  void Restart() {
    scene->Quit();
    scene.reset();
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    Play(1.0);
  }
  /// Away a whole day: the daily reminder falls due while the game is in the background.
  void PauseForADay() {
    scene->Pause(true);
    clock.Advance(24 * 3600.0 + 60.0);
    scene->Pause(false);
  }
};

TEST_P(NotificationFailureTest, TheDailyBonusIsPaidOnceAndItsReminderReachesThePlayerOnce) {
  const NotificationCase& row = GetParam();
  ASSERT_TRUE(Shown("daily_bonus"));
  ASSERT_TRUE(Press(Under("daily_bonus", "daily_bonus_claim_button")));
  EXPECT_FALSE(Press(Under("daily_bonus", "daily_bonus_claim_button"))) << "the modal is gone";
  EXPECT_EQ(State().gems, 10);
  EXPECT_TRUE(StillSteps());
  if (row.meanwhile) row.meanwhile(*this);

  clock.Advance(24 * 3600.0 + 60.0);
  Play(1.0);
  EXPECT_EQ(static_cast<int>(std::count(notifier.shown.begin(), notifier.shown.end(), kDaily)), row.shownOnDesktop);
  EXPECT_EQ(PlayerLines(std::string("Notification: ") + kDaily), row.toldAtTerminal);
  EXPECT_EQ(PlayerLines("cannot be written"), row.toldCannotWrite);
  EXPECT_EQ(std::count(notifier.shown.begin(), notifier.shown.end(), kIdle), 0)
      << "the idle reminder is cleared on every return";
  EXPECT_EQ(State().gems, 10) << "a reminder pays nothing";
  EXPECT_TRUE(StillSteps());
}

INSTANTIATE_TEST_SUITE_P(
    Reminders, NotificationFailureTest,
    ::testing::Values(NotificationCase{"Works", false, false, nullptr, 1, 0, 0},
                      // Failures: the desktop takes no notification, the file takes no write.
                      NotificationCase{"DesktopRefuses", true, false, nullptr, 0, 1, 0},
                      NotificationCase{"FileCannotBeWritten", false, true, nullptr, 1, 0, 1},
                      // Asked twice and more: the same titles are scheduled and cleared again.
                      NotificationCase{"ScheduledAndClearedAgainAndAgain", false, false,
                                       &NotificationFailureTest::PauseThreeTimes, 1, 0, 0},
                      NotificationCase{"CannotBeWrittenAcrossPauses", false, true,
                                       &NotificationFailureTest::PauseThreeTimes, 1, 0, 1},
                      // Late: falling due after a restart, or while the game is in the background.
                      NotificationCase{"DueAfterARestart", false, false, &NotificationFailureTest::Restart, 1, 0, 0},
                      NotificationCase{"DueWhileInTheBackground", false, false, &NotificationFailureTest::PauseForADay,
                                       1, 0, 0}),
    [](const ::testing::TestParamInfo<NotificationCase>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// The desktop's program that never returns (a notification daemon that hangs): the reminder is
// handed over and the game goes on; it never waits for the program.
TEST(HangingNotifierTest, AReminderHandedToAProgramThatNeverEndsDoesNotHoldTheGame) {
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-hang-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path release = folder / "release";
  const fs::path program = folder / "hanging-notify";
  // It waits until the test lets it go, then notes that it ended.
  std::ofstream(program) << "#!/bin/sh\nwhile [ ! -e " << release.string() << " ]; do sleep 0.05; done\ntouch "
                         << (folder / "ended").string() << "\n";
  fs::permissions(program, fs::perms::owner_all);

  platform::Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  {
    platform::CommandNotifier notifier(program);
    platform::DesktopNotifications reminders({}, &log, &notifier, 0.0);
    reminders.RegisterChannel({"pelloquay_channel_id", "Default Channel", "Generic notifications"});
    const platform::SimulatedClock clock{0.0};
    reminders.Schedule(platform::NotificationAfter(clock, 60, "pelloquay_channel_id", kDaily, "Claim it NOW!"));
    reminders.Deliver(60.0);
    EXPECT_FALSE(fs::exists(folder / "ended")) << "handed over while the program still runs";
    EXPECT_TRUE(log.Contains(std::string("notification shown: \"") + kDaily + "\""));
    EXPECT_TRUE(reminders.Pending().empty());
    std::ofstream(release) << "";
  }
  // Let the program end before its folder goes, or it would wait for ever.
  for (int i = 0; i < 1000 && !fs::exists(folder / "ended"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(fs::exists(folder / "ended"));
  fs::remove_all(folder);
}

}  // namespace
