#pragma once

#include <vector>

#include "progression/Boost.h"

/// The default table of boosts, in the order the panel lists them: a new game starts from it and
/// `BoostManager::Reset` goes back to it.
class Boosts {
 public:
  std::vector<Boost> boosts;

  Boosts();
};
