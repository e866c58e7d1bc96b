#pragma once

#include <array>
#include <vector>

#include "progression/Perk.h"

/// The table of perks a world can offer, and the level distances between perk levels.
class Perks {
 public:
  /// Every perk, in table order; an offer draws two distinct rows of it.
  static const std::vector<Perk> perks;
  /// The level distance to the next perk after the n-th claim of a world, the last entry from
  /// then on. The first entry is also the first perk level of a new world.
  static constexpr std::array<int, 5> targets{10, 20, 40, 80, 100};
};
