/*
 * Supplies the rows that PerksManager draws its offers from and applies by code.
 */
#include "progression/Perks.h"

// At least two rows must differ, or SetRandomPerks never finishes. Claims add the two gem chances
// and multiply the rest: two ball_cost claims scale by 0.8 * 0.8 = 0.64.
const std::vector<Perk> Perks::perks{
    {"Decrease future ball cost by 20%", "ball_cost", 0.8f},
    {"Decrease future ball power cost by 20%", "ball_power_cost", 0.8f},
    {"Decrease future ball speed cost by 20%", "ball_speed_cost", 0.8f},
    {"Decrease next perk's level requirement by 50%", "next_perk", 0.5f},
    {"Increase gem chance on a level by 5%", "gem_chance", 0.05f},
    {"Increase offline gem chance by 1%", "offline_gem_chance", 0.01f},
    {"Increase level completion bonus by 25%", "level_completion", 1.25f},
    {"Increase all ball's speed by 10%", "ball_speed", 1.1f},
    {"Increase all ball's power by 10%", "ball_power", 1.1f},
};
