#pragma once

#include "core/Singleton.h"

/// Writes the whole game to the save store and reads it back into every component.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (SaveManager::current)`.
class SaveManager : public Singleton<SaveManager> {
 public:
  // The save manager fills these in when it is built.
  void LoadGameState() {}
  /// Whether the save was written.
  bool SaveGameState() { return false; }
};
