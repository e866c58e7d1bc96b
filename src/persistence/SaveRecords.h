#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/BallInfo.h"
#include "core/Multipliers.h"
#include "core/OrderedMap.h"
#include "progression/Boost.h"
#include "progression/Perk.h"
#include "progression/PrestigePerk.h"

/// The JSON forms of the records and lists inside the save. A record is an object with one member
/// per field, under the field's name; an insertion-ordered map is an array of its records in map
/// order, each keyed by its `code` (a JSON object would sort the keys and lose the order). Numbers
/// keep their exact value: integers as JSON integers, floats widened to double, which the JSON
/// text writes with enough digits to read back bit-identical.
///
/// Reading never throws. A field that is missing or of the wrong type keeps the value of the
/// fallback record the reader is given; an entry that cannot be used at all is skipped. Each such
/// problem is added to `Problems`, for the loader to warn about.
namespace SaveRecords {

using Problems = std::vector<std::string>;
using BrokenBlocks = std::vector<std::pair<int, int>>;

nlohmann::json ToJson(const Multipliers& multipliers);
nlohmann::json ToJson(const Perk& perk);
nlohmann::json ToJson(const std::vector<Perk>& perks);
nlohmann::json ToJson(const Boost& boost);
nlohmann::json ToJson(const OrderedMap<std::string, Boost>& boosts);
nlohmann::json ToJson(const PrestigePerk& perk);
nlohmann::json ToJson(const OrderedMap<std::string, PrestigePerk>& perks);
nlohmann::json ToJson(const SeriazibleBallInfo& ball);
/// (column, row) pairs as two-element arrays, in their order.
nlohmann::json ToJson(const BrokenBlocks& blocks);
nlohmann::json ToJson(const std::vector<std::string>& strings);

Multipliers MultipliersFromJson(const nlohmann::json& json, const Multipliers& fallback, Problems& problems);
/// Perks that lack a title or code are dropped; a missing multiplier reads 0.
std::vector<Perk> PerksFromJson(const nlohmann::json& json, const std::string& what, Problems& problems);
/// Each saved boost falls back, field by field, on the table's boost of its code (or on an empty
/// boost for a code the table does not have, which is kept as saved). Entries without a code,
/// and repeats of a code, are dropped.
OrderedMap<std::string, Boost> BoostsFromJson(const nlohmann::json& json, const OrderedMap<std::string, Boost>& table,
                                              Problems& problems);
OrderedMap<std::string, PrestigePerk> PrestigePerksFromJson(const nlohmann::json& json,
                                                            const OrderedMap<std::string, PrestigePerk>& table,
                                                            Problems& problems);
SeriazibleBallInfo BallInfoFromJson(const nlohmann::json& json, const SeriazibleBallInfo& fallback,
                                    const std::string& what, Problems& problems);
BrokenBlocks BrokenBlocksFromJson(const nlohmann::json& json, Problems& problems);
std::vector<std::string> StringsFromJson(const nlohmann::json& json, const std::string& what, Problems& problems);

}  // namespace SaveRecords
