#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log;
class MainThreadQueue;

/// The analytics service: an app instance of the service family, a collection switch and named
/// events.
class Analytics {
 public:
  /// The name of the standard event for the app being opened.
  static constexpr const char* kAppOpen = "app_open";

  virtual ~Analytics() = default;
  /// Obtains the service family's default app instance; the calls below report through it.
  virtual void UseDefaultApp() = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name) = 0;
};

/// Analytics that only write to the log (the desktop, headless runs and tests) and remember the
/// events in order.
class LoggingAnalytics final : public Analytics {
 public:
  explicit LoggingAnalytics(Log* log = nullptr) : log_(log) {}
  void UseDefaultApp() override;
  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name) override;

  bool hasApp = false;
  bool collecting = false;
  std::vector<std::string> events;

 private:
  Log* log_;
};

/// A message from push messaging; its sender is all the game reads.
struct PushMessage {
  std::string from;
  std::string body;
};

/// Push messaging: events for a new registration token and for a received message. The handlers
/// may be called on any thread; they must only do thread-safe work (the game's only log).
class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;
  using MessageHandler = std::function<void(const std::string& sender, const PushMessage& message)>;

  virtual ~PushMessaging() = default;
  /// Returns the subscription's identity, for Unsubscribe; the handlers are called until then.
  virtual int Subscribe(TokenHandler onToken, MessageHandler onMessage) = 0;
  /// Removes one subscription; an unknown identity is ignored.
  virtual void Unsubscribe(int subscription) = 0;
};

/// Push messaging with no server behind it: nothing arrives unless a test (or a developer) hands a
/// token or a message in, which then reaches every subscriber in subscription order.
class LocalPushMessaging final : public PushMessaging {
 public:
  int Subscribe(TokenHandler onToken, MessageHandler onMessage) override;
  void Unsubscribe(int subscription) override;
  void DeliverToken(const std::string& token);
  void DeliverMessage(const PushMessage& message);
  std::size_t Subscribers() const { return subscriptions_.size(); }

 private:
  struct Subscription {
    int id;
    TokenHandler onToken;
    MessageHandler onMessage;
  };
  std::vector<Subscription> subscriptions_;
  int nextId_ = 1;
};

/// The social SDK: initialisation with a completion callback and a callback told whether the game
/// is shown or hidden, and app activations.
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  /// Starts initialisation; `onDone` is called once, later, on the main thread, whether it worked
  /// or not (ask IsInitialized).
  virtual void Init(std::function<void()> onDone, std::function<void(bool shown)> onShowHide) = 0;
  virtual void ActivateApp() = 0;
};

/// A social SDK that only logs. Its set-up finishes a frame after Init (through the main-thread
/// queue) and fails when told to.
class SimulatedSocialSdk final : public SocialSdk {
 public:
  /// Neither is owned; the queue must outlive any pending set-up.
  SimulatedSocialSdk(MainThreadQueue& mainThread, Log* log, bool failSetup = false)
      : mainThread_(mainThread), log_(log), failSetup_(failSetup) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onDone, std::function<void(bool shown)> onShowHide) override;
  void ActivateApp() override;

  int activations = 0;

 private:
  MainThreadQueue& mainThread_;
  Log* log_;
  bool failSetup_;
  bool initialized_ = false;
  std::function<void(bool)> onShowHide_;
};

}  // namespace platform
