#pragma once

#include "core/Singleton.h"

/// The daily gem bonus, offered once a day.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (DailyBonus::current)`.
class DailyBonus : public Singleton<DailyBonus> {
 public:
  // The daily bonus fills this in when it is built.
  void Check() {}
};
