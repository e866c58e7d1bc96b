#pragma once

#include <cstdint>
#include <string>

/// One levelled prestige perk, bought with prestige points: its level, the price of its next
/// purchase and the value its readers use. A plain value; the prestige panel stores a new one
/// under the code on each purchase, and the save writes the map of them field by field under
/// these names.
struct PrestigePerk {
  std::int32_t level = 0;             ///< purchases made
  std::int64_t currentCost = 0;       ///< price of the next purchase, in prestige points
  std::int64_t initialCost = 0;       ///< the table's starting price; carried, never computed with
  std::int64_t costIncreaseRate = 0;  ///< added to `currentCost` per purchase
  std::string currency;               ///< always "perk_points"
  std::string code;                   ///< identifier and map key
  std::string description;            ///< the row title
  float multiplier = 0.0f;            ///< step added to `value` per purchase
  float value = 0.0f;                 ///< the current effect
  std::string valueUnit;              ///< "%" or empty

  friend bool operator==(const PrestigePerk&, const PrestigePerk&) = default;
};
