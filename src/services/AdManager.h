#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Singleton.h"

namespace platform {
class RewardedAds;
struct AdRequest;
}  // namespace platform

/// Drives the rewarded ads (start-up, loading, showing, reloading after each close) and owns the
/// double-income bonus they buy. The ad service answers on the main thread at the top of a frame;
/// its reward only sets a flag, which this component's next update grants, so every grant happens
/// at a frame boundary whatever thread the service reported from.
class AdManager : public Singleton<AdManager> {
 public:
  /// The ad service, the platform's; null (no ads at all) when the platform has none.
  platform::RewardedAds* rewardedAd = nullptr;
  bool isBonusActive = false;
  /// Unix seconds at which the timed bonus started; 0 when none; -1 while the bonus is permanent
  /// (bought in the store), which no timed bonus ever replaces.
  std::int32_t bonusStarted = 0;
  /// The reward of the ad on screen: "bonus" or "offline_doubleup".
  std::string currentReward;
  bool shouldActivateBonus = false;
  bool shouldDoubleReward = false;

  /// Shows a loaded ad for the reward ("bonus" from the watch-ad modal, "offline_doubleup" from
  /// the offline earnings), or tells the player there is none and loads one. Does nothing while
  /// an ad shows.
  void AdWatch(const std::string& reward);
  /// Whether an ad covers the game now, from the press that shows it (offline earnings wait with
  /// their collect until it ends).
  bool IsShowingAd() const;
  /// Starts loading a fresh ad; the one before it is dropped.
  void RequestAndLoadRewardedAd();
  static platform::AdRequest CreateAdRequest();
  /// Records the reward of the ad on screen (`currentReward`) for the next frame to grant.
  void ActivateReward();
  /// The same for a named reward: "bonus" or "offline_doubleup"; any other name grants nothing.
  void ActivateReward(const std::string& reward);
  void ActivateBonus();

  void Start() override;
  void Update() override;
  /// Lets go of the service: its handlers point at this component.
  void OnDestroy() override;

 private:
  /// What the ad being loaded will be watched for, filled in when it is shown. Each load has its
  /// own, held by its reward handler: a reward that comes late, after another ad was shown for
  /// something else, still grants what its own ad was watched for.
  std::shared_ptr<std::string> loadingFor_;
};
