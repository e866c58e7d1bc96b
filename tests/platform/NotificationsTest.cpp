/*
 * Checks how reminders are kept in a JSON file and brought back by a later instance, how a
 * notifier program is launched, and how a program is found in a PATH-style list. The file tests
 * share a fixture whose clock stands still; the pretended moment is the time passed to the
 * constructor or to Deliver, so a restart an hour later is a second object built with kNow + 3600.
 * Results are read from Pending(), from the JSON on disk and from the captured log. A channel has
 * to be registered before Schedule, or the reminder is dropped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/services/Notifications.h"

namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1'800'014'400.0;  // 2027-01-15 12:00 UTC
constexpr int kTwoHoursEast = 7200;

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed comparison or as a JSON parse exception in the caller.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the next line can already read the bytes.
void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// A fresh folder per test with the notification file's place in it, and a log to read.
class NotificationFileTest : public ::testing::Test {
 protected:
  fs::path folder;
  fs::path file;
  platform::Log log;
  // Supplies the time After counts from. It does not advance, so reminders made at different
  // points of a test are still measured from kNow.
  platform::SimulatedClock clock{kNow, kTwoHoursEast};

  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    // The process id and the test name together keep tests that run in parallel processes out of
    // one another's folder.
    folder = fs::temp_directory_path() / ("pelloquay-notifications-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed skips TearDown, and process ids are reused, so an old folder of this
    // name may still hold a file.
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "save-notifications.json";
  }
  void TearDown() override { fs::remove_all(folder); }

  // The id must match the one After uses, since Schedule drops a reminder whose channel is
  // unknown.
  static void Register(platform::DesktopNotifications& notifications) {
    notifications.RegisterChannel({"pelloquay_channel_id", "Default Channel", "Generic notifications"});
  }
  platform::ScheduledNotification After(std::int64_t seconds, const std::string& title) const {
    return platform::NotificationAfter(clock, seconds, "pelloquay_channel_id", title, "Claim it NOW!");
  }
};

TEST_F(NotificationFileTest, PendingEntriesSurviveARestartWithTheirLocalTimeAndOffset) {
  {
    // The inner scope ends this instance before the file is read, as closing the game would.
    platform::DesktopNotifications first(file, &log, nullptr, kNow);
    Register(first);
    first.Schedule(After(4 * 3600, "Maxmimum idle time reached"));
    first.Schedule(After(24 * 3600, "Your daily bonus is ready"));
  }
  const nlohmann::json saved = nlohmann::json::parse(ReadAll(file));
  ASSERT_EQ(saved["notifications"].size(), 2u);
  // Noon UTC plus 4 hours is 16:00 UTC, which the two-hour offset turns into 18:00 local time. The
  // UTC value is 1'800'014'400 + 14'400.
  EXPECT_EQ(saved["notifications"][0]["fire_local"], "2027-01-15 18:00:00 +02:00");
  EXPECT_EQ(saved["notifications"][0]["fire_utc"], 1'800'028'800);

  // Started a minute later, still before both fire times, so nothing may be dropped as missed. The
  // channel is not registered again, yet the loaded entries must be there.
  platform::DesktopNotifications second(file, &log, nullptr, kNow + 60);
  const std::vector<platform::ScheduledNotification> pending = second.Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].title, "Maxmimum idle time reached");
  EXPECT_EQ(pending[0].fireLocal, (platform::LocalDateTime{2027, 1, 15, 18, 0, 0}));
  EXPECT_EQ(pending[1].utcOffsetSeconds, kTwoHoursEast);
  EXPECT_TRUE(log.Contains("notifications pending: 2"));
}

TEST_F(NotificationFileTest, WhatFellDueWhileTheGameWasClosedIsDroppedNotShown) {
  {
    platform::DesktopNotifications first(file, &log, nullptr, kNow);
    Register(first);
    // Due at kNow + 60, which has passed when the next instance starts at kNow + 3600; the daily
    // bonus at kNow + 86'400 has not.
    first.Schedule(After(60, "Maxmimum idle time reached"));
    first.Schedule(After(24 * 3600, "Your daily bonus is ready"));
  }
  platform::DesktopNotifications later(file, &log, nullptr, kNow + 3600);
  ASSERT_EQ(later.Pending().size(), 1u);
  EXPECT_EQ(later.Pending()[0].title, "Your daily bonus is ready");
  EXPECT_TRUE(log.Contains("notification missed while the game was closed: \"Maxmimum idle time reached\""));
  // Delivering at the start time would show the missed reminder if it were still queued. The count
  // below checks that it has left the file as well.
  later.Deliver(kNow + 3600);
  EXPECT_FALSE(log.Contains("Notification: Maxmimum"));
  EXPECT_EQ(nlohmann::json::parse(ReadAll(file))["notifications"].size(), 1u);
}

TEST_F(NotificationFileTest, DamagedFilesAreMovedAsideWithTheirBytesAndTheGameGoesOn) {
  // One input is not JSON, one has an array at the root, one lacks the list, one has a number in
  // its place, and one is two raw bytes. The last needs an explicit length, because a plain C
  // string would end at its leading zero byte.
  const std::vector<std::string> damagedFiles = {"{ not json", "[1, 2]", "{}", R"({"notifications": 5})",
                                                 std::string("\0\xff", 2)};
  for (std::size_t i = 0; i < damagedFiles.size(); ++i) {
    const std::string& damaged = damagedFiles[i];
    SCOPED_TRACE(platform::Excerpt(damaged, 40));
    log.StartCapture();
    WriteAll(file, damaged);

    // The constructor itself reads the file, finds it damaged and moves it, so the checks need no
    // further call.
    platform::DesktopNotifications notifications(file, &log, nullptr, kNow);
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_TRUE(log.Contains("is damaged; it was moved to"));
    // Each damaged copy under a name of its own: the earlier ones are still there.
    const fs::path aside = fs::path(file) += (i == 0 ? ".damaged" : ".damaged." + std::to_string(i));
    // Round 0 expects the suffix .damaged, round 1 .damaged.1 and round 4 .damaged.4. Comparing
    // whole contents shows that the bytes were moved, not rewritten.
    EXPECT_EQ(ReadAll(aside), damaged);

    Register(notifications);
    // The original path must be free and writable again after the move. The next round overwrites
    // the file written here.
    notifications.Schedule(After(3600, "Your daily bonus is ready"));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file))["notifications"].size(), 1u);
  }
}

TEST_F(NotificationFileTest, AnEntryOfTheWrongShapeIsSkippedAndTheRestKept) {
  // The root and the list are well formed, so this file must not count as damaged. The first entry
  // is good; the others have a numeric title, a textual fire time, an offset far beyond a day, and
  // a string where an object belongs.
  WriteAll(file, R"({"notifications": [
    {"channel": "pelloquay_channel_id", "title": "Your daily bonus is ready", "text": "Claim it NOW!",
     "fire_utc": 1800021600, "utc_offset_seconds": 7200},
    {"channel": "pelloquay_channel_id", "title": 7, "text": "x", "fire_utc": 1800100000, "utc_offset_seconds": 0},
    {"channel": "pelloquay_channel_id", "title": "t", "text": "x", "fire_utc": "soon", "utc_offset_seconds": 0},
    {"channel": "pelloquay_channel_id", "title": "t", "text": "x", "fire_utc": 1800100000, "utc_offset_seconds": 99999999},
    "a string"]})");
  platform::DesktopNotifications notifications(file, &log, nullptr, kNow);
  ASSERT_EQ(notifications.Pending().size(), 1u);
  EXPECT_EQ(notifications.Pending()[0].fireLocal.hour, 16);  // 14:00 UTC at +02:00
  EXPECT_TRUE(log.Contains("Warning: notification file: an entry that is not a notification was skipped"));
}

TEST_F(NotificationFileTest, AFileThatCannotBeWrittenKeepsTheRemindersInMemory) {
  // A plain file where the folder should be: nothing can be created under it, even as root.
  WriteAll(folder / "not-a-folder", "x");
  // The parent of this path is a plain file, so opening it for writing fails whatever the user's
  // rights are.
  const fs::path blocked = folder / "not-a-folder" / "save-notifications.json";
  platform::DesktopNotifications notifications(blocked, &log, nullptr, kNow);
  Register(notifications);
  notifications.Schedule(After(60, "Your daily bonus is ready"));

  EXPECT_TRUE(log.Contains("cannot be written; reminders are kept until the game closes"));
  ASSERT_EQ(notifications.Pending().size(), 1u);
  // The reminder must still come due from memory although it was never saved. With a null third
  // constructor argument, delivery can be observed in the log.
  notifications.Deliver(kNow + 60);
  EXPECT_TRUE(log.Contains("Notification: Your daily bonus is ready - Claim it NOW!"));
}

TEST_F(NotificationFileTest, AFileThatCannotBeReadIsLeftAloneAndNeverWritten) {
  fs::create_directories(file);  // a folder in the file's place
  // If the path were moved aside or replaced, this child would no longer be found under it.
  fs::create_directories(file / "kept");
  platform::DesktopNotifications notifications(file, &log, nullptr, kNow);
  Register(notifications);
  notifications.Schedule(After(60, "Your daily bonus is ready"));

  EXPECT_TRUE(log.Contains("cannot be read; reminders are kept until the game closes"));
  EXPECT_TRUE(fs::is_directory(file / "kept"));
  EXPECT_EQ(notifications.Pending().size(), 1u);
}

TEST_F(NotificationFileTest, ANotificationOnAnUnregisteredChannelIsDropped) {
  platform::DesktopNotifications notifications({}, &log, nullptr, kNow);
  // Register is left out on purpose; the empty path keeps this test off the disk.
  notifications.Schedule(After(60, "Your daily bonus is ready"));
  EXPECT_TRUE(notifications.Pending().empty());
  EXPECT_TRUE(log.Contains("unregistered channel pelloquay_channel_id"));
}

TEST(NotificationTime, TheOffsetIsWholeMinutesAndTheFireTimeWholeSeconds) {
  // The fraction is above one half, so rounding to the nearest second would give a different
  // result from cutting it off. 12:00:00.75 UTC plus 60 s becomes 12:01:00, and 5:30 to the west
  // that is 06:31:00.
  const platform::SimulatedClock west(kNow + 0.75, -(5 * 3600 + 30 * 60));
  EXPECT_EQ(platform::UtcOffsetSeconds(west), -(5 * 3600 + 30 * 60));
  const platform::ScheduledNotification entry = platform::NotificationAfter(west, 60, "c", "t", "x");
  EXPECT_EQ(entry.fireUtc, static_cast<std::int64_t>(kNow) + 60);
  EXPECT_EQ(entry.fireLocal, (platform::LocalDateTime{2027, 1, 15, 6, 31, 0}));
}

TEST(FindOnPath, TakesOnlyAnExecutableFileInAnAbsoluteFolder) {
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-path-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "plain");
  fs::create_directories(folder / "tool");
  WriteAll(folder / "plain" / "notify", "not executable");
  WriteAll(folder / "tool" / "notify", "#!/bin/sh\n");
  fs::permissions(folder / "tool" / "notify", fs::perms::owner_all);
  fs::create_directories(folder / "dir" / "notify");

  // The usable program comes last. Before it stand a relative entry, a folder that is itself
  // called notify, a file without execute permission and an empty entry, and the search has to
  // step over them.
  const std::string list =
      "relative:" + (folder / "dir").string() + ":" + (folder / "plain").string() + "::" + (folder / "tool").string();
  EXPECT_EQ(platform::FindOnPath("notify", list), folder / "tool" / "notify");
  EXPECT_TRUE(platform::FindOnPath("notify", (folder / "plain").string()).empty());
  // This path does exist below the folder, so the empty result shows that a name containing a
  // slash is refused rather than joined on.
  EXPECT_TRUE(platform::FindOnPath("tool/notify", folder.string()).empty());
  EXPECT_TRUE(platform::FindOnPath("", list).empty());
  fs::remove_all(folder);
}

TEST(CommandNotifier, PassesTitleAndTextAsSeparateArgumentsWithoutAShell) {
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-notifier-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path out = folder / "arguments";
  const fs::path program = folder / "fake-notify";
  // The script writes one argument per line into a .part file and renames it when done. The wait
  // below looks for the final name, so it cannot catch a half-written file.
  WriteAll(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out.string() + ".part\nmv " +
                        out.string() + ".part " + out.string() + "\n");
  fs::permissions(program, fs::perms::owner_all);

  {
    platform::CommandNotifier notifier(program);
    // The title looks like an option and the text is full of shell syntax. The -- argument
    // expected below stops the title from being read as an option, and unchanged text shows that
    // no shell expanded it.
    ASSERT_TRUE(notifier.Show("-t; touch pwned", "$(touch pwned) `x` 'q'"));
    // The child runs on its own; give it ample time to write what it was given.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadAll(out), "--app-name=Pelloquay\n--\n-t; touch pwned\n$(touch pwned) `x` 'q'\n");
  // The folder and the current directory are both checked, since a command run by mistake would
  // create its file relative to wherever it was started.
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  fs::remove_all(folder);
}

TEST(CommandNotifier, AProgramThatCannotBeRunIsReportedNotThrown) {
  platform::CommandNotifier notifier("/nonexistent/pelloquay-notify");
  // A failed start has to come back as the return value; an exception would fail this test.
  EXPECT_FALSE(notifier.Show("t", "x"));
}

}  // namespace
