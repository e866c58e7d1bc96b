/*
 * Checks the state of the game's economy as bus events and direct calls change it. A test sets
 * fields on the state, raises an event or calls a method, and then compares the figures and often
 * the header texts derived from them. Income is multiplied and feeds a rate measured over time,
 * while fixed amounts reach the balance unchanged; both kinds of gain count toward the total
 * earned. The simulated clock stands still unless a test advances it, which makes the rate windows
 * exact.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/EconomyFixture.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "rewards/IncomeBoost.h"

namespace {

// The base fixture supplies the state, bus, clock, scene and log. The income boost is added only
// on request, so tests can also cover a scene that has none.
class GameStateTest : public EconomyFixture {
 protected:
  /// An income boost as the rewards panel will build it; tests set its multiplier.
  IncomeBoost& AddIncomeBoost() { return scene.CreateObject("IncomeBoost").AddComponent<IncomeBoost>(); }
};

TEST_F(GameStateTest, StartUpShowsANewGameInTheHeader) {
  EXPECT_EQ(GameState::current, state);
  EXPECT_EQ(state->lastGainsCheck, static_cast<std::int32_t>(kStartTime));
  EXPECT_EQ(state->multipliers, Multipliers());
  ASSERT_EQ(state->ballState.size(), 1u);
  EXPECT_EQ(Basic().count, 1);

  EXPECT_EQ(state->moneyText->text, "$0");
  EXPECT_EQ(state->gemText->text, "0");
  EXPECT_EQ(state->levelText->text, "1");
  EXPECT_EQ(state->ballCountText->text, "1/50");
  EXPECT_EQ(state->moneyPerSecText->text, "$0/sec");
  EXPECT_FLOAT_EQ(state->levelSlider->maxValue, 10.0f);
  EXPECT_FLOAT_EQ(state->levelSlider->value, 1.0f);
}

TEST_F(GameStateTest, EarnedIncomePassesTheAdBonusAndTheIncomeBoostInSinglePrecision) {
  IncomeBoost& incomeBoost = AddIncomeBoost();
  struct Case {
    float adBonus;
    int boost;
    std::int64_t earned;
    std::int64_t paid;
  };
  // The two factors multiply each other: 7 x 2 x 3 = 42. The last row loses one dollar even with
  // both factors at 1, because the amount still goes through a float, where 16777217 (2^24 + 1)
  // rounds to its even neighbour.
  const std::vector<Case> cases{
      {1.0f, 1, 7, 7},
      {2.0f, 1, 7, 14},
      {1.0f, 3, 7, 21},
      {2.0f, 3, 7, 42},
      {1.0f, 1, 16777217, 16777216},  // the first integer a float cannot hold
  };
  for (const Case& c : cases) {
    state->multipliers.adBonus = c.adBonus;
    incomeBoost.multiplier = c.boost;
    // Balances carry over from case to case, so the checks compare differences and not totals.
    const std::int64_t moneyBefore = state->money;
    const std::int64_t earnedBefore = state->totalEarned;

    bus->ChangeMoney(c.earned, true);

    EXPECT_EQ(state->money - moneyBefore, c.paid) << c.adBonus << " x " << c.boost << " on " << c.earned;
    EXPECT_EQ(state->totalEarned - earnedBefore, c.paid);
    EXPECT_EQ(state->moneyText->text, "$" + NumberFormatter::format(state->money));
  }
}

TEST_F(GameStateTest, WithoutAnIncomeBoostInTheSceneIncomeIsOnlyDoubledByTheAdBonus) {
  // A missing boost counts as a factor of 1, which gives 7 x 2 = 14.
  state->multipliers.adBonus = 2.0f;
  EXPECT_EQ(state->GetIncome(7), 14);
}

TEST_F(GameStateTest, FixedAmountsAreNotMultipliedButCountTowardPrestigeMultiplied) {
  struct Case {
    std::string what;
    float adBonus;
    std::int64_t change;
    bool income;
    std::int64_t moneyDelta;
    std::int64_t totalEarnedDelta;
  };
  // In the second row the balance grows by the plain 200, while the total earned grows by 200 x 2
  // = 400. Spending lowers the balance but never the total earned, so buying things does not cost
  // prestige progress.
  const std::vector<Case> cases{
      {"a bonus", 1.0f, 200, false, 200, 200},
      {"a bonus during the ad bonus", 2.0f, 200, false, 200, 400},
      {"spending", 2.0f, -50, false, -50, 0},
      {"income during the ad bonus", 2.0f, 7, true, 14, 14},
  };
  for (const Case& c : cases) {
    state->money = 1000;
    state->totalEarned = 0;
    state->multipliers.adBonus = c.adBonus;
    bus->ChangeMoney(c.change, c.income);
    EXPECT_EQ(state->money - 1000, c.moneyDelta) << c.what;
    EXPECT_EQ(state->totalEarned, c.totalEarnedDelta) << c.what;
  }
}

TEST_F(GameStateTest, TheIncomeRateIsMeasuredOverWindowsOfAtLeastFiveSeconds) {
  clock.Advance(4.0);
  bus->ChangeMoney(10, true);
  EXPECT_EQ(state->moneyPerSec, 0.0) << "a window of 4 seconds stays open";
  EXPECT_EQ(state->gainsIn10sec, 10);

  // This brings the window to exactly five seconds, the shortest that may close: (10 + 15) / 5 = 5
  // per second. Closing it empties the sum and starts the next window at the current time.
  clock.Advance(1.0);
  bus->ChangeMoney(15, true);  // closes the window, its own amount included
  EXPECT_DOUBLE_EQ(state->moneyPerSec, 5.0);
  EXPECT_EQ(state->moneyPerSecText->text, "$5/sec");
  EXPECT_EQ(state->gainsIn10sec, 0);
  EXPECT_EQ(state->lastGainsCheck, static_cast<std::int32_t>(kStartTime) + 5);

  // Neither spending nor a fixed gain feeds or closes a window.
  clock.Advance(100.0);
  // The window is 100 seconds old by now, so only the kind of the change, not its age, keeps these
  // two calls from closing it.
  bus->ChangeMoney(-1, false);
  bus->ChangeMoney(500, false);
  EXPECT_DOUBLE_EQ(state->moneyPerSec, 5.0);
  EXPECT_EQ(state->gainsIn10sec, 0);

  // After the long pause, the first income is divided by the whole pause.
  bus->ChangeMoney(50, true);
  // The window opened at second 5 and has lasted 100 seconds, so the rate is 50 / 100 = 0.5. The
  // 500 of the fixed gain is not in it. The formatter writes no digit before the point.
  EXPECT_DOUBLE_EQ(state->moneyPerSec, 0.5);
  EXPECT_EQ(state->moneyPerSecText->text, "$.5/sec");
}

TEST_F(GameStateTest, LevelValuesGrowByTenPercentAndHoldAtTheIntLimit) {
  struct Case {
    int level;
    int value;
  };
  // Level 1 is worth 200 and each level a tenth more: level 10 gives 200 x 1.1^9 = 471.59, cut to
  // 471. The value for level 100 lies slightly above the exact product of about 2505566, so a
  // change in precision or in the order of the arithmetic shows up there. Level 171 would be about
  // 2176647193, past the int range, and is held at the limit.
  const std::vector<Case> cases{
      {1, 200}, {2, 220}, {3, 242}, {10, 471}, {100, 2505571}, {170, 1978770176}, {171, 2147483647}, {5000, 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(state->getLevelTargetValue(c.level), c.value) << "level " << c.level;
}

TEST_F(GameStateTest, FinishingALevelPaysAFifthOfItsValueAndAnnouncesIt) {
  state->multipliers.adBonus = 2.0f;
  // The broken blocks belong to the level being finished. Two are recorded here so that the empty
  // list below shows that FinishLevel clears them for the next level.
  state->brokenBlocks = {{1, 2}, {3, 4}};
  EXPECT_EQ(state->GetLevelBonus(1000), 200);

  state->FinishLevel(1000);

  EXPECT_EQ(state->money, 200) << "the bonus is a fixed amount";
  EXPECT_EQ(state->totalEarned, 400) << "but it counts toward prestige multiplied";
  EXPECT_EQ(state->level, 2);
  EXPECT_EQ(state->levelsCompleted, 1);
  EXPECT_EQ(state->levelText->text, "2");
  // The slider follows the level, while its maximum stays at the next perk level, which is still
  // 10.
  EXPECT_FLOAT_EQ(state->levelSlider->value, 2.0f);
  EXPECT_FLOAT_EQ(state->levelSlider->maxValue, 10.0f);
  EXPECT_TRUE(state->brokenBlocks.empty());
  EXPECT_TRUE(ToastShown());
  EXPECT_EQ(ToastText(), "Level Complete bonus: $200");
}

TEST_F(GameStateTest, ALevelWithoutValueFinishesWithoutBonusOrToast) {
  state->brokenBlocks = {{0, 0}};
  // A value of 0 gives a bonus of 0. The level must still advance and drop its broken blocks; only
  // the payment and its message are left out.
  state->FinishLevel(0);

  EXPECT_EQ(state->level, 2);
  EXPECT_EQ(state->levelText->text, "2");
  EXPECT_TRUE(state->brokenBlocks.empty());
  EXPECT_EQ(state->money, 0);
  EXPECT_EQ(state->totalEarned, 0);
  EXPECT_FALSE(ToastShown());
  EXPECT_EQ(ToastText(), "");
}

TEST_F(GameStateTest, GemChangesUpdateTheBalanceAndItsShortText) {
  bus->ChangeGems(1500);
  EXPECT_EQ(state->gems, 1500);
  EXPECT_EQ(state->gemText->text, "1.5K");
  bus->ChangeGems(-1490);
  EXPECT_EQ(state->gems, 10);
  EXPECT_EQ(state->gemText->text, "10");

  // A damaged balance at the limit holds there instead of wrapping negative.
  state->gems = std::numeric_limits<std::int32_t>::max();
  bus->ChangeGems(5);
  EXPECT_EQ(state->gems, std::numeric_limits<std::int32_t>::max());
}

TEST_F(GameStateTest, AnUnknownBallKindIsReportedAndAddsNothing) {
  bus->IncreaseNumberOfBalls("laser");
  // The number of owned balls is kept apart from the per-kind entries, so both are checked: an
  // unknown kind must not raise the count or leave an entry behind.
  EXPECT_EQ(state->ownedBalls, 1);
  EXPECT_EQ(state->ballState.size(), 1u);
  EXPECT_TRUE(log.Contains("no ball kind 'laser'"));
}

TEST_F(GameStateTest, APrestigeRebuildsTheWorldButKeepsWhatOutlivesIt) {
  clock.Advance(60.0);
  // The fields are moved away from their new-game values, so that each check after the reset can
  // tell a restored field from one that was never touched.
  state->money = 5000;
  state->level = 37;
  state->gems = 12;
  state->totalEarned = 90000;
  state->gainsIn10sec = 30;
  state->moneyPerSec = 8.5;
  // This writes the old rate into the header. Without it the text would still read "$0/sec", and
  // the check after the reset would pass even if Reset left the text alone.
  state->UpdateMoneyPerSec();
  state->perkIndex = 3;
  state->nextPerkLevel = 40;
  state->previousPerkLevel = 30;
  state->ownedBalls = 9;
  state->maxBalls = 60;
  state->idleIncomeMultiplier = 0.7f;
  // The last argument is the ad bonus, the one multiplier that a reset keeps.
  state->multipliers = Multipliers(0.8f, 0.8f, 0.8f, 0.9f, 0.05f, 0.05f, 1.2f, 1.5f, 1.5f, 2.0f);
  state->prestigeLevel = 2;
  state->prestigePoints = 15;
  state->unlockedLevels = 14;
  state->maxIdleTime = 20000;
  state->wentOffline = 1234;
  state->brokenBlocks = {{1, 1}};
  state->levelsCompleted = 25;
  // The purchase changes the basic entry, so its later equality with a fresh one shows that Reset
  // rebuilds it and does not merely drop the other kinds.
  state->ballState.at("basic").Buy();
  state->ballState.insert("sniper",
                          BallInfo::FromTables(1, Constants::BASE_PRICES[1], Constants::BALL_VALUES.at("sniper")));

  state->Reset();

  EXPECT_EQ(state->level, 1);
  EXPECT_EQ(state->money, 0);
  EXPECT_EQ(state->totalEarned, 0);
  EXPECT_EQ(state->gainsIn10sec, 0);
  EXPECT_EQ(state->moneyPerSec, 0.0);
  EXPECT_EQ(state->perkIndex, 0);
  EXPECT_EQ(state->nextPerkLevel, 10);
  EXPECT_EQ(state->previousPerkLevel, 0);
  EXPECT_EQ(state->ownedBalls, 1);
  EXPECT_EQ(state->maxBalls, 50);
  EXPECT_FLOAT_EQ(state->idleIncomeMultiplier, 0.2f);
  // The rate window restarts at the moment of the reset. Otherwise the first income of the new
  // world would be divided by time spent in the old one.
  EXPECT_EQ(state->lastGainsCheck, static_cast<std::int32_t>(kStartTime) + 60);
  EXPECT_EQ(state->multipliers, Multipliers(1, 1, 1, 1, 0, 0, 1, 1, 1, 2.0f)) << "the ad bonus survives";
  EXPECT_TRUE(state->brokenBlocks.empty());
  ASSERT_EQ(state->ballState.size(), 1u);
  EXPECT_EQ(Basic(), BallInfo::FromTables(1, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at("basic")));

  // These values outlive the run, so they must still be what was set before the reset.
  EXPECT_EQ(state->gems, 12);
  EXPECT_EQ(state->prestigeLevel, 2);
  EXPECT_EQ(state->prestigePoints, 15);
  EXPECT_EQ(state->unlockedLevels, 14);
  EXPECT_EQ(state->maxIdleTime, 20000);
  EXPECT_EQ(state->levelsCompleted, 25) << "the run's count goes on across prestiges";
  EXPECT_EQ(state->wentOffline, 1234);

  EXPECT_EQ(state->moneyText->text, "$0");
  EXPECT_EQ(state->moneyPerSecText->text, "$0/sec") << "not the old world's rate";
  EXPECT_EQ(state->gemText->text, "12");
  EXPECT_EQ(state->levelText->text, "1");
  EXPECT_EQ(state->ballCountText->text, "1/50");
  EXPECT_FLOAT_EQ(state->levelSlider->maxValue, 10.0f);
  EXPECT_FLOAT_EQ(state->levelSlider->value, 1.0f);

  // Income in the new world is still doubled.
  bus->ChangeMoney(7, true);
  EXPECT_EQ(state->money, 14);
}

TEST_F(GameStateTest, TheSummaryIsOneJsonObjectOfTheHeadlineFigures) {
  state->money = 9000000000;
  state->level = 12;
  state->gems = 7;
  state->ownedBalls = 4;
  state->totalEarned = 9100000000;
  state->moneyPerSec = 2.5;
  state->prestigeLevel = 1;
  state->prestigePoints = 11;
  state->unlockedLevels = 11;
  state->perkIndex = 2;
  state->levelsCompleted = 30;
  // Roster order, not the order of the names: the JSON library would sort an object's keys.
  for (const char* kind : {"wrecking", "scatter"}) {
    state->ballState.insert(kind, BallInfo::FromTables(1, Constants::BASE_PRICES[1], Constants::BALL_VALUES.at(kind)));
  }

  // The text is parsed before comparing, so spacing and the order of the keys do not matter. The
  // order inside the "kinds" array does matter.
  const nlohmann::json summary = nlohmann::json::parse(state->SummaryJson(90.5));
  // The perks claimed come from perkIndex, and the seconds are the argument passed to SummaryJson.
  // Money and total earned are chosen beyond 32 bits to show that they are written in full.
  const nlohmann::json expected{
      {"level", 12},
      {"money", 9000000000},
      {"gems", 7},
      {"ownedBalls", 4},
      {"totalEarned", 9100000000},
      {"moneyPerSec", 2.5},
      {"prestigeLevel", 1},
      {"prestigePoints", 11},
      {"unlockedLevels", 11},
      {"perksClaimed", 2},
      {"prestigePerkLevels", 0},
      {"kinds", {"basic", "wrecking", "scatter"}},
      {"levelsCompleted", 30},
      {"seconds", 90.5},
  };
  EXPECT_EQ(summary, expected);
}

}  // namespace
