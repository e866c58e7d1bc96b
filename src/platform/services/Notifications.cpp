#include "platform/services/Notifications.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

extern char** environ;

namespace platform {

namespace {

std::string LocalText(const LocalDateTime& local, int offsetSeconds) {
  const int minutes = std::abs(offsetSeconds) / 60;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}{:02}:{:02}", local.year, local.month, local.day,
                     local.hour, local.minute, local.second, offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

std::string Describe(const ScheduledNotification& entry) {
  return fmt::format("\"{}\" at {} (UTC {})", Excerpt(entry.title, 80),
                     LocalText(entry.fireLocal, entry.utcOffsetSeconds), entry.fireUtc);
}

nlohmann::json ToJson(const ScheduledNotification& entry) {
  return {{"channel", entry.channel},
          {"title", entry.title},
          {"text", entry.text},
          {"fire_utc", entry.fireUtc},
          {"fire_local", LocalText(entry.fireLocal, entry.utcOffsetSeconds)},
          {"utc_offset_seconds", entry.utcOffsetSeconds}};
}

// Offsets beyond a day are not time zones; such a field is damage.
constexpr int kMaxOffsetSeconds = 86400;

bool FromJson(const nlohmann::json& item, ScheduledNotification& entry) {
  if (!item.is_object()) return false;
  const auto text = [&](const char* key, std::string& out) {
    const auto found = item.find(key);
    if (found == item.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return true;
  };
  if (!text("channel", entry.channel) || !text("title", entry.title) || !text("text", entry.text)) return false;
  const auto fire = item.find("fire_utc");
  const auto offset = item.find("utc_offset_seconds");
  if (fire == item.end() || !fire->is_number_integer() || offset == item.end() || !offset->is_number_integer()) {
    return false;
  }
  const std::int64_t offsetValue = offset->get<std::int64_t>();
  if (offsetValue < -kMaxOffsetSeconds || offsetValue > kMaxOffsetSeconds) return false;
  entry.fireUtc = fire->get<std::int64_t>();
  entry.utcOffsetSeconds = static_cast<int>(offsetValue);
  entry.fireLocal = CivilFromUtc(static_cast<double>(entry.fireUtc), entry.utcOffsetSeconds);
  return true;
}

}  // namespace

int UtcOffsetSeconds(const Clock& clock) {
  const double utc = std::floor(clock.UtcSeconds());
  const std::int64_t local = UtcFromCivil(clock.LocalNow());
  const double difference = static_cast<double>(local) - utc;
  if (!std::isfinite(difference) || std::abs(difference) > kMaxOffsetSeconds) return 0;
  return static_cast<int>(std::nearbyint(difference / 60.0)) * 60;
}

ScheduledNotification NotificationAfter(const Clock& clock, std::int64_t delaySeconds, std::string channel,
                                        std::string title, std::string text) {
  ScheduledNotification entry;
  entry.channel = std::move(channel);
  entry.title = std::move(title);
  entry.text = std::move(text);
  const double now = std::floor(clock.UtcSeconds());
  entry.fireUtc = (std::isfinite(now) ? static_cast<std::int64_t>(now) : 0) + std::max<std::int64_t>(delaySeconds, 0);
  entry.utcOffsetSeconds = UtcOffsetSeconds(clock);
  entry.fireLocal = CivilFromUtc(static_cast<double>(entry.fireUtc), entry.utcOffsetSeconds);
  return entry;
}

DesktopNotifications::DesktopNotifications(std::filesystem::path file, Log* log, DesktopNotifier* notifier,
                                           double nowUtc)
    : file_(std::move(file)), log_(log), notifier_(notifier) {
  if (!file_.empty()) Load(nowUtc);
}

void DesktopNotifications::Say(const std::string& line) const {
  if (log_ != nullptr) log_->Line(line);
}

void DesktopNotifications::Complain(const std::string& line) const {
  if (log_ != nullptr) log_->TellWarning(line);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  const auto same = [&](const NotificationChannel& known) { return known.id == channel.id; };
  const auto found = std::find_if(channels_.begin(), channels_.end(), same);
  if (found != channels_.end()) {
    *found = channel;
  } else {
    channels_.push_back(channel);
  }
  Say("notification channel: " + channel.id + " (" + channel.name + ": " + channel.description + ")");
}

void DesktopNotifications::Schedule(const ScheduledNotification& notification) {
  const auto known = [&](const NotificationChannel& channel) { return channel.id == notification.channel; };
  if (std::none_of(channels_.begin(), channels_.end(), known)) {
    // As a phone does: a notification on a channel nobody registered is not shown.
    if (log_ != nullptr) log_->Warning("notification on the unregistered channel " + notification.channel + " dropped");
    return;
  }
  std::erase_if(pending_, [&](const ScheduledNotification& entry) { return entry.title == notification.title; });
  pending_.push_back(notification);
  Say("notification scheduled: " + Describe(notification));
  Save();
}

void DesktopNotifications::Clear(const std::string& title) {
  const std::size_t dropped =
      std::erase_if(pending_, [&](const ScheduledNotification& entry) { return entry.title == title; });
  if (dropped == 0) return;
  Say("notification cleared: \"" + Excerpt(title, 80) + "\"");
  Save();
}

void DesktopNotifications::Deliver(double nowUtc) {
  if (!std::isfinite(nowUtc)) return;
  std::vector<ScheduledNotification> due;
  std::erase_if(pending_, [&](const ScheduledNotification& entry) {
    if (static_cast<double>(entry.fireUtc) > nowUtc) return false;
    due.push_back(entry);
    return true;
  });
  if (due.empty()) return;
  for (const ScheduledNotification& entry : due) {
    if (notifier_ != nullptr && notifier_->Show(entry.title, entry.text)) {
      Say("notification shown: \"" + Excerpt(entry.title, 80) + "\"");
    } else if (log_ != nullptr) {
      // No desktop notifications here: the reminder still reaches the player at the terminal.
      log_->Tell("Notification: " + Excerpt(entry.title, 200) + " - " + Excerpt(entry.text, 400));
    }
  }
  Save();
}

void DesktopNotifications::Load(double nowUtc) {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  // A folder (or anything but a plain file) in the file's place reads as empty on some systems and
  // would pass for a damaged file; it is not ours to move.
  const std::optional<std::string> contents = ReadFileWhole(file_);
  if (!contents) {
    // Unreadable (permissions, a folder in its place): left as it is, and nothing is lost by
    // trying again next start. Until then, new reminders are held in memory.
    Complain("The notification file " + file_.string() + " cannot be read; reminders are kept until the game closes");
    file_.clear();
    return;
  }
  nlohmann::json root = nlohmann::json::parse(*contents, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("notifications") ||
      !root["notifications"].is_array()) {
    // A name not yet taken, so that an earlier damaged copy is not replaced.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    for (int n = 1; std::filesystem::exists(aside, error) && n < 1000; ++n) {
      aside = file_;
      aside += ".damaged." + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, error);
    Complain("The notification file " + file_.string() + " is damaged; " +
             (error ? "it is left as it is" : "it was moved to " + aside.string()) + " and no reminder is pending");
    if (error) file_.clear();  // never overwrite what could not be kept aside
    return;
  }

