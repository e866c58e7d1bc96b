#include "progression/Boosts.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

Boost Row(std::string code, std::int64_t currentCost, std::int64_t initialCost, std::int64_t costIncreaseRate,
          std::string currency, std::string description, float multiplier, float value, std::string valueUnit) {
  Boost boost;
  boost.level = 0;
  boost.currentCost = currentCost;
  boost.initialCost = initialCost;
  boost.costIncreaseRate = costIncreaseRate;
  boost.currency = std::move(currency);
  boost.code = std::move(code);
  boost.description = std::move(description);
  boost.multiplier = multiplier;
  boost.value = value;
  boost.valueUnit = std::move(valueUnit);
  return boost;
}

}  // namespace

Boosts::Boosts() {
  // The tap boost opens at 500, below its initialCost of 1000: the figure is carried, never
  // used, and players have always paid 500 for the first tap upgrade.
  boosts = {
      Row("tap_effectiveness", 500, 1000, 2000, "money", "Increase Tap Effectiveness", 1.0f, 1.0f, "x"),
      Row("gem_chance", 10, 10, 5, "gem", "Gem Chance", 0.05f, 0.0f, "%"),
      Row("offline_gem_chance", 10, 10, 5, "gem", "Offline Gem Chance", 0.01f, 0.0f, "%"),
      Row("offline_income", 10, 10, 5, "gem", "Offline Income", 0.05f, 0.0f, "%"),
      Row("max_idle_time", 10, 10, 5, "gem", "Max Idle Time", 1800.0f, 0.0f, "time"),
      Row("level_completion", 10, 10, 5, "gem", "Level Completion Bonus", 0.1f, 0.0f, "%"),
  };
}
