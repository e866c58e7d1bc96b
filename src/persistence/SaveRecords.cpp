/*
 * Turns the game's records, lists and maps into JSON and back, leaving all storage access to the
 * caller. Each `ToJson` has a reader that expects the same field names or element order, so both
 * sides of a pair must change together. Reading is field by field: a value starts as a fallback, a
 * table entry or a default, and a field is replaced only when the JSON holds a usable value for
 * it. What cannot be used is described in the caller's `problems` list while the rest of the data
 * is still read.
 */
#include "persistence/SaveRecords.h"

#include <cmath>
#include <concepts>
#include <utility>

namespace SaveRecords {

using nlohmann::json;

namespace {

// --- one value of a record, checked for its field's type ---

template <std::integral Int>
bool Convert(const json& value, Int& out) {
  // A number with a fraction part, even 5.0, is not an integer to the JSON library and is refused
  // rather than rounded.
  if (!value.is_number_integer()) return false;
  // The library keeps unsigned and signed integers apart, and its parser stores non-negative ones
  // as unsigned. Reading 18446744073709551615 as a signed 64-bit number would give -1 and pass the
  // range check, so each form is checked in its own type.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Refuses instead of wrapping: 3000000000 does not fit a 32-bit signed field, so that field
    // keeps what it held.
    if (!std::in_range<Int>(number)) return false;
    out = static_cast<Int>(number);
    return true;
  }
  const auto number = value.get<std::int64_t>();
  if (!std::in_range<Int>(number)) return false;
  out = static_cast<Int>(number);
  return true;
}

bool Convert(const json& value, double& out) {
  // Whole numbers are accepted too, so a stored 3 reads as 3.0. The library writes NaN and
  // infinity as null, which fails here and leaves the field at its fallback.
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!std::isfinite(number)) return false;
  out = number;
  return true;
}

bool Convert(const json& value, float& out) {
  double wide = 0.0;
  if (!Convert(value, wide)) return false;
  // A float written by the game widens to a double exactly, so narrowing gives the same bits; a
  // number beyond float's range was not written by the game.
  const auto narrow = static_cast<float>(wide);
  if (!std::isfinite(narrow)) return false;
  out = narrow;
  return true;
}

