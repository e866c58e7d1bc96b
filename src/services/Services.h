#pragma once

#include <string>

#include "core/Singleton.h"

namespace platform {
struct PushMessage;
}

/// Starts the outside services the game reports to (analytics, push messaging, the social SDK)
/// and is the game's one gateway to local notifications. Nothing here feeds back into the game
/// state. Every service comes from the platform bundle; one that is missing is left out.
class Services : public Singleton<Services> {
 public:
  /// The one channel every notification is sent on.
  static constexpr const char* kChannelId = "pelloquay_channel_id";
  /// The reminder that offline earnings are full, scheduled at every pause and quit.
  static constexpr const char* kIdleReminderTitle = "Maxmimum idle time reached";

  /// Registers the channel (dropping the offline reminder: the player is back), starts analytics
  /// (app-open event), the social SDK and the push handlers, in that order.
  void Start() override;
  /// Hands notifications that have fallen due to the desktop.
  void Update() override;
  /// Leaves push messaging, whose service outlives the scene.
  void OnDestroy() override;

  void CreateAndroidChannel();
  /// Schedules `title` with `body` for (hours × 60 + minutes) minutes from now, replacing one
  /// pending with the same title. `seconds` is accepted and ignored; a negative delay counts as 0.
  void ScheduleNotificationAndroid(const std::string& title, const std::string& body, int hours, int minutes,
                                   int seconds);
  /// The other mobile platform's scheduling; there is none on this one, so it does nothing.
  void ScheduleNotificationIOS(const std::string& title, const std::string& body, int hours, int minutes, int seconds);
  /// Drops the pending notifications with this title (the save manager's call on resume).
  void ClearScheduledNotifications(const std::string& title);
  void ClearScheduledNotifcationsAndroid(const std::string& title);
  /// The other mobile platform's clearing; does nothing here.
  void ClearScheduledNotifcationsIOS(const std::string& title);

  /// Push handlers: they only log, and may be called from any thread. The token is never logged.
  void OnTokenReceived(const std::string& sender, const std::string& token);
  void OnMessageReceived(const std::string& sender, const platform::PushMessage& message);

 private:
  void StartSocial();
  int pushSubscription_ = 0;  // 0 while not subscribed
};
