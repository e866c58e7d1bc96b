#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "persistence/SaveManager.h"
#include "platform/Keyboard.h"
#include "playfield/Game.h"
#include "progression/Statistics.h"
#include "support/SavedGameFixture.h"
#include "ui/StatisticsPanel.h"

namespace {

Statistics& Counted() { return *Statistics::current; }

void CopyFigures(const Statistics& from, Statistics& to) {
  to.playSteps = from.playSteps;
  to.levelsCompleted = from.levelsCompleted;
  to.blocksBroken = from.blocksBroken;
  to.moneyEarned = from.moneyEarned;
  to.prestiges = from.prestiges;
  to.bestIncomeRate = from.bestIncomeRate;
  to.ballsBought = from.ballsBought;
  to.gemsEarned = from.gemsEarned;
  to.incomeHistory = from.incomeHistory;
  to.minuteIncome = from.minuteIncome;
}

/// The statistics in the real game, on a save file of the test's own, driven as a player drives
/// it: the window from the settings, the counts from the field, the shop and the prestige panel.
class StatisticsSceneTest : public SavedGameFixture {
 protected:
  void OpenTheWindow() {
    ASSERT_TRUE(Press("settings_button"));
    ASSERT_TRUE(PressUnder("settings", "statistics_button"));
    ASSERT_TRUE(Shown("statistics"));
    Frames(1);  // the window writes its figures while it shows
  }
  std::string Figure(const std::string& name) {
    return Under("stat_" + name, "value").GetComponent<platform::Text>()->text;
  }
  /// The chart's bars that show, oldest first, with their heights in canvas units.
  std::vector<float> BarsShown() {
    std::vector<float> heights;
    for (const platform::GameObject* bar : Object("statistics").GetComponent<StatisticsPanel>()->bars) {
      if (bar->ActiveInHierarchy()) heights.push_back(bar->rect.sizeDelta.y);
    }
    return heights;
  }
  float FullBar() { return Object("statistics").GetComponent<StatisticsPanel>()->chartHeight; }

