#pragma once

#include "platform/Component.h"

/// The bomb that clears a level for gems; its button follows the gem balance.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (Bomb::current)`.
class Bomb : public platform::Component {
 public:
  inline static Bomb* current = nullptr;

  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

  // The bomb fills this in when it is built.
  void ChangeButtonState() {}
};
