#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/RewardedAds.h"

namespace platform {

class Random;

/// The desktop's stand-in for an ad network, honest about its threads: it sets up on a worker
/// thread, loads an ad in 1 to 3 s of wall time (now and then failing with a named error), and
/// while an ad shows it counts down on that thread, stopping while the app is minimised, then
/// reports the reward and the close in either order. What it shows is drawn by the scene from
/// `IsShowing` and `SecondsLeft`. The random draws are made on the main thread, from the
/// platform's random.
class DesktopRewardedAds final : public RewardedAds {
 public:
  struct Timings {
    double setupSeconds = 0.3;
    double minLoadSeconds = 1.0;
    double maxLoadSeconds = 3.0;
    double watchSeconds = 5.0;
    /// The share of loads that fail.
    float failureChance = 0.1f;
  };
  DesktopRewardedAds(MainThreadQueue& mainThread, Random& random) : DesktopRewardedAds(mainThread, random, Timings{}) {}
  DesktopRewardedAds(MainThreadQueue& mainThread, Random& random, Timings timings);
  /// Stops the worker, dropping what it had not reported yet.
  ~DesktopRewardedAds() override;

  int SecondsLeft() const override { return secondsLeft_.load(); }
  void SetPaused(bool paused) override;

 private:
  void BeginInitialise() override;
  void BeginLoad(std::uint64_t ad, const std::string& adUnit) override;
  void BeginShow(std::uint64_t ad) override;
  void BeginClose(std::uint64_t ad) override;

  void Enqueue(std::function<void()> job);
  void Work();
  /// Waits up to `seconds` of wall time; false when the service is stopping.
  bool Wait(double seconds);
  void Watch(std::uint64_t ad, bool rewardFirst);

  Random& random_;
  Timings timings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  bool paused_ = false;
  std::uint64_t closeAsked_ = 0;  ///< the ad the player closed early
  std::atomic<int> secondsLeft_{0};
  std::thread worker_;
};

}  // namespace platform