  std::size_t missed = 0;
  for (const nlohmann::json& item : root["notifications"]) {
    ScheduledNotification entry;
    if (!FromJson(item, entry)) {
      if (log_ != nullptr) log_->Warning("notification file: an entry that is not a notification was skipped");
      continue;
    }
    if (static_cast<double>(entry.fireUtc) <= nowUtc) {
      // Its time came while the game was closed, and nothing here shows notifications then.
      Say("notification missed while the game was closed: " + Describe(entry));
      ++missed;
      continue;
    }
    std::erase_if(pending_, [&](const ScheduledNotification& other) { return other.title == entry.title; });
    pending_.push_back(entry);
  }
  Say(fmt::format("notifications pending: {}", pending_.size()));
  for (const ScheduledNotification& entry : pending_) Say("  " + Describe(entry));
  if (missed > 0) Save();
}

void DesktopNotifications::Save() {
  if (file_.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const ScheduledNotification& entry : pending_) list.push_back(ToJson(entry));
  const nlohmann::json root = {{"notifications", list}};

  // Whole or not at all: a crash mid-write leaves the old file as it was.
  std::string why;
  if (WriteFileWhole(file_, root.dump(2) + "\n", why)) {
    toldUnwritable_ = false;
    return;
  }
  if (log_ != nullptr) log_->Warning(why);
  // Every pause and return writes the file: the player hears once, again only after a write
  // went through, and the log keeps every failure.
  if (toldUnwritable_) return;
  toldUnwritable_ = true;
  Complain("The notification file " + file_.string() +
           " cannot be written; reminders are kept until the game closes and written at the next change");
}

std::filesystem::path FindOnPath(const std::string& program, const std::string& pathList) {
  if (program.empty() || program.find('/') != std::string::npos) return {};
  std::stringstream folders(pathList);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty() || folder.front() != '/') continue;  // a relative PATH entry depends on where we were started
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::unique_ptr<CommandNotifier> CommandNotifier::Find(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::filesystem::path found = FindOnPath(program, path != nullptr ? path : "");
  if (found.empty()) return nullptr;
  return std::make_unique<CommandNotifier>(std::move(found));
}

CommandNotifier::~CommandNotifier() { Reap(); }

void CommandNotifier::Reap() {
  std::erase_if(children_, [](int child) {
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    return result != 0;  // finished, or not ours any more
  });
}

bool CommandNotifier::Show(const std::string& title, const std::string& text) {
  Reap();
  std::string programText = program_.string();
  std::string appName = "--app-name=Pelloquay";
  std::string titleArg = title;
  std::string textArg = text;
  // "--" ends the options, so a title that starts with a dash is shown, not parsed.
  std::string endOfOptions = "--";
  char* arguments[] = {programText.data(), appName.data(), endOfOptions.data(),
                       titleArg.data(),    textArg.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, programText.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
  children_.push_back(child);
  return true;
}

}  // namespace platform
