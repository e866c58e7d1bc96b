#pragma once

#include <cstdint>

#include "core/Singleton.h"

/// The rewarded-ad manager and its income bonus. Until the ad flow is built into the scene,
/// `current` stays null and the menus treat the bonus as not running.
class AdManager : public Singleton<AdManager> {
 public:
  bool isBonusActive = false;
  /// Unix seconds at which the timed bonus started; -1 while the bonus is permanent.
  std::int32_t bonusStarted = 0;
};
