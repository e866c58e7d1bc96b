#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"

/// The rewarded-ad manager and its income bonus. Until the ad flow is built into the scene,
/// `current` stays null and the menus treat the bonus as not running.
class AdManager : public Singleton<AdManager> {
 public:
  bool isBonusActive = false;
  /// Unix seconds at which the timed bonus started; -1 while the bonus is permanent.
  std::int32_t bonusStarted = 0;

  // The ad flow fills these in when it is built.
  /// Shows a rewarded ad for "bonus" or "offline_doubleup".
  void AdWatch(const std::string& /*reward*/) {}
  /// Whether an ad is on screen now (its reward may still arrive).
  bool IsShowingAd() const { return false; }
};
