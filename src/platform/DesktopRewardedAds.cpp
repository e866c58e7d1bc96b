/*
 * Plays the part of an ad network with one worker thread that runs queued jobs strictly in order.
 * The `Begin...` methods make their random draws on the calling thread and queue a job; the job
 * waits, then answers through `Post`. `mutex_` guards the queue and the stop, pause and close
 * flags, and `wake_` is notified after each change to them, while the countdown is atomic so that
 * it can be read without the lock.
 */
#include "platform/DesktopRewardedAds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/Random.h"

namespace platform {

namespace {

// The errors an ad network names when it has nothing to show.
constexpr const char* kLoadErrors[] = {"NO_FILL", "NETWORK_ERROR", "TIMEOUT"};

using SteadyClock = std::chrono::steady_clock;

}  // namespace

DesktopRewardedAds::DesktopRewardedAds(MainThreadQueue& mainThread, Random& random, Timings timings)
    : RewardedAds(mainThread), random_(random), timings_(timings) {
  // Started in the body, once the mutex, queue and flags the worker reads have been constructed.
  worker_ = std::thread([this] { Work(); });
}

DesktopRewardedAds::~DesktopRewardedAds() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker uses the members, so it must end before they are destroyed. A job that is waiting
  // wakes on `stopping_`, so the join does not sit out the rest of an ad.
  worker_.join();
}

void DesktopRewardedAds::SetPaused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  wake_.notify_all();
}

void DesktopRewardedAds::BeginInitialise() {
  Enqueue([this] {
    if (Wait(timings_.setupSeconds)) Post(0, Report::Ready);
  });
}

void DesktopRewardedAds::BeginLoad(std::uint64_t ad, const std::string& /*adUnit*/) {
  const double seconds =
      random_.Range(static_cast<float>(timings_.minLoadSeconds), static_cast<float>(timings_.maxLoadSeconds));
  const bool fails = random_.Range(0.0f, 1.0f) < timings_.failureChance;
  const std::string error = kLoadErrors[random_.Range(0, static_cast<int>(std::size(kLoadErrors)))];
  Enqueue([this, ad, seconds, fails, error] {
    if (!Wait(seconds)) return;
    if (fails) {
      Post(ad, Report::FailedToLoad, error);
    } else {
      Post(ad, Report::Loaded);
    }
  });
}

void DesktopRewardedAds::BeginShow(std::uint64_t ad) {
  // Real networks differ in which of the two they report first; the game must take either.
  const bool rewardFirst = random_.Range(0, 2) == 0;
  // Set before the job runs, so the full count shows at once: 4.2 s reads as 5.
  secondsLeft_ = static_cast<int>(std::ceil(timings_.watchSeconds));
  Enqueue([this, ad, rewardFirst] { Watch(ad, rewardFirst); });
}

void DesktopRewardedAds::BeginClose(std::uint64_t ad) {
  {
    std::lock_guard lock(mutex_);
    // Kept as an id, so a request for another ad leaves the running countdown alone.
    closeAsked_ = ad;
  }
  wake_.notify_all();
}

void DesktopRewardedAds::Enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void DesktopRewardedAds::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping wins over jobs still queued; they are dropped.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run with the lock released, because jobs lock `mutex_` themselves and it is not recursive.
    job();
  }
}

bool DesktopRewardedAds::Wait(double seconds) {
  std::unique_lock lock(mutex_);
  const auto until = SteadyClock::now() + std::chrono::duration<double>(seconds);
  // The wait gives back the predicate's value, which is false at the deadline, hence the negation.
  // Wake-ups for a new job or a pause do not end it early.
  return !wake_.wait_until(lock, until, [this] { return stopping_; });
}

void DesktopRewardedAds::Watch(std::uint64_t ad, bool rewardFirst) {
  Post(ad, Report::Shown);

  // The countdown runs on wall time, minus the time the app spends minimised.
  double left = timings_.watchSeconds;
  auto last = SteadyClock::now();
  {
    std::unique_lock lock(mutex_);
    while (left > 0.0) {
      // Short steps keep the countdown's whole seconds current and notice a pause soon enough.
      wake_.wait_for(lock, std::chrono::duration<double>(std::min(left, 0.1)),
                     [&] { return stopping_ || closeAsked_ == ad; });
      const auto now = SteadyClock::now();
      if (!paused_) left -= std::chrono::duration<double>(now - last).count();
      // Moved on even while paused, so the paused time is not charged in one lump on resuming.
      last = now;
      if (stopping_) return;
      // Tested before the loop looks at `left` again, so a close noticed in the very step that
      // ends the countdown still forfeits the reward.
      if (closeAsked_ == ad) {
        secondsLeft_ = 0;
        lock.unlock();
        Post(ad, Report::Closed);
        return;
      }
      // Rounded up, so 0.3 s left still reads as 1 and 0 appears only when the time is used up.
      secondsLeft_ = static_cast<int>(std::ceil(std::max(0.0, left)));
    }
  }

  if (rewardFirst) Post(ad, Report::EarnedReward, "reward");
  Post(ad, Report::Closed);
  if (!rewardFirst) Post(ad, Report::EarnedReward, "reward");
}

}  // namespace platform
