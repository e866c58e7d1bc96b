#pragma once

#include <cstdint>
#include <string>

#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Widgets.h"
#include "support/GameFixture.h"

/// The whole game, with shortcuts to the gem balance, the clock in whole seconds and a button's
/// state by its object's name.
class RewardsFixture : public GameFixture {
 protected:
  GameState& State() { return *GameState::current; }
  /// Brings the gem balance to `count` through the bus, as a gem pack or a tapped gem would.
  void SetGems(std::int32_t count) { GameEvents::current->ChangeGems(count - State().gems); }
  std::int32_t Now() const { return Epoch::Current(); }
  /// Moves the clock by whole seconds, as time passing outside the game does.
  void JumpSeconds(std::int32_t seconds) { clock.Advance(seconds); }
  bool Lit(const std::string& button) { return Object(button).GetComponent<platform::Button>()->interactable; }
};
