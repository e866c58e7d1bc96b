#pragma once

#include "platform/Component.h"

/// The daily gem bonus, offered once a day.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (DailyBonus::current)`.
class DailyBonus : public platform::Component {
 public:
  inline static DailyBonus* current = nullptr;

  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

  // The daily bonus fills this in when it is built.
  void Check() {}
};
