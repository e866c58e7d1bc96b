#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/BotChoices.h"
#include "core/Constants.h"
#include "progression/PrestigePerk.h"

namespace {

constexpr double kNoCap = std::numeric_limits<double>::infinity();

/// A roster entry as the game builds it: the starting kind from row 0 with its one ball, any
/// other kind from its unlock row with its first ball bought; then the purchases.
struct Entry {
  std::string kind;
  int row;
  int balls;
  int speedLevel;
  int powerLevel;
};

OrderedMap<std::string, BallInfo> Roster(const std::vector<Entry>& entries) {
  OrderedMap<std::string, BallInfo> roster;
  for (const Entry& entry : entries) {
    const bool starting = entry.row == 0;
    BallInfo info = BallInfo::FromTables(starting ? 1 : 0, Constants::BASE_PRICES[entry.row],
                                         Constants::BALL_VALUES.at(entry.kind));
    if (!starting) info.Buy();
    while (info.count < entry.balls) info.Buy();
    while (info.speedLevel < entry.speedLevel) info.BuySpeed();
    while (info.powerLevel < entry.powerLevel) info.BuyPower();
    roster.insert(entry.kind, info);
  }
  return roster;
}

struct ChoiceCase {
  const char* name;
  std::vector<Entry> roster;
  bool atBallLimit;
  double hitCap;
  std::string kind;
  Upgrade upgrade;
};

class UpgradeChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The roster's own prices: the gains per dollar below are worked out from them by hand.
TEST_P(UpgradeChoiceTest, PicksTheBestGainInIncomePerDollar) {
  const ChoiceCase& c = GetParam();
  const OrderedMap<std::string, BallInfo> roster = Roster(c.roster);
  const PriceLookup price = [&roster](const std::string& kind, Upgrade upgrade) {
    const BallInfo& info = roster.at(kind);
    return upgrade == Upgrade::Ball ? info.cost : upgrade == Upgrade::Speed ? info.speedCost : info.powerCost;
  };

  const auto best = BestUpgrade(UpgradeOptions(roster, c.atBallLimit, {.hitCap = c.hitCap}, price));
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->kind, c.kind);
  EXPECT_EQ(static_cast<int>(best->upgrade), static_cast<int>(c.upgrade));
}

