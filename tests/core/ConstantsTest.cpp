/*
 * Pins the game's tuning table: the types, values and order of the constants that the economy is
 * computed from. Types are checked at compile time; the values are compared with literal copies
 * held here, so a deliberate change of balance has to be made in both places. The prestige lists
 * are also read through a small clamping helper, because they differ in length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Constants.h"

namespace {

// The types are part of the contract: the income and price formulas compute in exactly these.
static_assert(std::is_same_v<decltype(Constants::FORCE), const float>);
// The expected types spell out const because decltype of a constant keeps it; a mismatch stops the
// build instead of failing a test.
static_assert(std::is_same_v<decltype(Constants::MONEY), const int>);
static_assert(std::is_same_v<decltype(Constants::IDLE_INCOME_MULTIPLIER), const float>);
static_assert(std::is_same_v<decltype(Constants::GEM_CHANCE), const float>);
static_assert(std::is_same_v<decltype(Constants::MAX_IDLE_TIME), const int>);
// Requirements need 64 bits, as the last one is 1000000000000; rewards end at 100 and stay 32-bit.
// The value_type is the element type, without the const of the list itself.
static_assert(std::is_same_v<decltype(Constants::PRESTIGE_LEVELS)::value_type, std::int64_t>);
static_assert(std::is_same_v<decltype(Constants::PRESTIGE_REWARDS)::value_type, std::int32_t>);
static_assert(std::is_same_v<decltype(BallValue::costGrowthRate), double>);
static_assert(std::is_same_v<decltype(BallValue::speedIncreaseRate), float>);

/// How the prestige code reads both lists: each clamped to its own last index.
template <typename Table>
auto AtPrestigeLevel(const Table& table, int prestigeLevel) {
  // Level 30 reads index 27 of the 28 requirements (1000000000000) but index 30 of the 35 rewards
  // (60). The table must not be empty, or size() - 1 wraps around. A negative level becomes a huge
  // index in the cast and so lands on the last entry.
  return table[std::min(static_cast<std::size_t>(prestigeLevel), table.size() - 1)];
}

TEST(ConstantsTest, TimesAreTheDurationsTheyStandFor) {
  constexpr int kMinute = 60;
  constexpr int kHour = 60 * kMinute;
  // Written as products to keep the unit visible: 4 * kHour is 14400 seconds.
  EXPECT_EQ(Constants::MAX_IDLE_TIME, 4 * kHour);
  EXPECT_EQ(Constants::MIN_IDLE_TIME, kMinute);
  EXPECT_EQ(Constants::IDLE_GEMS_AFTER_SECONDS, 30 * kMinute);
  EXPECT_EQ(Constants::AD_BONUS_LIFETIME, 30 * kMinute);
  EXPECT_EQ(Constants::INCOME_BOOST_LIFETIME, 30 * kMinute);
  EXPECT_EQ(Constants::DAILY_BONUS_LIFETIME, 24 * kHour);
}

TEST(ConstantsTest, ANewGameStartsAtLevelOneWithOneBallAndNothingInTheBank) {
  EXPECT_EQ(Constants::MONEY, 0);
  EXPECT_EQ(Constants::GEMS, 0);
  EXPECT_EQ(Constants::LEVEL, 1);
  EXPECT_EQ(Constants::OWNED_BALLS, 1);
  EXPECT_EQ(Constants::MAX_BALLS, 50);
  EXPECT_EQ(Constants::UNLOCKED_LEVELS, 10);
  EXPECT_EQ(Constants::EARNINGS_RATE, 0.0f);
}

TEST(ConstantsTest, RatesAndPricesAreTheGamesNumbers) {
  EXPECT_EQ(Constants::FORCE, 45.0f);
  // The f suffix matters in these exact comparisons: 0.2f and the double 0.2 are different
  // numbers, so a plain 0.2 would not equal the float constant.
  EXPECT_EQ(Constants::IDLE_INCOME_MULTIPLIER, 0.2f);
  EXPECT_EQ(Constants::IDLE_GEM_CHANCE, 0.05f);
  EXPECT_EQ(Constants::GEM_CHANCE, 0.2f);
  EXPECT_EQ(Constants::LEVEL_COMPLETION, 0.2f);
  EXPECT_EQ(Constants::AD_BONUS_MULTIPLIER, 2.0f);
  EXPECT_EQ(Constants::BOMB_COST, 3);
  EXPECT_EQ(Constants::INCOME_BOOST_COST, 10);
  EXPECT_EQ(Constants::DAILY_BONUS_GEMS, 10);
}

TEST(ConstantsTest, AdUnitsHaveTheAdServiceForm) {
  // regex_match must cover the whole string, so extra characters before or after the unit fail
  // too. Only the form is checked, not the digits.
  const std::regex unitForm(R"(ca-app-pub-\d{16}/\d{10})");
  EXPECT_TRUE(std::regex_match(std::string(Constants::AD_UNIT_IOS), unitForm)) << Constants::AD_UNIT_IOS;
  EXPECT_TRUE(std::regex_match(std::string(Constants::AD_UNIT_ANDROID), unitForm)) << Constants::AD_UNIT_ANDROID;
}

TEST(ConstantsTest, PrestigeRequirementsInOrder) {
  const std::vector<std::int64_t> expected{
      10000000,    20000000,     30000000,     40000000,     50000000,     75000000,     100000000,
      200000000,   300000000,    400000000,    500000000,    750000000,    1000000000,   2000000000,
      3000000000,  4000000000,   5000000000,   6000000000,   7000000000,   8000000000,   9000000000,
      10000000000, 100000000000, 200000000000, 300000000000, 400000000000, 500000000000, 1000000000000};
  // Copied into a vector so that one comparison covers length, values and order.
  EXPECT_EQ(std::vector<std::int64_t>(Constants::PRESTIGE_LEVELS.begin(), Constants::PRESTIGE_LEVELS.end()), expected);
}

TEST(ConstantsTest, PrestigeRequirementsPastTwoBillionStayPositiveAndGrowing) {
  // A 32-bit list would turn these negative and make the prestige button light up at once.
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  // Index 14 holds 3000000000, the first entry above the 32-bit maximum of 2147483647; index 13,
  // at 2000000000, still fits.
  EXPECT_GT(Constants::PRESTIGE_LEVELS[14], kInt32Max);
  EXPECT_GT(Constants::PRESTIGE_LEVELS[15], Constants::PRESTIGE_LEVELS[14]);
  // is_sorted lets equal neighbours pass; the full list in the test above is what fixes each step.
  EXPECT_TRUE(std::is_sorted(Constants::PRESTIGE_LEVELS.begin(), Constants::PRESTIGE_LEVELS.end()));
  EXPECT_EQ(Constants::PRESTIGE_LEVELS[22], 10 * Constants::PRESTIGE_LEVELS[21]) << "a tenfold step, not 20000000000";
}

TEST(ConstantsTest, PrestigeRewardsInOrderWithTheDipAtLevelFourteen) {
  const std::vector<std::int32_t> expected{11, 15, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 34, 26, 38, 40, 42,
                                           43, 44, 45, 46, 47, 48, 49, 50, 52, 54, 56, 58, 60, 70, 80, 90, 100};
  EXPECT_EQ(std::vector<std::int32_t>(Constants::PRESTIGE_REWARDS.begin(), Constants::PRESTIGE_REWARDS.end()),
            expected);

  // Index 14 is the only entry below its predecessor.
  for (std::size_t i = 1; i < Constants::PRESTIGE_REWARDS.size(); ++i) {
    // Here 26 follows 34. Index 15 is still checked, against the dip: 38 is above 26.
    if (i == 14) continue;
    EXPECT_GT(Constants::PRESTIGE_REWARDS[i], Constants::PRESTIGE_REWARDS[i - 1]) << "index " << i;
  }
}

TEST(ConstantsTest, EachPrestigeListClampsAtItsOwnEnd) {
  struct Case {
    int prestigeLevel;
    std::int64_t requirement;
    std::int32_t reward;
  };
  // The levels sit around the edges: 14 is the reward dip, 27 the last requirement and 28 the
  // first level held at it, 34 the last reward and 35 the first level held there. From 28 to 34
  // the requirement stands still while the reward keeps growing.
  const std::vector<Case> cases{
      {13, 2000000000, 34},     {14, 3000000000, 26},      {15, 4000000000, 38},    {26, 500000000000, 52},
      {27, 1000000000000, 54},  {28, 1000000000000, 56},   {29, 1000000000000, 58}, {30, 1000000000000, 60},
      {31, 1000000000000, 70},  {32, 1000000000000, 80},   {33, 1000000000000, 90}, {34, 1000000000000, 100},
      {35, 1000000000000, 100}, {500, 1000000000000, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prestigeLevel);
    EXPECT_EQ(AtPrestigeLevel(Constants::PRESTIGE_LEVELS, c.prestigeLevel), c.requirement);
    EXPECT_EQ(AtPrestigeLevel(Constants::PRESTIGE_REWARDS, c.prestigeLevel), c.reward);
  }
}

TEST(ConstantsTest, BasePricesByUnlockPosition) {
  const std::vector<BasePrice> expected{
      {6, 5, 10}, {150, 150, 150}, {6000, 6000, 6000}, {125000, 125000, 125000}, {10000000, 10000000, 10000000}};
  // An assertion rather than an expectation: it ends the test on a length mismatch, before the
  // loop can index past the shorter list.
  ASSERT_EQ(Constants::BASE_PRICES.size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Constants::BASE_PRICES[row].unlockPrice, expected[row].unlockPrice);
    EXPECT_EQ(Constants::BASE_PRICES[row].speedPrice, expected[row].speedPrice);
    EXPECT_EQ(Constants::BASE_PRICES[row].powerPrice, expected[row].powerPrice);
  }
}

TEST(ConstantsTest, BallKindsInShopOrderWithTheirValues) {
  struct Row {
    std::string kind;
    BallValue value;
  };
  const std::vector<Row> expected{
      {"basic", {1.0f, 1, 1.81, 1.81, 1.81, 0.51f, 1.08f, "ball_2", "Basic Ball", "Just a plain old ball"}},
      {"sniper",
       {1.38f, 4, 1.81, 1.81, 1.81, 0.63f, 4.1f, "ball_1", "Sniper Ball", "Automatically targets the nearest block"}},
      {"scatter",
       {1.26f, 12, 1.81, 1.81, 1.81, 0.69f, 11.2f, "ball_3", "Scatter Ball",
        "Spawns smaller balls while bouncing off the wall"}},
      {"ping_pong",
       {6.0f, 1, 1.81, 2.31, 2.31, 1.3f, 1.0f, "ball_4", "Ping-Pong Ball", "Not too powerfull but crazy fast"}},
      {"wrecking",
       {0.54f, 900, 1.81, 1.91, 1.51, 0.33f, 873.0f, "ball_5", "Wrecking Ball", "Hella slow but packs a punch"}},
  };

  ASSERT_EQ(Constants::BALL_VALUES.size(), expected.size());
  std::size_t position = 0;
  // Walks the table in its own iteration order beside the expected rows, so moving a kind fails
  // even when its values are unchanged. The size check above keeps position within bounds.
  for (const auto& [kind, actual] : Constants::BALL_VALUES) {
    const Row& row = expected[position++];
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(kind, row.kind);
    // Compared field by field so that a failure names the field, with the kind from the trace. A
    // field added to BallValue needs a line of its own here.
    EXPECT_EQ(actual.initialSpeed, row.value.initialSpeed);
    EXPECT_EQ(actual.initialPower, row.value.initialPower);
    EXPECT_EQ(actual.costGrowthRate, row.value.costGrowthRate);
    EXPECT_EQ(actual.speedCostGrowthRate, row.value.speedCostGrowthRate);
    EXPECT_EQ(actual.powerCostGrowthRate, row.value.powerCostGrowthRate);
    EXPECT_EQ(actual.speedIncreaseRate, row.value.speedIncreaseRate);
    EXPECT_EQ(actual.powerIncreaseRate, row.value.powerIncreaseRate);
    EXPECT_EQ(actual.image, row.value.image);
    EXPECT_EQ(actual.niceName, row.value.niceName);
    EXPECT_EQ(actual.description, row.value.description);
  }
}

}  // namespace
