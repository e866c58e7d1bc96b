#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameTimeSchedule.h"
#include "platform/RewardedAds.h"

namespace platform {

/// An ad service without threads for headless runs and tests: it answers from `Pump`, at set
/// game times after each request, so a seeded run plays the same to the byte. Its settings may
/// be changed at any time and apply to the requests made after. Each way a real network lets the
/// game down is one setting: a time-out is a delay of `kNever`, a failure `failLoadsWith` or
/// `withholdReward`, a double answer `answerTwice`, a late one a long delay or `rewardLateSeconds`.
class FakeRewardedAds final : public RewardedAds {
 public:
  explicit FakeRewardedAds(MainThreadQueue& mainThread) : RewardedAds(mainThread) {}

  double initialiseSeconds = 0.5;
  double loadSeconds = 1.0;
  /// How long an ad shows before it rewards and closes; `kNever`: it shows until it is skipped.
  double watchSeconds = 5.0;
  /// Not empty: every load fails with this error.
  std::string failLoadsWith;
  /// The reward's name, as the ad unit would give it.
  std::string rewardName = "reward";
  /// At the end of an ad: the reward before the close, or after it.
  bool rewardBeforeClose = true;
  /// How long after the ad's end its reward comes (a network slow to confirm it).
  double rewardLateSeconds = 0.0;
  /// A network that fails during the video: the ad plays out and closes with no reward.
  bool withholdReward = false;
  /// A faulty backend that gives every report twice, the second a few frames after the first.
  bool answerTwice = false;
  int SecondsLeft() const override;
  void Pump(double gameTime) override;

  /// How many loads were asked for.
  int loads() const { return loads_; }

 private:
  struct Answer {
    std::uint64_t ad;
    Report report;
    std::string detail;
  };
  void BeginInitialise() override;
  void BeginLoad(std::uint64_t ad, const std::string& adUnit) override;
  void BeginShow(std::uint64_t ad) override;
  void BeginClose(std::uint64_t ad) override;
  void Schedule(double delay, std::uint64_t ad, Report report, std::string detail = {});

  double showEnds_ = 0.0;
  GameTimeSchedule<Answer> answers_;
  int loads_ = 0;
};

}  // namespace platform
