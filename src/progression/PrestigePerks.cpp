#include "progression/PrestigePerks.h"

#include <string>
#include <utility>

namespace {

/// Every prestige perk opens at level 0, costs 8 points and 5 more per purchase, and starts with
/// no effect; only what it raises, and by how much, differs.
PrestigePerk Row(std::string code, std::string description, float multiplier, std::string valueUnit) {
  PrestigePerk perk;
  perk.level = 0;
  perk.currentCost = 8;
  perk.initialCost = 8;
  perk.costIncreaseRate = 5;
  perk.currency = "perk_points";
  perk.code = std::move(code);
  perk.description = std::move(description);
  perk.multiplier = multiplier;
  perk.value = 0.0f;
  perk.valueUnit = std::move(valueUnit);
  return perk;
}

}  // namespace

PrestigePerks::PrestigePerks() {
  perks = {
      Row("ball_speed", "Increase all ball's speed by 10%", 0.1f, "%"),
      Row("ball_power", "Increase all ball's power by 10%", 0.1f, "%"),
      Row("ball_speed_cost", "Decrease all ball's speed cost by 10%", 0.1f, "%"),
      Row("ball_power_cost", "Decrease all ball's power cost by 10%", 0.1f, "%"),
      Row("ball_cost", "Decrease all ball's cost by 10%", 0.1f, "%"),
      Row("max_balls", "Increase maximum balls by 10", 10.0f, ""),
      Row("level_completion", "Increase level completion bonus by 15%", 0.15f, "%"),
      Row("max_idle_time", "Increase max idle time by 30 minutes", 1800.0f, ""),
  };
}
