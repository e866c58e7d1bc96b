#include "services/Services.h"

#include <cstdint>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/services/Notifications.h"
#include "platform/services/OutsideServices.h"

void Services::Start() {
  platform::Platform& services = GetPlatform();
  CreateAndroidChannel();
  // The player is back: the offline reminder the last quit scheduled would otherwise fire hours
  // into this game, as a return from a pause clears it too.
  ClearScheduledNotifications(kIdleReminderTitle);

  if (platform::Analytics* analytics = services.analytics) {
    analytics->UseDefaultApp();
    analytics->SetCollectionEnabled(true);
    analytics->LogEvent(platform::Analytics::kAppOpen);
  }

  StartSocial();

  if (platform::PushMessaging* push = services.push) {
    pushSubscription_ =
        push->Subscribe([this](const std::string& sender, const std::string& token) { OnTokenReceived(sender, token); },
                        [this](const std::string& sender, const platform::PushMessage& message) {
                          OnMessageReceived(sender, message);
                        });
  }
}

void Services::StartSocial() {
  platform::SocialSdk* social = GetPlatform().social;
  if (social == nullptr) return;
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  platform::Log* log = GetPlatform().log;
  // The SDK, not this component, is what the completion needs: it may arrive after the scene.
  social->Init(
      [social, log] {
        if (social->IsInitialized()) {
          social->ActivateApp();
        } else if (log != nullptr) {
          log->Line("Failed to initialize the social SDK");
        }
      },
      [](bool /*shown*/) {});
}

void Services::OnDestroy() {
  if (pushSubscription_ != 0 && GetPlatform().push != nullptr) GetPlatform().push->Unsubscribe(pushSubscription_);
  pushSubscription_ = 0;
}

void Services::Update() {
  platform::Platform& services = GetPlatform();
  if (services.notifications != nullptr && services.clock != nullptr) {
    services.notifications->Deliver(services.clock->UtcSeconds());
  }
}

void Services::CreateAndroidChannel() {
  platform::Notifications* notifications = GetPlatform().notifications;
  if (notifications == nullptr) return;
  notifications->RegisterChannel({.id = kChannelId, .name = "Default Channel", .description = "Generic notifications"});
}

void Services::ScheduleNotificationAndroid(const std::string& title, const std::string& body, int hours, int minutes,
                                           int /*seconds*/) {
  platform::Platform& services = GetPlatform();
  if (services.notifications == nullptr || services.clock == nullptr) return;
  // In 64 bits: hours of any int size cannot wrap the delay.
  const std::int64_t delayMinutes = static_cast<std::int64_t>(hours) * 60 + minutes;
  if (delayMinutes < 0) Warn("a notification asked for the past is scheduled for now: " + title);
  services.notifications->Schedule(
      platform::NotificationAfter(*services.clock, delayMinutes * 60, kChannelId, title, body));
}

void Services::ScheduleNotificationIOS(const std::string& /*title*/, const std::string& /*body*/, int /*hours*/,
                                       int /*minutes*/, int /*seconds*/) {}

void Services::ClearScheduledNotifications(const std::string& title) { ClearScheduledNotifcationsAndroid(title); }

void Services::ClearScheduledNotifcationsAndroid(const std::string& title) {
  if (platform::Notifications* notifications = GetPlatform().notifications) notifications->Clear(title);
}

void Services::ClearScheduledNotifcationsIOS(const std::string& /*title*/) {}

void Services::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
  // The token identifies this device to the push service: it stays out of the log.
  if (platform::Log* log = GetPlatform().log) log->Line("Received a registration token");
}

void Services::OnMessageReceived(const std::string& /*sender*/, const platform::PushMessage& message) {
  if (platform::Log* log = GetPlatform().log) {
    log->Line("Received a new message from: " + platform::Excerpt(message.from, 200));
  }
}
