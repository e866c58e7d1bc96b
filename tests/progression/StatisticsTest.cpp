#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "progression/Statistics.h"

namespace {

/// The counter on the smallest scene it works in: the bus, the game state (which books the money
/// and measures the rate first) and the statistics, with no field, so no income arrives that the
/// test did not pay. The clock moves only when a test moves it.
class StatisticsTest : public ::testing::Test {
 protected:
  StatisticsTest() {
    log.SetEchoToStderr(false);
    Epoch::UseClock(&clock);
    scene.BeginLoad();
    state = &scene.CreateObject("game_state").AddComponent<GameState>();
    bus = &scene.CreateObject("game_events").AddComponent<GameEvents>();
    statistics = &scene.CreateObject("statistics").AddComponent<Statistics>();
    scene.EndLoad();
    scene.RunFrame(0.0f);  // the start steps, and no fixed step
  }
  ~StatisticsTest() override { Epoch::UseClock(nullptr); }

  /// Whole minutes of play, counted from the start.
  void PlayMinutes(int minutes) {
    for (int step = 0; step < minutes * Statistics::kStepsPerSample; ++step) scene.RunFrame(platform::Time::kFixedStep);
  }

  platform::Log log;
  platform::SimulatedClock clock{1'800'000'000.0};
  platform::Platform platform{.clock = &clock, .log = &log};
  platform::Scene scene{platform};
  GameState* state = nullptr;
  GameEvents* bus = nullptr;
  Statistics* statistics = nullptr;
};

TEST_F(StatisticsTest, EachMinuteOfPlayAddsTheRateOfTheIncomeEarnedInIt) {
  // Earned income counts toward the minute; a fixed amount (a level bonus) and spending do not.
  bus->ChangeMoney(6000, true);
  bus->ChangeMoney(3000, false);
  bus->ChangeMoney(-500, false);
  EXPECT_TRUE(statistics->incomeHistory.empty()) << "no sample before the minute is over";

  PlayMinutes(1);
  EXPECT_EQ(statistics->incomeHistory, std::deque<double>{100.0});
  EXPECT_EQ(statistics->minuteIncome, 0) << "the next minute starts from nothing";
  EXPECT_DOUBLE_EQ(statistics->PlaySeconds(), 60.0);

  // A minute that earns nothing is a bar of 0, not a gap.
  PlayMinutes(1);
  bus->ChangeMoney(1200, true);
  PlayMinutes(1);
  EXPECT_EQ(statistics->incomeHistory, (std::deque<double>{100.0, 0.0, 20.0}));
}

TEST_F(StatisticsTest, TheHistoryKeepsOnlyTheLastHour) {
  for (int minute = 0; minute < 61; ++minute) statistics->AddSample(minute);
  ASSERT_EQ(statistics->incomeHistory.size(), Statistics::kHistoryLength);
  EXPECT_EQ(statistics->incomeHistory.front(), 1.0) << "the oldest minute went";
  EXPECT_EQ(statistics->incomeHistory.back(), 60.0);

  // A rate that is not a number never reaches the chart or the save.
  statistics->AddSample(std::numeric_limits<double>::quiet_NaN());
  statistics->AddSample(-5.0);
  EXPECT_EQ(statistics->incomeHistory.back(), 0.0);
  EXPECT_EQ(statistics->incomeHistory[58], 0.0);
}

TEST_F(StatisticsTest, MoneyEarnedIsWhatTheWorldBooksThroughTheMultipliers) {
  state->multipliers.adBonus = 2.0f;
  bus->ChangeMoney(1000, true);
  bus->ChangeMoney(300, false);  // a bonus is multiplied too when it counts toward prestige
  bus->ChangeMoney(-700, false);
  EXPECT_EQ(statistics->moneyEarned, 2600);
  EXPECT_EQ(statistics->moneyEarned, state->totalEarned);
  EXPECT_EQ(statistics->minuteIncome, 2000) << "only earned income makes the minute's rate";
}

TEST_F(StatisticsTest, TheBestRateIsTheHighestTheHeaderShowedAndNeverFalls) {
  bus->ChangeMoney(100, true);  // opens the first measuring window
  clock.Advance(5.0);
  bus->ChangeMoney(500, true);  // 600 over 5 s
  EXPECT_DOUBLE_EQ(state->moneyPerSec, 120.0);
  EXPECT_DOUBLE_EQ(statistics->bestIncomeRate, 120.0);

  clock.Advance(10.0);
  bus->ChangeMoney(100, true);  // 100 over 10 s: the header drops, the best stays
  EXPECT_DOUBLE_EQ(state->moneyPerSec, 10.0);
  EXPECT_DOUBLE_EQ(statistics->bestIncomeRate, 120.0);
}

TEST_F(StatisticsTest, GemsCountWhenGainedNotWhenSpent) {
  bus->ChangeGems(10);
  bus->ChangeGems(-3);
  bus->ChangeGems(1);
  EXPECT_EQ(statistics->gemsEarned, 11);
  EXPECT_EQ(state->gems, 8);
}

TEST_F(StatisticsTest, ACountAtTheLimitHoldsThere) {
  statistics->blocksBroken = std::numeric_limits<std::int64_t>::max();
  statistics->moneyEarned = std::numeric_limits<std::int64_t>::max() - 10;
  bus->BlockDestroyed();
  bus->ChangeMoney(1000, true);
  EXPECT_EQ(statistics->blocksBroken, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(statistics->moneyEarned, std::numeric_limits<std::int64_t>::max());
}

TEST_F(StatisticsTest, AGoneCounterLeavesNoHandlerOnTheBus) {
  const std::size_t moneyHandlers = bus->onMoneyChange.HandlerCount();
  scene.Destroy(statistics->Owner());
  scene.RunFrame(0.0f);
  EXPECT_EQ(bus->onMoneyChange.HandlerCount(), moneyHandlers - 1);
  EXPECT_EQ(bus->onBlockDestroyed.HandlerCount(), 0u);
  EXPECT_EQ(bus->onPrestige.HandlerCount(), 0u);
  bus->ChangeMoney(10, true);  // reaches only the game state
  EXPECT_EQ(Statistics::current, nullptr);
}

}  // namespace
