#include <nlohmann/json.hpp>

#include "core/GameState.h"

std::string GameState::SummaryJson(double seconds) const {
  nlohmann::json kinds = nlohmann::json::array();
  for (const auto& entry : ballState) kinds.push_back(entry.first);
  const nlohmann::json summary{
      {"level", level},
      {"kinds", kinds},
      {"levelsCompleted", levelsCompleted},
      {"money", money},
      {"gems", gems},
      {"ownedBalls", ownedBalls},
      {"totalEarned", totalEarned},
      {"moneyPerSec", moneyPerSec},
      {"prestigeLevel", prestigeLevel},
      {"prestigePoints", prestigePoints},
      {"unlockedLevels", unlockedLevels},
      {"seconds", seconds},
  };
  return summary.dump();
}
