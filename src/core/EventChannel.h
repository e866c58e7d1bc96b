#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// The identity of one registration on an event channel, returned by `Subscribe` and handed back
/// to `Unsubscribe`. Ids are unique across every channel of the process, so a token given to the
/// wrong channel removes nothing. The default token (id 0) names no registration.
struct Subscription {
  std::uint64_t id = 0;

  bool Valid() const { return id != 0; }
  friend bool operator==(const Subscription&, const Subscription&) = default;

  /// A fresh id. Main thread only, like every subscription.
  static Subscription Next();
};

/// A list of handlers called in subscription order, synchronously, on the raising thread.
///
/// The list is copy-on-write: subscribe and unsubscribe build a new list from the current one, and
/// a raise holds the list it started with until its last handler returns. So a handler subscribed
/// during a raise is first called at the next raise, one unsubscribed during a raise is still
/// called by that raise, and a handler may destroy the object that subscribed it.
///
/// An exception thrown by a handler stops the raise (later handlers are not called) and reaches
/// the caller of `Raise`. Nothing is locked: use from the main thread only.
template <typename... Args>
class EventChannel {
 public:
  using Handler = std::function<void(Args...)>;

  /// Appends the handler; the same callable subscribed twice is called twice. An empty handler is
  /// ignored and yields the default (invalid) token, so a raise never meets one.
  Subscription Subscribe(Handler handler) {
    if (!handler) return {};
    const Subscription token = Subscription::Next();
    auto next = std::make_shared<std::vector<Registration>>(*handlers_);
    next->push_back({token, std::move(handler)});
    handlers_ = std::move(next);
    return token;
  }

  /// Removes the registration the token came from; a token that is not registered here (already
  /// removed, from another channel, or invalid) changes nothing.
  void Unsubscribe(Subscription token) {
    const auto& current = *handlers_;
    const auto found = std::find_if(current.begin(), current.end(),
                                    [&](const Registration& registration) { return registration.token == token; });
    if (found == current.end()) return;
    auto next = std::make_shared<std::vector<Registration>>(current.begin(), found);
    next->insert(next->end(), std::next(found), current.end());
    handlers_ = std::move(next);
  }

  /// Calls every handler subscribed when the raise begins, in subscription order.
  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Registration>> snapshot = handlers_;
    for (const Registration& registration : *snapshot) registration.handler(args...);
  }

  std::size_t HandlerCount() const { return handlers_->size(); }

 private:
  struct Registration {
    Subscription token;
    Handler handler;
  };

  std::shared_ptr<const std::vector<Registration>> handlers_ = std::make_shared<const std::vector<Registration>>();
};
