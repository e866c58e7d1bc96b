#pragma once

#include <string>

#include "core/Singleton.h"

/// The prestige panel: the prestige requirement and reward, and the prestige perks bought with
/// prestige points. Only what the game state and the boosts call is declared so far; `current`
/// stays null until the component is built into the scene, and every caller goes through
/// `if (PrestigeManager::current)`.
class PrestigeManager : public Singleton<PrestigeManager> {
 public:
  // The prestige panel fills these in when it is built.
  void LoadData() {}
  void Render() {}
  void RenderPerks() {}
  void RenderRow(const std::string& /*code*/) {}

  /// Whether the panel's perk table has a row under this code. No table yet: none.
  bool HasPerk(const std::string& /*code*/) const { return false; }
  /// The `value` of the prestige perk under this code, 0 when it is missing; a 0 leaves every
  /// price, stat and limit at its base. No table yet: always 0.
  static float ValueOf(const std::string& /*code*/) { return 0.0f; }
};