 public:
  // What a player does; public for the table of cases below.
  void BuyBasicBalls(int count) {
    ASSERT_TRUE(Press("balls_button"));
    for (int i = 0; i < count; ++i) {
      GameEvents::current->ChangeMoney(1000, false);
      ASSERT_TRUE(PressUnder("ball_row_basic", "buy_button"));
      Frames(1);
    }
    ASSERT_TRUE(Press("balls_button"));
  }
  void UnlockAKind() {
    ASSERT_TRUE(Press("balls_button"));
    GameEvents::current->ChangeMoney(150, false);
    ASSERT_TRUE(PressUnder("unlock_row", "unlock_button"));
    ASSERT_TRUE(PressUnder("unlock_ball", "unlock_choice_1"));
    Frames(1);
    ASSERT_TRUE(Press("balls_button"));
  }
  void Prestige() {
    GameEvents::current->ChangeMoney(10'000'000, true);
    ASSERT_TRUE(Press("prestige_button"));
    ASSERT_TRUE(Press("prestige_start"));
    ASSERT_TRUE(Press("prestige_confirm"));
    Frames(1);
  }
  void BombTheLevel() {
    Game::current->BlowUpLevel();
    Seconds(1.0);  // past the pause before the next level
  }
};

TEST_F(StatisticsSceneTest, TheSettingsOpenTheWindowAndEscapeClosesIt) {
  OpenTheWindow();
  EXPECT_FALSE(Shown("settings")) << "one window replaces the other";
  EXPECT_TRUE(Shown("dismiss_overlay"));
  // A new game: nothing played, and the chart says how it fills.
  EXPECT_EQ(Figure("time_played"), "0 s");
  EXPECT_EQ(Figure("money_earned"), "$0");
  EXPECT_EQ(Figure("best_income"), "$0/sec");
  EXPECT_TRUE(BarsShown().empty());
  EXPECT_TRUE(Shown("chart_note"));
  EXPECT_EQ(TextOf("chart_top"), "");

  // Back, by Esc or by its button, is the settings they were opened from; the field closes all.
  EXPECT_TRUE(scene->keyboard().Press(platform::Key::Escape));
  EXPECT_FALSE(Shown("statistics"));
  EXPECT_TRUE(Shown("settings"));
  EXPECT_TRUE(scene->keyboard().Press(platform::Key::Escape));
  EXPECT_FALSE(Shown("settings"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
  EXPECT_FALSE(scene->keyboard().Press(platform::Key::Escape)) << "nothing left open";

  OpenTheWindow();
  ASSERT_TRUE(PressUnder("statistics", "back"));
  EXPECT_FALSE(Shown("statistics"));
  EXPECT_TRUE(Shown("settings"));
  ASSERT_TRUE(PressUnder("settings", "statistics_button"));
  EXPECT_TRUE(Press("bomb_button")) << "the dimmed field below the window takes the tap";
  EXPECT_FALSE(Shown("statistics"));
  EXPECT_FALSE(Shown("settings"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
}

/// What a player does, and the balls and prestiges that must be counted for it. Blocks and levels
/// are checked against the field's and the game state's own counts of the run, which the balls
/// keep moving meanwhile.
struct PlayCase {
  const char* name;
  std::function<void(StatisticsSceneTest&)> play;
  std::int64_t ballsBought;
  std::int64_t prestiges;
  std::int64_t atLeastLevels;
};

// Failures name the case, not its bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class CountsFollowThePlay : public StatisticsSceneTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(CountsFollowThePlay, AsTheGameCountsIt) {
  const PlayCase& c = GetParam();
  const std::int64_t blocksBefore = Game::current->blocks;
  c.play(*this);
  if (HasFailure()) return;

  EXPECT_EQ(Counted().blocksBroken, Game::current->blocksBroken);
  EXPECT_EQ(Counted().levelsCompleted, GameState::current->levelsCompleted);
  EXPECT_GE(Counted().levelsCompleted, c.atLeastLevels);
  if (c.atLeastLevels > 0) {
    EXPECT_GE(Counted().blocksBroken, blocksBefore) << "the whole first level broke";
  }
  EXPECT_EQ(Counted().ballsBought, c.ballsBought);
  EXPECT_EQ(Counted().prestiges, c.prestiges);
}

const std::vector<PlayCase>& PlayCases() {
  static const std::vector<PlayCase> cases{
      PlayCase{"ABombBreaksALevel", [](StatisticsSceneTest& game) { game.BombTheLevel(); }, 0, 0, 1},
      PlayCase{"ThreeLevelsOfBombs",
               [](StatisticsSceneTest& game) {
                 for (int i = 0; i < 3; ++i) game.BombTheLevel();
               },
               0, 0, 3},
      PlayCase{"BallsBoughtInTheShop", [](StatisticsSceneTest& game) { game.BuyBasicBalls(3); }, 3, 0, 0},
      PlayCase{"AnUnlockedKindBringsItsFirstBall", [](StatisticsSceneTest& game) { game.UnlockAKind(); }, 1, 0, 0},
      PlayCase{"APrestigeCountsOnce", [](StatisticsSceneTest& game) { game.Prestige(); }, 0, 1, 0},
      PlayCase{"EverythingInOneWorldThenTheNext",
               [](StatisticsSceneTest& game) {
                 game.BombTheLevel();
                 game.BuyBasicBalls(2);
                 game.UnlockAKind();
                 game.Prestige();
                 game.BombTheLevel();
                 game.BuyBasicBalls(1);
               },
               4, 1, 2}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Play, CountsFollowThePlay, ::testing::ValuesIn(PlayCases()),
                         [](const ::testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

TEST_F(StatisticsSceneTest, MoneyEarnedAddsUpTheWorldsAPrestigeEnds) {
  BombTheLevel();  // pays the blocks' values and the level's bonus
  Prestige();
  // Everything earned so far, the blocks, the bonus and the prestige's threshold, was the first
  // world's.
  const std::int64_t firstWorld = Counted().moneyEarned;
  ASSERT_GT(firstWorld, 10'000'000);
  ASSERT_EQ(GameState::current->totalEarned, 0) << "the world starts again";
  GameEvents::current->ChangeMoney(1234, true);
  EXPECT_EQ(Counted().moneyEarned, firstWorld + GameState::current->totalEarned);
}

TEST_F(StatisticsSceneTest, ARestartShowsEveryFigureAndTheLastHourAsTheyWere) {
  // Three minutes of play with a bit of everything, then a quit.
  BuyBasicBalls(2);
  GameEvents::current->ChangeGems(4);
  Seconds(3 * 60.0);
  BombTheLevel();
  Prestige();
  Seconds(30.0);
  Statistics before;
  CopyFigures(Counted(), before);
  ASSERT_EQ(before.incomeHistory.size(), 3u);
  ASSERT_GT(before.blocksBroken, 0);
  ASSERT_GT(before.bestIncomeRate, 0.0);
  ASSERT_GT(before.minuteIncome, 0) << "the half minute under way has earned";
  ASSERT_TRUE(SaveManager::current->SaveGameState());

  Restart();
  const Statistics& after = Counted();
  EXPECT_EQ(after.playSteps, before.playSteps);
  EXPECT_EQ(after.levelsCompleted, before.levelsCompleted);
  EXPECT_EQ(after.blocksBroken, before.blocksBroken);
  EXPECT_EQ(after.moneyEarned, before.moneyEarned);
  EXPECT_EQ(after.prestiges, 1);
  EXPECT_EQ(after.bestIncomeRate, before.bestIncomeRate);
  EXPECT_EQ(after.ballsBought, 2);
  EXPECT_EQ(after.gemsEarned, before.gemsEarned);
  EXPECT_EQ(after.incomeHistory, before.incomeHistory);
  EXPECT_EQ(after.minuteIncome, before.minuteIncome);

  // The window shows them: the time in words, the chart's three minutes with the best one full.
  OpenTheWindow();
  EXPECT_EQ(Figure("time_played"), "3 min");
  EXPECT_EQ(Figure("prestiges"), "1");
  EXPECT_EQ(Figure("balls_bought"), "2");
  const std::vector<float> bars = BarsShown();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(*std::max_element(bars.begin(), bars.end()), FullBar());
  EXPECT_FALSE(Shown("chart_note"));
  EXPECT_EQ(
      TextOf("chart_top"),
      "$" + NumberFormatter::formatFloat(*std::max_element(after.incomeHistory.begin(), after.incomeHistory.end())) +
          "/sec");
}

}  // namespace
