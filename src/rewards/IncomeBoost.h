#pragma once

#include "core/Singleton.h"

/// The timed income boost bought with gems.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (IncomeBoost::current)`.
class IncomeBoost : public Singleton<IncomeBoost> {
 public:
  /// The factor on earned income: 1, or 3 while the boost runs. The boost sets it when it is built.
  int multiplier = 1;
};
