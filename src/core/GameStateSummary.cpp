/*
 * Gathers the game state's fields and the summed prestige perk levels into one JSON text, changing
 * nothing.
 */
#include <nlohmann/json.hpp>

#include "core/GameState.h"
#include "progression/PrestigeManager.h"

namespace {

/// Levels bought over every prestige perk; 0 without a prestige panel.
std::int64_t PrestigePerkLevels() {
  std::int64_t levels = 0;
  if (PrestigeManager::current == nullptr) return levels;
  for (const auto& entry : PrestigeManager::current->perks) levels += entry.second.level;
  return levels;
}

}  // namespace

std::string GameState::SummaryJson(double seconds) const {
  // Made an array up front so that an empty roster gives [] and not null.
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
      {"prestigePerkLevels", PrestigePerkLevels()},
      {"unlockedLevels", unlockedLevels},
      {"perksClaimed", perkIndex},
      {"seconds", seconds},
  };
  // Without an indent the text is a single line. Keys come out sorted by name, not as listed
  // above; a NaN or infinite double becomes null, and a kind that is not valid UTF-8 throws.
  return summary.dump();
}
