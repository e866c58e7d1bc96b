#pragma once

#include "core/Singleton.h"

/// The perks offered at perk levels and the ones the player has claimed in this world.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (PerksManager::current)`.
class PerksManager : public Singleton<PerksManager> {
 public:
  // The perks panel fills these in when it is built.
  void RenderClaimed() {}
  void RenderCurrent() {}
  void UpdateAvailablePerks() {}
  void Reset() {}
};
