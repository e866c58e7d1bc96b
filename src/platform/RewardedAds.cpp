/*
 * Carries ad reports from a backend to the game's handlers: Post queues a report, and Deliver, run
 * from the queue, decides whether it still applies. Load results are matched against the current
 * ad and its state, while shown, reward and close reports are matched against the list Show fills,
 * so a new load leaves a watched ad's handlers in place. Queued work reaches the service through a
 * shared owner pointer that the destructor clears.
 */
#include "platform/RewardedAds.h"

#include <utility>

#include "platform/MainThreadQueue.h"

namespace platform {

struct RewardedAds::Shared {
  /// Cleared when the service goes; only the main thread reads or writes it.
  RewardedAds* owner = nullptr;
};

RewardedAds::RewardedAds(MainThreadQueue& mainThread) : mainThread_(mainThread), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
}

RewardedAds::~RewardedAds() { shared_->owner = nullptr; }

void RewardedAds::Initialise(const AdConfiguration& configuration, std::function<void()> ready) {
  configuration_ = configuration;
  ready_ = std::move(ready);
  BeginInitialise();
}

void RewardedAds::Load(const std::string& adUnit, const AdRequest& request, RewardedAdEvents events) {
  lastRequest_ = request;
  // The fresh number outdates reports still queued for an earlier load: after loads 1 and 2, a
  // Loaded report for ad 1 fails the comparison in Deliver.
  currentAd_ = nextAd_++;
  state_ = State::Loading;
  events_ = std::move(events);
  BeginLoad(currentAd_, adUnit);
}

void RewardedAds::Show() {
  if (!IsLoaded()) return;
  state_ = State::Shown;
  // The handlers are copied because the next Load overwrites `events_` while this ad may still owe
  // its reward. A fifth entry pushes out the oldest, whose later reports then find nothing.
  watched_.push_back({.ad = currentAd_, .events = events_});
  if (watched_.size() > kWatchedKept) watched_.erase(watched_.begin());
  showing_ = true;
  BeginShow(currentAd_);
}

// Only asks the backend; `showing_` stays set until the Closed report is delivered.
void RewardedAds::CloseEarly() {
  const Watched* latest = Latest();
  if (latest != nullptr && !latest->closed) BeginClose(latest->ad);
}

void RewardedAds::Release() {
  ready_ = nullptr;
  // No load is ever numbered 0, and `nextAd_` keeps counting, so reports still queued cannot match
  // a later ad.
  currentAd_ = 0;
  state_ = State::None;
  events_ = {};
  watched_.clear();
  showing_ = false;
}

RewardedAds::Watched* RewardedAds::FindWatched(std::uint64_t ad) {
  for (Watched& watched : watched_) {
    if (watched.ad == ad) return &watched;
  }
  return nullptr;
}

void RewardedAds::Post(std::uint64_t ad, Report report, std::string detail) {
  std::weak_ptr<Shared> shared = shared_;
  mainThread_.Post([shared, ad, report, detail = std::move(detail)] {
    const std::shared_ptr<Shared> alive = shared.lock();
    if (alive != nullptr && alive->owner != nullptr) alive->owner->Deliver(ad, report, detail);
  });
}

void RewardedAds::Deliver(std::uint64_t ad, Report report, const std::string& detail) {
  // A handler may load the next ad (a close usually does), which replaces `events_`: each
  // handler is copied out before it runs.
  auto run = [](auto handler, auto&&... arguments) {
    if (handler) handler(arguments...);
  };
  switch (report) {
    case Report::Ready:
      run(ready_);
      return;
    case Report::Loaded:
      if (ad != currentAd_ || state_ != State::Loading) return;
      state_ = State::Loaded;
      run(events_.loaded);
      return;
    case Report::FailedToLoad:
      if (ad != currentAd_ || state_ != State::Loading) return;
      state_ = State::Failed;
      run(events_.failedToLoad, detail);
      return;
    case Report::Shown: {
      // Only the latest ad shown can come on screen; an older one has had its turn.
      Watched* latest = Latest();
      if (latest == nullptr || ad != latest->ad || latest->closed || latest->shown) return;
      latest->shown = true;
      run(latest->events.shown);
      return;
    }
    case Report::EarnedReward: {
      Watched* watched = FindWatched(ad);
      if (watched == nullptr || watched->rewarded) return;
      // Marked before the handler runs, since the handler may call Show or Release and so
      // invalidate `watched`.
      watched->rewarded = true;
      run(watched->events.earnedReward, detail);
      return;
    }
    case Report::Closed: {
      Watched* watched = FindWatched(ad);
      if (watched == nullptr || watched->closed) return;
      watched->closed = true;
      // A late close of ad 1 must not clear the flag while ad 2 is on screen.
      if (watched == Latest()) showing_ = false;
      run(watched->events.closed);
      return;
    }
  }
}

}  // namespace platform