INSTANTIATE_TEST_SUITE_P(
    Rosters, UpgradeChoiceTest,
    ::testing::Values(
        // Ball 1/$6 against speed 0.51/$5 and power 1/$10.
        ChoiceCase{"NewGameBuysASecondBall", {{"basic", 0, 1, 1, 1}}, false, kNoCap, "basic", Upgrade::Ball},
        // No ball at the limit: speed 0.102 a dollar against power 0.1.
        ChoiceCase{"AtTheBallLimitNoBall", {{"basic", 0, 1, 1, 1}}, true, kNoCap, "basic", Upgrade::Speed},
        // Five balls at speed 2.02: power adds 10.1 for $10, speed 2.55 for $16, a ball 2.02 for $65.
        ChoiceCase{"PowerWhileBlocksOutlastAHit", {{"basic", 0, 5, 3, 1}}, false, kNoCap, "basic", Upgrade::Power},
        // The same roster on blocks of 1 hit point: a second point of power breaks nothing more.
        ChoiceCase{"SpeedOnceAHitBreaksABlock", {{"basic", 0, 5, 3, 1}}, false, 1.0, "basic", Upgrade::Speed},
        // A fresh wrecking ball's power step (+471 for $150) beats every dear basic upgrade.
        ChoiceCase{"ANewKindsCheapUpgrade",
                   {{"basic", 0, 8, 5, 5}, {"wrecking", 1, 1, 1, 1}},
                   false,
                   kNoCap,
                   "wrecking",
                   Upgrade::Power},
        // On blocks of 50 hit points its 900 is already overkill: basic speed (20.4 for $52) wins.
        ChoiceCase{"OverkillIsWorthNothing",
                   {{"basic", 0, 8, 5, 5}, {"wrecking", 1, 1, 1, 1}},
                   false,
                   50.0,
                   "basic",
                   Upgrade::Speed}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PerkChoiceTest, TakesIncomeFirstThenPriceCutsThenTheRest) {
  struct Case {
    std::vector<std::string> offered;
    int chosen;
  };
  const std::vector<Case> cases{
      {{"ball_speed", "gem_chance"}, 0},     {{"offline_gem_chance", "ball_power"}, 1},
      {{"ball_cost", "ball_speed_cost"}, 0}, {{"level_completion", "ball_power_cost"}, 1},
      {{"no_such_perk", "next_perk"}, 1},    {{"gem_chance", "no_such_perk"}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePerk(c.offered), c.chosen) << c.offered[0] << " / " << c.offered[1];
}

TEST(KindChoiceTest, TakesTheFirstBallThatEarnsMostOnTheseBlocks) {
  struct Case {
    std::vector<std::string> offered;
    double hitCap;
    int chosen;
  };
  const std::vector<Case> cases{
      {{"sniper", "wrecking"}, kNoCap, 1},  // 0.54 x 900 against 1.38 x 4
      {{"sniper", "wrecking"}, 5.0, 0},     // a hit takes at most 5: 0.54 x 5 against 1.38 x 4
      {{"ping_pong", "scatter"}, kNoCap, 1},
      {{"ping_pong", "scatter"}, 1.0, 0},  // every hit breaks a block: speed alone counts
      {{"scatter"}, kNoCap, 0},
      {{}, kNoCap, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseKind(c.offered, {.hitCap = c.hitCap}), c.chosen) << c.hitCap;
}

TEST(PrestigePerkChoiceTest, BuysTheCheapestInOrderAndNeverTheOfflineCap) {
  // The table's order and starting price; `levels` says how many of each were bought (cost 8 + 5
  // per level), in the table's order.
  const std::vector<std::string> codes{"ball_speed", "ball_power", "ball_speed_cost",  "ball_power_cost",
                                       "ball_cost",  "max_balls",  "level_completion", "max_idle_time"};
  auto perks = [&](const std::vector<int>& levels) {
    OrderedMap<std::string, PrestigePerk> table;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      PrestigePerk perk;
      perk.code = codes[i];
      perk.level = levels[i];
      perk.currentCost = 8 + 5 * levels[i];
      table.insert(codes[i], perk);
    }
    return table;
  };
  struct Case {
    std::vector<int> levels;
    int points;
    std::optional<std::string> chosen;
  };
  const std::vector<Case> cases{
      {{0, 0, 0, 0, 0, 0, 0, 0}, 12, "ball_speed"},       {{1, 0, 0, 0, 0, 0, 0, 0}, 12, "ball_power"},
      {{1, 1, 0, 0, 0, 0, 0, 0}, 12, "level_completion"},  // before the price cuts
      {{1, 1, 0, 0, 0, 0, 1, 0}, 12, "ball_cost"},        {{1, 1, 1, 1, 1, 0, 1, 0}, 12, "max_balls"},
      {{1, 1, 1, 1, 1, 1, 1, 0}, 20, "ball_speed"},  // the offline cap at 8 is never bought
      {{1, 1, 1, 1, 1, 1, 1, 0}, 12, std::nullopt},       {{0, 0, 0, 0, 0, 0, 0, 0}, 7, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePrestigePerk(perks(c.levels), c.points), c.chosen) << c.points << " points";
  }
}

// The boost first and its price kept for it while it is off; above that, a bomb on a level that
// drags before the prestige is earned; the rest to pictures.
TEST(GemPlanTest, TheBoostFirstThenABombOnASlowLevelThenPictures) {
  struct Case {
    const char* what;
    GemView view;
    GemPlan plan;
  };
  const double slow = kBombAfterSeconds;
  const std::vector<Case> cases{
      {"too few for the boost: kept for it", {.gems = 9, .picturesLeft = 90}, {}},
      {"the boost, and a picture of the rest", {.gems = 13, .picturesLeft = 90}, {.incomeBoost = true, .pictures = 1}},
      {"the boost even with pictures to buy", {.gems = 10, .picturesLeft = 90}, {.incomeBoost = true}},
      {"above the reserve: pictures", {.gems = 16, .picturesLeft = 90}, {.incomeBoost = true, .pictures = 2}},
      {"boost running: pictures", {.gems = 7, .picturesLeft = 90, .boostRunning = true}, {.pictures = 2}},
      {"no pictures beyond the catalogue", {.gems = 9, .picturesLeft = 1, .boostRunning = true}, {.pictures = 1}},
      {"a slow level: the bomb before pictures",
       {.gems = 7, .picturesLeft = 90, .boostRunning = true, .levelSeconds = slow},
       {.bomb = true, .pictures = 1}},
      {"a level not yet slow: no bomb",
       {.gems = 3, .picturesLeft = 0, .boostRunning = true, .levelSeconds = slow - 1},
       {}},
      {"the prestige earned: no bomb",
       {.gems = 3, .picturesLeft = 0, .boostRunning = true, .levelSeconds = slow, .prestigeEarned = true},
       {}},
      {"the bomb never eats the boost's reserve", {.gems = 9, .picturesLeft = 0, .levelSeconds = slow}, {}},
      {"boost and bomb at once",
       {.gems = 13, .picturesLeft = 0, .levelSeconds = slow},
       {.incomeBoost = true, .bomb = true}},
  };
  for (const Case& c : cases) {
    const GemPlan plan = PlanGems(c.view);
    EXPECT_EQ(plan.incomeBoost, c.plan.incomeBoost) << c.what;
    EXPECT_EQ(plan.bomb, c.plan.bomb) << c.what;
    EXPECT_EQ(plan.pictures, c.plan.pictures) << c.what;
  }
}

}  // namespace
