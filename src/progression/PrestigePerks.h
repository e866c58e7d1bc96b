#pragma once

#include <vector>

#include "progression/PrestigePerk.h"

/// The default table of prestige perks, in the order the prestige panel lists them: a new game
/// starts from it, and a save that lacks one of its codes gets that row back.
class PrestigePerks {
 public:
  std::vector<PrestigePerk> perks;

  PrestigePerks();
};
