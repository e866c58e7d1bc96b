/*
 * Writes statistics to an in-memory store and reads them back, first a complete set and then saves
 * damaged by hand. Reading fills an object the caller already has and reports damage in a list.
 * The table of cases pairs a function that writes the store with one that checks the result. Each
 * case starts from fully filled statistics, so a figure the read forgets to replace stands out
 * against the expected zero.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "persistence/StatisticsSave.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "progression/Statistics.h"

namespace {

using nlohmann::json;

/// Statistics with every figure set apart from the others, and a full hour of the chart.
void FillEveryField(Statistics& statistics) {
  statistics.playSteps = 123'456'789;
  statistics.levelsCompleted = 4321;
  statistics.blocksBroken = 9'876'543;
  // Too large for 32 bits, so a narrower type on the way would show.
  statistics.moneyEarned = 5'000'000'000'123;
  statistics.prestiges = 7;
  statistics.ballsBought = 654;
  statistics.gemsEarned = 321;
  statistics.bestIncomeRate = 12'345.678901234567;
  statistics.minuteIncome = 4242;
  // Cleared first, so the history holds exactly 60 entries whatever the object held before. They
  // run from 0.3 to about 65.2: never negative, since the read leaves negative rates out, and
  // mostly without an exact binary form, so rounding would show.
  statistics.incomeHistory.clear();
  for (int minute = 0; minute < 60; ++minute) statistics.incomeHistory.push_back(minute * 1.1 + 0.3);
}

class StatisticsSaveTest : public ::testing::Test {
 protected:
  // The log still records, but warnings the damaged saves provoke stay out of the test output.
  StatisticsSaveTest() { log.SetEchoToStderr(false); }

  platform::Log log;
  // Declared after the log because it is opened with it: members are built in this order and
  // destroyed in reverse, so the log outlives the store.
  std::unique_ptr<platform::SaveStore> store = platform::SaveStore::OpenInMemory(log);
  SaveRecords::Problems problems;
};

TEST_F(StatisticsSaveTest, EveryFigureAndTheWholeChartComeBackExactly) {
  Statistics saved;
  FillEveryField(saved);
  StatisticsSave::Write(*store, saved);

  // A fresh object, so every matching figure must have come from the store.
  Statistics loaded;
  StatisticsSave::Read(*store, loaded, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(loaded.playSteps, saved.playSteps);
  EXPECT_EQ(loaded.levelsCompleted, saved.levelsCompleted);
  EXPECT_EQ(loaded.blocksBroken, saved.blocksBroken);
  EXPECT_EQ(loaded.moneyEarned, saved.moneyEarned);
  EXPECT_EQ(loaded.prestiges, saved.prestiges);
  EXPECT_EQ(loaded.ballsBought, saved.ballsBought);
  EXPECT_EQ(loaded.gemsEarned, saved.gemsEarned);
  EXPECT_EQ(loaded.bestIncomeRate, saved.bestIncomeRate) << "bit for bit";
  EXPECT_EQ(loaded.minuteIncome, saved.minuteIncome);
  EXPECT_EQ(loaded.incomeHistory, saved.incomeHistory) << "bit for bit, in order";
}

/// A save written by hand and what the statistics hold after reading it.
struct ReadCase {
  const char* name;
  std::function<void(platform::SaveStore&)> write;
  std::function<void(const Statistics&)> check;
  // How many problems the read must report. A missing key gives none, and a damaged history gives
  // one however many of its entries are bad.
  std::size_t problems;
};

// Failures name the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class DamagedStatisticsTest : public StatisticsSaveTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DamagedStatisticsTest, AreReadAsFarAsTheyCanBeAndTheRestCountsFromNothing) {
  const ReadCase& c = GetParam();
  // Another game's figures first: a read must replace them all, not keep what it cannot read.
  Statistics statistics;
  FillEveryField(statistics);
  c.write(*store);
  StatisticsSave::Read(*store, statistics, problems);
  c.check(statistics);
  EXPECT_EQ(problems.size(), c.problems) << ::testing::PrintToString(problems);
}

const ReadCase kReadCases[] = {
    {"ASaveFromBeforeTheStatisticsStartsThemAtZero", [](platform::SaveStore& s) { s.SetLong("state_money", 500); },
     [](const Statistics& st) {
       EXPECT_EQ(st.playSteps, 0);
       EXPECT_EQ(st.levelsCompleted, 0);
       EXPECT_EQ(st.blocksBroken, 0);
       EXPECT_EQ(st.moneyEarned, 0);
       EXPECT_EQ(st.prestiges, 0);
       EXPECT_EQ(st.ballsBought, 0);
       EXPECT_EQ(st.gemsEarned, 0);
       EXPECT_EQ(st.minuteIncome, 0);
       EXPECT_EQ(st.bestIncomeRate, 0.0);
       EXPECT_TRUE(st.incomeHistory.empty());
     },
     0},
    {"ANegativeCountIsResetAndTheOthersKept",
     [](platform::SaveStore& s) {
       // Each figure is judged alone: the negative one falls to 0 and counts as one problem, while
       // its neighbour keeps its 3.
       s.SetLong("stats_blocks_broken", -4);
       s.SetLong("stats_prestiges", 3);
     },
     [](const Statistics& st) {
       EXPECT_EQ(st.blocksBroken, 0);
       EXPECT_EQ(st.prestiges, 3);
     },
     1},
    {"ABestRateThatIsNotANumberIsReset",
     [](platform::SaveStore& s) { s.SetDouble("stats_best_income_rate", std::numeric_limits<double>::infinity()); },
     [](const Statistics& st) { EXPECT_EQ(st.bestIncomeRate, 0.0); }, 1},
    {"AHistoryThatIsNotAListIsEmptied",
     [](platform::SaveStore& s) {
       // An object is not searched for usable numbers; the whole history is emptied.
       s.SetJson("stats_income_history", json{{"minute", 3}});
     },
     [](const Statistics& st) { EXPECT_TRUE(st.incomeHistory.empty()); }, 1},
    {"HistoryEntriesThatAreNotRatesAreLeftOut",
     [](platform::SaveStore& s) {
       // Text, null and the negative rate go, while 1.5 and 4 stay in their order, the integer
       // read as 4.0. Three entries are lost, but one problem is reported.
       s.SetJson("stats_income_history", json::array({1.5, "fast", -2.0, nullptr, 4}));
     },
     [](const Statistics& st) {
       EXPECT_EQ(st.incomeHistory, (std::deque<double>{1.5, 4.0}));
     },
     1},
    {"AHistoryLongerThanAnHourKeepsItsLastHour",
     [](platform::SaveStore& s) {
       json samples = json::array();
       // Minutes 0 to 74 make 75 samples, and 75 - 60 = 15 are dropped from the front, so the
       // oldest one left is 15 and the newest 74. The cut counts as a problem although each sample
       // is valid.
       for (int minute = 0; minute < 75; ++minute) samples.push_back(minute);
       s.SetJson("stats_income_history", samples);
     },
     [](const Statistics& st) {
       // Stops the check if the size is wrong, because front and back on an empty deque are
       // undefined. It leaves only this function; the caller still compares the problem count.
       ASSERT_EQ(st.incomeHistory.size(), 60u);
       EXPECT_EQ(st.incomeHistory.front(), 15.0);
       EXPECT_EQ(st.incomeHistory.back(), 74.0);
     },
     1},
};

// Each case's name becomes part of a test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Saves, DamagedStatisticsTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

}  // namespace
