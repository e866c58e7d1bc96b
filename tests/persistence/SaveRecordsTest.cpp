/*
 * Turns records into JSON and back without a game or a store, first whole and then damaged. Each
 * read gets a fallback and a list of problems: a field that cannot be used comes from the
 * fallback, and a whole record leaves the list empty. The exactness tests go through JSON text,
 * because a JSON value in memory would keep its numbers in binary and hide any rounding. The
 * damage tests change or build the JSON directly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "persistence/SaveRecords.h"
#include "progression/Boosts.h"
#include "progression/PrestigePerks.h"

namespace {

using nlohmann::json;

/// As the store keeps it: JSON text, read back by parsing.
json ThroughText(const json& value) { return json::parse(value.dump()); }

// A float or double must come back with the same bits after the text of its JSON: the records
// hold prices' growth rates and multipliers that the economy computes with step by step.
TEST(SaveRecords, FloatsAndDoublesReadBackBitIdenticalThroughTheJsonText) {
  // These include the neighbours of 1 on both sides, the smallest and largest magnitudes, and
  // -0.0f, whose sign is easily lost in text.
  const std::vector<float> floats{0.1f + 0.2f,
                                  std::nextafter(1.0f, 0.0f),
                                  std::nextafter(1.0f, 2.0f),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::max(),
                                  -0.0f,
                                  1.81f,
                                  16777217.0f};
  for (float f : floats) {
    SCOPED_TRACE(f);
    // All ten arguments get the same value, so the checks may look at any field.
    const Multipliers written(f, f, f, f, f, f, f, f, f, f);
    SaveRecords::Problems problems;
    const Multipliers read = SaveRecords::MultipliersFromJson(ThroughText(SaveRecords::ToJson(written)), {}, problems);
    EXPECT_TRUE(problems.empty());
    // Compared as bits, because == would accept 0.0 where -0.0 was written.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.ballCost), std::bit_cast<std::uint32_t>(f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.adBonus), std::bit_cast<std::uint32_t>(f));
  }

  // 1e-310 is below the smallest normal double, about 2.2e-308, and the last value is the largest
  // double there is.
  for (double d : {1.0 / 3.0, 1.81, std::nextafter(2.31, 3.0), 1e-310, 1.7976931348623157e308}) {
    SCOPED_TRACE(d);
    SeriazibleBallInfo written;
    written.costGrowthRate = d;
    // Held as a double, this cost would come back as 9'223'372'036'854'775'808, one more than the
    // type can hold.
    written.cost = std::numeric_limits<std::int64_t>::max();
    SaveRecords::Problems problems;
    const SeriazibleBallInfo read =
        SaveRecords::BallInfoFromJson(ThroughText(SaveRecords::ToJson(written)), {}, "ball", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read.costGrowthRate), std::bit_cast<std::uint64_t>(d));
    EXPECT_TRUE(read == written);
  }
}

// The fallback for reading boosts: each boost of the game's own table under its code.
OrderedMap<std::string, Boost> BoostTable() {
  OrderedMap<std::string, Boost> table;
  for (const Boost& boost : Boosts().boosts) table.insert(boost.code, boost);
  return table;
}

TEST(SaveRecords, MapsKeepTheirOrderAndEveryField) {
  OrderedMap<std::string, Boost> boosts;
  for (const Boost& boost : Boosts().boosts) boosts.insert(boost.code, boost);
  // Not the table's order, and one code the table does not have: both are kept as saved.
  Boost extra = boosts.at("gem_chance");
  extra.code = "from_a_later_version";
  // Erasing and inserting again moves gem_chance to the end, behind the unknown code. The copy in
  // extra was taken before the erase.
  boosts.erase("gem_chance");
  boosts.insert("from_a_later_version", extra);
  boosts.insert("gem_chance", Boosts().boosts[1]);
  boosts.at("gem_chance").level = 7;
  // This is the float just above 0.35f, so writing it with fewer digits would change it.
  boosts.at("gem_chance").value = 0.35000002f;

  SaveRecords::Problems problems;
  const auto read = SaveRecords::BoostsFromJson(ThroughText(SaveRecords::ToJson(boosts)), BoostTable(), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(read == boosts);

  OrderedMap<std::string, PrestigePerk> perks;
  for (const PrestigePerk& perk : PrestigePerks().perks) perks.insert(perk.code, perk);
  perks.at("ball_speed").level = 3;
  // The fallback table is empty here, so every field has to come from the saved text.
  const auto readPerks = SaveRecords::PrestigePerksFromJson(ThroughText(SaveRecords::ToJson(perks)), {}, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(readPerks == perks);
}

TEST(SaveRecords, ADamagedMapKeepsWhatItCanAndSaysWhatItDropped) {
  // The map is saved as a list of records, each carrying its own code; that is why the damage
  // below is done by index.
  json saved = SaveRecords::ToJson(OrderedMap<std::string, Boost>{{"offline_income", Boosts().boosts[3]}});
  saved[0]["level"] = "three";          // wrong type: the table's level
  saved[0].erase("valueUnit");          // missing: the table's unit
  saved.push_back(json{{"level", 1}});  // no code: dropped
  saved.push_back(saved[0]);            // a repeat: dropped
  saved.push_back(42);                  // not a record: dropped

  SaveRecords::Problems problems;
  const auto read = SaveRecords::BoostsFromJson(saved, BoostTable(), problems);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(read.at("offline_income") == Boosts().boosts[3]);
  // One problem for each damage above. The repeated record has the bad level and the missing unit
  // too, but it is dropped whole and counts once.
  EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);

  problems.clear();
  // An object in place of the list gives an empty map, not the table's boosts, and a single
  // problem.
  EXPECT_TRUE(SaveRecords::BoostsFromJson(json{{"a", 1}}, BoostTable(), problems).empty());
  EXPECT_EQ(problems, (SaveRecords::Problems{"the boosts is not a list"}));
}

TEST(SaveRecords, NumbersOutsideTheirFieldsTypeAreNotUsed) {
  SeriazibleBallInfo fallback;
  fallback.count = 1;
  fallback.speed = 2.0f;
  // The count exceeds 2'147'483'647 and the speed exceeds the largest float, about 3.4e38, so the
  // fallback's 1 and 2.0 are used instead of a wrapped or infinite number. Power and name were not
  // set in the fallback and end as its defaults, 0 and an empty string.
  const json saved{{"count", 3'000'000'000LL}, {"speed", 1e300}, {"power", 2.5}, {"name", 7}};
  SaveRecords::Problems problems;
  const SeriazibleBallInfo read = SaveRecords::BallInfoFromJson(saved, fallback, "ball", problems);
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(read.speed, 2.0f);
  EXPECT_EQ(read.power, 0) << "a fraction is not a whole number";
  EXPECT_EQ(read.name, "");
}

}  // namespace