bool Convert(const json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

/// Reads the fields of one record into a value that already holds the fallback; every field that
/// cannot be used is one problem, named after the record and the field.
class FieldReader {
 public:
  FieldReader(const json& record, std::string what, Problems& problems)
      : record_(record), what_(std::move(what)), problems_(problems), isRecord_(record.is_object()) {
    // Reported once here, after which every field read returns at once; a wrong shape therefore
    // gives one problem instead of one per field. `what_` is used because `what` has been moved
    // from.
    if (!isRecord_) problems_.push_back(what_ + " is not a record");
  }

  template <class T>
  void operator()(const char* name, T& field) {
    if (!isRecord_) return;
    const auto found = record_.find(name);
    if (found == record_.end()) {
      problems_.push_back(what_ + " has no " + name);
    } else if (!Convert(*found, field)) {
      // The field still holds its fallback at this point, because every `Convert` assigns `out`
      // only after its checks have passed.
      problems_.push_back(what_ + " has an unusable " + name);
    }
  }

 private:
  // Held by reference, like `problems_`, so both must outlive the reader.
  const json& record_;
  std::string what_;
  Problems& problems_;
  bool isRecord_;
};

/// The array a list was saved as; anything else counts as an empty list, with one problem.
const json& ArrayOrEmpty(const json& value, const std::string& what, Problems& problems) {
  // Static because the function returns a reference: a local array would be gone before the
  // caller's loop ran over it.
  static const json kEmpty = json::array();
  if (value.is_array()) return value;
  problems.push_back(what + " is not a list");
  return kEmpty;
}

/// The code an entry of a saved map is keyed by, or empty when it has none.
std::string CodeOf(const json& entry) {
  if (!entry.is_object()) return {};
  const auto found = entry.find("code");
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Shared by boosts and prestige perks. The names must match those in `LevelledToJson`; a name
// changed on one side only would be reported as missing on every load, and the field would keep
// its starting value.
template <class Record>
void ReadLevelled(FieldReader& read, Record& record) {
  read("level", record.level);
  read("currentCost", record.currentCost);
  read("initialCost", record.initialCost);
  read("costIncreaseRate", record.costIncreaseRate);
  read("currency", record.currency);
  read("code", record.code);
  read("description", record.description);
  read("multiplier", record.multiplier);
  read("value", record.value);
  read("valueUnit", record.valueUnit);
}

template <class Record>
json LevelledToJson(const Record& record) {
  return json{{"level", record.level},
              {"currentCost", record.currentCost},
              {"initialCost", record.initialCost},
              {"costIncreaseRate", record.costIncreaseRate},
              {"currency", record.currency},
              {"code", record.code},
              {"description", record.description},
              {"multiplier", record.multiplier},
              {"value", record.value},
              {"valueUnit", record.valueUnit}};
}

template <class Record>
json MapToJson(const OrderedMap<std::string, Record>& map) {
  // A list rather than an object keyed by code: the library's default object sorts its keys, while
  // a list keeps the map's own order through a save and load.
  json list = json::array();
  for (const auto& [code, record] : map) {
    json entry = ToJson(record);
    entry["code"] = code;  // the key is what readers look up, whatever the record says
    list.push_back(std::move(entry));
  }
  return list;
}

template <class Record>
OrderedMap<std::string, Record> LevelledMapFromJson(const json& value, const OrderedMap<std::string, Record>& table,
                                                    const std::string& what, Problems& problems) {
  OrderedMap<std::string, Record> map;
  for (const json& entry : ArrayOrEmpty(value, what, problems)) {
    const std::string code = CodeOf(entry);
    if (code.empty()) {
      problems.push_back("an entry of " + what + " has no code and was dropped");
      continue;
    }
    // Checked before the entry is read, so a duplicate adds only this one problem. With "a" at
    // level 3 followed by "a" at level 5, the result holds level 3.
    if (map.contains(code)) {
      problems.push_back(what + " holds '" + code + "' twice; the first is kept");
      continue;
    }
    const auto known = table.find(code);
    // A copy of the table's entry supplies the fallback for each field, so a save lacking `value`
    // gets the table's value. A code the table does not know is still kept, starting from a
    // default record. Table entries absent from the save are not added here.
    Record record = known != table.end() ? known->second : Record{};
    FieldReader read(entry, what + " '" + code + "'", problems);
    ReadLevelled(read, record);
    record.code = code;
    map.insert(code, std::move(record));
  }
  return map;
}

}  // namespace

// --- writing ---

json ToJson(const Multipliers& m) {
  return json{{"ballCost", m.ballCost},
              {"ballPowerCost", m.ballPowerCost},
              {"ballSpeedCost", m.ballSpeedCost},
              {"nextPerk", m.nextPerk},
              {"gemChance", m.gemChance},
              {"offlineGemChance", m.offlineGemChance},
              {"levelCompletion", m.levelCompletion},
              {"ballSpeed", m.ballSpeed},
              {"ballPower", m.ballPower},
              {"adBonus", m.adBonus}};
}

json ToJson(const Perk& perk) {
  return json{{"title", perk.title}, {"code", perk.code}, {"multiplier", perk.multiplier}};
}

json ToJson(const std::vector<Perk>& perks) {
  json list = json::array();
  for (const Perk& perk : perks) list.push_back(ToJson(perk));
  return list;
}

json ToJson(const Boost& boost) { return LevelledToJson(boost); }
json ToJson(const OrderedMap<std::string, Boost>& boosts) { return MapToJson(boosts); }
json ToJson(const PrestigePerk& perk) { return LevelledToJson(perk); }
json ToJson(const OrderedMap<std::string, PrestigePerk>& perks) { return MapToJson(perks); }

// The record does not say which kind it belongs to; the save manager puts the kind in the key it
// is stored under.
json ToJson(const SeriazibleBallInfo& b) {
  return json{{"count", b.count},
              {"initialCost", b.initialCost},
              {"cost", b.cost},
              {"speed", b.speed},
              {"speedLevel", b.speedLevel},
              {"initialSpeedCost", b.initialSpeedCost},
              {"speedCost", b.speedCost},
              {"power", b.power},
              {"powerLevel", b.powerLevel},
              {"powerCost", b.powerCost},
              {"initialPowerCost", b.initialPowerCost},
              {"costGrowthRate", b.costGrowthRate},
              {"speedCostGrowthRate", b.speedCostGrowthRate},
              {"powerCostGrowthRate", b.powerCostGrowthRate},
              {"speedIncreaseRate", b.speedIncreaseRate},
              {"powerIncreaseRate", b.powerIncreaseRate},
              {"image", b.image},
              {"name", b.name},
              {"description", b.description}};
}

json ToJson(const BrokenBlocks& blocks) {
  json list = json::array();
  // The cell (3, 7) becomes [3, 7]. Position alone tells column from row, and the reader accepts
  // exactly two elements.
  for (const auto& [column, row] : blocks) list.push_back(json::array({column, row}));
  return list;
}

// Parentheses matter: with braces the library may take the vector as the single element of a new
// array, giving [["a","b"]] instead of ["a","b"], and the reader would then drop that entry as not
// being a text.
json ToJson(const std::vector<std::string>& strings) { return json(strings); }

// --- reading ---

Multipliers MultipliersFromJson(const json& value, const Multipliers& fallback, Problems& problems) {
  // Starting from a copy means that a value which is not a record at all returns the fallback
  // unchanged, with one problem.
  Multipliers m = fallback;
  FieldReader read(value, "the multipliers", problems);
  read("ballCost", m.ballCost);
  read("ballPowerCost", m.ballPowerCost);
  read("ballSpeedCost", m.ballSpeedCost);
  read("nextPerk", m.nextPerk);
  read("gemChance", m.gemChance);
  read("offlineGemChance", m.offlineGemChance);
  read("levelCompletion", m.levelCompletion);
  read("ballSpeed", m.ballSpeed);
  read("ballPower", m.ballPower);
  read("adBonus", m.adBonus);
  return m;
}

std::vector<Perk> PerksFromJson(const json& value, const std::string& what, Problems& problems) {
  std::vector<Perk> perks;
  for (const json& entry : ArrayOrEmpty(value, what, problems)) {
    Perk perk;
    // Remembers the length of the list so that the field problems of a perk that ends up dropped
    // can be taken back.
    const std::size_t before = problems.size();
    FieldReader read(entry, "a perk of " + what, problems);
    read("title", perk.title);
    read("code", perk.code);
    read("multiplier", perk.multiplier);
    // An empty text counts the same as a missing one. A perk lacking only its multiplier is kept
    // with the default multiplier and one problem.
    if (perk.title.empty() || perk.code.empty()) {
      // For an entry holding just a multiplier, the reader has added two problems, for title and
      // code. Both are removed and the single line below replaces them.
      problems.resize(before);
      problems.push_back("a perk of " + what + " without a title or code was dropped");
      continue;
    }
    perks.push_back(std::move(perk));
  }
  return perks;
}

OrderedMap<std::string, Boost> BoostsFromJson(const json& value, const OrderedMap<std::string, Boost>& table,
                                              Problems& problems) {
  return LevelledMapFromJson(value, table, "the boosts", problems);
}

OrderedMap<std::string, PrestigePerk> PrestigePerksFromJson(const json& value,
                                                            const OrderedMap<std::string, PrestigePerk>& table,
                                                            Problems& problems) {
  return LevelledMapFromJson(value, table, "the prestige perks", problems);
}

SeriazibleBallInfo BallInfoFromJson(const json& value, const SeriazibleBallInfo& fallback, const std::string& what,
                                    Problems& problems) {
  // Unlike the levelled maps, the fallback comes from the caller, one ball record at a time.
  SeriazibleBallInfo b = fallback;
  FieldReader read(value, what, problems);
  read("count", b.count);
  read("initialCost", b.initialCost);
  read("cost", b.cost);
  read("speed", b.speed);
  read("speedLevel", b.speedLevel);
  read("initialSpeedCost", b.initialSpeedCost);
  read("speedCost", b.speedCost);
  read("power", b.power);
  read("powerLevel", b.powerLevel);
  read("powerCost", b.powerCost);
  read("initialPowerCost", b.initialPowerCost);
  read("costGrowthRate", b.costGrowthRate);
  read("speedCostGrowthRate", b.speedCostGrowthRate);
  read("powerCostGrowthRate", b.powerCostGrowthRate);
  read("speedIncreaseRate", b.speedIncreaseRate);
  read("powerIncreaseRate", b.powerIncreaseRate);
  read("image", b.image);
  read("name", b.name);
  read("description", b.description);
  return b;
}

BrokenBlocks BrokenBlocksFromJson(const json& value, Problems& problems) {
  BrokenBlocks blocks;
  bool dropped = false;
  for (const json& entry : ArrayOrEmpty(value, "the broken blocks", problems)) {
    std::pair<int, int> cell;
    // The order of the tests matters: indexing a constant JSON array beyond its end is undefined,
    // so type and size come first. If only the column converts, the half-filled cell is discarded.
    if (entry.is_array() && entry.size() == 2 && Convert(entry[0], cell.first) && Convert(entry[1], cell.second)) {
      blocks.push_back(cell);
    } else {
      dropped = true;
    }
  }
  // One problem however many entries fail: [[1,2],[3],[4,"x"]] yields the block (1, 2) and a
  // single line. A value that is not a list was already reported by `ArrayOrEmpty` and adds
  // nothing here.
  if (dropped) problems.push_back("some broken blocks are not (column, row) pairs and were dropped");
  return blocks;
}

std::vector<std::string> StringsFromJson(const json& value, const std::string& what, Problems& problems) {
  std::vector<std::string> strings;
  // Saved order and repeated texts are kept, and each entry that is not a text adds its own
  // problem.
  for (const json& entry : ArrayOrEmpty(value, what, problems)) {
    std::string text;
    if (Convert(entry, text)) {
      strings.push_back(std::move(text));
    } else {
      problems.push_back("an entry of " + what + " is not a text and was dropped");
    }
  }
  return strings;
}

}  // namespace SaveRecords
