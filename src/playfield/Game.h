#pragma once

#include "platform/Component.h"

/// The field: builds a level's blocks, puts the balls into play and clears it all on a reset.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (Game::current)`.
class Game : public platform::Component {
 public:
  inline static Game* current = nullptr;

  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

  // The field fills these in when it is built.
  void Reset() {}
  void StartLevel() {}
};
