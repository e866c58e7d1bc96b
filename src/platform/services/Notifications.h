#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace platform {

class Log;

/// A channel that local notifications are sent on. Importance and every other option are the
/// service's defaults.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
};

/// One pending local notification. The fire time is counted in UTC; the local time it was meant
/// for is recorded beside it with the offset in force when it was scheduled, so a reader of the
/// file sees "18:00 at +02:00" without redoing time-zone arithmetic.
struct ScheduledNotification {
  std::string channel;
  std::string title;
  std::string text;
  std::int64_t fireUtc = 0;  ///< whole Unix seconds
  LocalDateTime fireLocal;
  int utcOffsetSeconds = 0;
};

/// The offset of the clock's local time from UTC, in whole minutes (reading the two times is not
/// atomic, so a second that ticks between them is rounded away).
int UtcOffsetSeconds(const Clock& clock);

/// A notification due `delaySeconds` (negative counts as 0) after the clock's current whole
/// second, with its local time at the clock's current offset.
ScheduledNotification NotificationAfter(const Clock& clock, std::int64_t delaySeconds, std::string channel,
                                        std::string title, std::string text);

/// Shows one notification on the desktop. Returns false when it could not be handed over.
class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  virtual bool Show(const std::string& title, const std::string& text) = 0;
};

/// Local notifications: channels, scheduling and clearing by title, and delivery of what falls
/// due. Main thread only.
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Schedules a notification; one already pending with the same title is replaced.
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  /// Drops every pending notification with this title.
  virtual void Clear(const std::string& title) = 0;
  /// Delivers and drops what is due at `nowUtc`. Called every frame; must not block.
  virtual void Deliver(double nowUtc) = 0;
  virtual std::vector<ScheduledNotification> Pending() const = 0;
};

/// The desktop's local notifications. Pending entries are kept in a small JSON file (beside the
/// save) so that a pending reminder survives a restart, and listed in the log; one that falls due
/// while the game runs is shown through the desktop notifier, or logged when there is none.
/// Nothing fires while the game is closed: entries whose time passed meanwhile are dropped at
/// start with a log line.
///
/// An empty path keeps the entries in memory only (headless runs and tests). A file that cannot be
/// parsed is moved aside (never overwritten) and the game goes on with no pending entries; a file
/// that cannot be written keeps the entries in memory and is tried again at the next change (the
/// player is told once, and again only after a write went through).
class DesktopNotifications final : public Notifications {
 public:
  /// Neither the log nor the notifier is owned; either may be null.
  DesktopNotifications(std::filesystem::path file, Log* log, DesktopNotifier* notifier, double nowUtc);

  void RegisterChannel(const NotificationChannel& channel) override;
  void Schedule(const ScheduledNotification& notification) override;
  void Clear(const std::string& title) override;
  void Deliver(double nowUtc) override;
  std::vector<ScheduledNotification> Pending() const override { return pending_; }

  const std::vector<NotificationChannel>& Channels() const { return channels_; }

 private:
  void Load(double nowUtc);
  void Save();
  void Say(const std::string& line) const;
  void Complain(const std::string& line) const;

  std::filesystem::path file_;
  Log* log_;
  DesktopNotifier* notifier_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;  // in scheduling order
  bool toldUnwritable_ = false;                 ///< the player heard the file cannot be written
};

/// Runs a fixed desktop program (notify-send) found on the PATH, with the title and the text as
/// separate arguments and no shell between; it is not waited for, and finished children are reaped
/// at the next call and at destruction.
class CommandNotifier final : public DesktopNotifier {
 public:
  /// Null when the program is not on the PATH.
  static std::unique_ptr<CommandNotifier> Find(const std::string& program = "notify-send");
  explicit CommandNotifier(std::filesystem::path program) : program_(std::move(program)) {}
  ~CommandNotifier() override;
  bool Show(const std::string& title, const std::string& text) override;
  const std::filesystem::path& program() const { return program_; }

 private:
  void Reap();
  std::filesystem::path program_;
  std::vector<int> children_;
};

/// Searches the directories of a PATH-like list for an executable regular file of that name.
std::filesystem::path FindOnPath(const std::string& program, const std::string& pathList);

}  // namespace platform
