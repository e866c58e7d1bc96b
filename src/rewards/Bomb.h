#pragma once

#include "core/Singleton.h"

/// The bomb that clears a level for gems; its button follows the gem balance.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (Bomb::current)`.
class Bomb : public Singleton<Bomb> {
 public:
  // The bomb fills this in when it is built.
  void ChangeButtonState() {}
};
