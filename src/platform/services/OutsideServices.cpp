/*
 * Handles analytics, push messaging and the social SDK inside the process. Events are recorded
 * only after UseDefaultApp and while collection is on. Push tokens and messages reach the handlers
 * directly, within the Deliver call, whereas social set-up ends through the main-thread queue, and
 * activations count only once it has succeeded.
 */
#include "platform/services/OutsideServices.h"

#include <vector>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace platform {

void LoggingAnalytics::UseDefaultApp() {
  hasApp = true;
  if (log_ != nullptr) log_->Line("analytics: default app");
}

void LoggingAnalytics::SetCollectionEnabled(bool enabled) {
  collecting = enabled;
  if (log_ != nullptr) log_->Line(enabled ? "analytics: collection on" : "analytics: collection off");
}

void LoggingAnalytics::LogEvent(const std::string& name) {
  // Without an app instance or with collection off, a real service drops the event.
  if (!hasApp || !collecting) return;
  events.push_back(name);
  if (log_ != nullptr) log_->Line("analytics event: " + name);
}

int LocalPushMessaging::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
  subscriptions_.push_back({nextId_, std::move(onToken), std::move(onMessage)});
  // Returns the number just stored in the entry, then moves on: the first subscriber gets 1, the
  // next 2, and Unsubscribe does not free a number for reuse.
  return nextId_++;
}

void LocalPushMessaging::Unsubscribe(int subscription) {
  std::erase_if(subscriptions_, [&](const Subscription& entry) { return entry.id == subscription; });
}

void LocalPushMessaging::DeliverToken(const std::string& token) {
  for (const Subscription& entry : subscriptions_) {
    if (entry.onToken) entry.onToken("push", token);
  }
}

void LocalPushMessaging::DeliverMessage(const PushMessage& message) {
  for (const Subscription& entry : subscriptions_) {
    if (entry.onMessage) entry.onMessage("push", message);
  }
}

void SimulatedSocialSdk::Init(std::function<void()> onDone, std::function<void(bool shown)> onShowHide) {
  onShowHide_ = std::move(onShowHide);
  if (log_ != nullptr) log_->Line("social: setting up");
  // Posted now, run at the start of the next frame: the caller never hears back inside Init.
  mainThread_.Post([this, done = std::move(onDone)] {
    // Set before `done` runs, so the callback can already ask IsInitialized for the outcome.
    initialized_ = !failSetup_;
    if (done) done();
  });
}

void SimulatedSocialSdk::ActivateApp() {
  if (!initialized_) return;
  ++activations;
  if (log_ != nullptr) log_->Line("social: app activated");
}

}  // namespace platform
