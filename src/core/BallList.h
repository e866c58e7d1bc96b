#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"

/// The ball shop. For now it holds the list of ball kinds and the five lookups that turn a roster
/// entry into the prices the player pays and the stats the balls use; its screen comes later.
///
/// The lookups are static: they read only `GameState::current` (its roster entry for the kind and
/// its multipliers) and the prestige perks, so the purchases and the balls can use them with or
/// without a shop in the scene. They are computed anew at every call, so an upgrade or a perk acts
/// at once on balls already in play. A kind missing from the roster is logged; its prices are
/// never affordable and its stats are 0.
class BallList : public Singleton<BallList> {
 public:
  /// Every ball kind, in the order the shop offers them; the blocks also tell balls by these tags.
  std::vector<std::string> kinds;

  BallList();

  /// Prices of the next ball and the next upgrades: the roster price times its multiplier and
  /// the matching cost prestige perk, rounded, and never below 1.
  static std::int64_t GetBallCost(const std::string& kind);
  static std::int64_t GetSpeedCost(const std::string& kind);
  static std::int64_t GetPowerCost(const std::string& kind);
  /// Effective speed and power (damage per hit) of the kind's balls.
  static float GetSpeed(const std::string& kind);
  static int GetPower(const std::string& kind);

  // The shop's screen fills these in when it is built.
  void ReRender() {}
  void ReRender(const std::string& /*kind*/) {}
  void ChangeAllButtonStates() {}
  void ChangeButtonState(const std::string& /*buttonKind*/, const std::string& /*kind*/, bool /*active*/) {}
  void Reset() {}
};
