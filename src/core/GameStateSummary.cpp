#include <nlohmann/json.hpp>

#include "core/GameState.h"

std::string GameState::SummaryJson(double seconds) const {
  const nlohmann::json summary{
      {"level", level},
      {"money", money},
      {"gems", gems},
      {"ownedBalls", ownedBalls},
      {"totalEarned", totalEarned},
      {"moneyPerSec", moneyPerSec},
      {"prestigeLevel", prestigeLevel},
      {"prestigePoints", prestigePoints},
      {"unlockedLevels", unlockedLevels},
      {"perksClaimed", perkIndex},
      {"seconds", seconds},
  };
  return summary.dump();
}
