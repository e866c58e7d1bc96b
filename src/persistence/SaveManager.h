#pragma once

#include "platform/Component.h"

/// Writes the whole game to the save store and reads it back into every component.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (SaveManager::current)`.
class SaveManager : public platform::Component {
 public:
  inline static SaveManager* current = nullptr;

  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

  // The save manager fills these in when it is built.
  void LoadGameState() {}
  void SaveGameState() {}
};
