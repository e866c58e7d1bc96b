#pragma once

#include "platform/Component.h"

/// The perks offered at perk levels and the ones the player has claimed in this world.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (PerksManager::current)`.
class PerksManager : public platform::Component {
 public:
  inline static PerksManager* current = nullptr;

  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

  // The perks panel fills these in when it is built.
  void RenderClaimed() {}
  void RenderCurrent() {}
  void UpdateAvailablePerks() {}
  void Reset() {}
};
