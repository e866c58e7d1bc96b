#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalancePlot.h"
#include "app/BalanceRecorder.h"
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Headless.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "playfield/Block.h"
#include "playfield/Game.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

/// The CSV's lines split into fields, the header first.
std::vector<std::vector<std::string>> ReadTable(const fs::path& path) {
  std::vector<std::vector<std::string>> table;
  for (const std::string& line : Split(ReadFile(path), '\n')) table.push_back(Split(line, ','));
  return table;
}

/// A scratch folder of the test's own, and the game as `--headless --bot --csv` builds it on a
/// simulated platform with a fixed seed and start time.
class BalanceRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("pelloquay-balance-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    options.headless = true;
    options.bot = true;
    options.csvPath = (folder / "run.csv").string();

    simulated = std::make_unique<SimulatedPlatform>(3);
    simulated->log.StartCapture();
    scene = std::make_unique<platform::Scene>(simulated->platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    bot = &AddBot(*scene);
    recorder = &AddBalanceRecorder(*scene);
  }
  void TearDown() override {
    scene.reset();
    simulated.reset();
    fs::remove_all(folder);
  }

  /// Plays `seconds` as the headless front-end does; returns the exit code, and the summary line
  /// it printed in `summary`.
  int Play(double seconds) {
    options.seconds = seconds;
    ::testing::internal::CaptureStdout();
    const int code = PlayHeadless(*scene, options, simulated->resources, simulated->log, folder / "save.db");
    summary = ::testing::internal::GetCapturedStdout();
    return code;
  }

  fs::path folder;
  CommandLine options;
  std::unique_ptr<SimulatedPlatform> simulated;
  std::unique_ptr<platform::Scene> scene;
  Bot* bot = nullptr;
  BalanceRecorder* recorder = nullptr;
  std::string summary;
};

// A quarter of an hour and half a minute: a row at the start, one per minute and one at the end,
// whose figures are those the summary gives.
TEST_F(BalanceRecorderTest, ARowAMinuteFromTheStartAndALastRowThatIsTheSummary) {
  // Every block a ball breaks pays through the bus as income, and nothing else does.
  std::int64_t paidBlocks = 0;
  GameEvents::current->onMoneyChange.Subscribe([&](std::int64_t, bool income) { paidBlocks += income ? 1 : 0; });
  ASSERT_EQ(Play(15 * 60 + 30), 0);

  const auto table = ReadTable(options.csvPath);
  ASSERT_EQ(table.size(), 1u + 16u + 1u) << "the header, 0 to 15 minutes and 930 s";
  EXPECT_EQ(ReadFile(options.csvPath).substr(0, BalanceCsvHeader().size()), BalanceCsvHeader());
  const std::vector<std::string>& header = table.front();
  auto column = [&](const std::vector<std::string>& row, const std::string& name) {
    const auto at = std::find(header.begin(), header.end(), name);
    return at == header.end() ? std::string("no column ") + name : row[static_cast<std::size_t>(at - header.begin())];
  };

  // Each row: all columns, on the minute, the kinds counted, and the run's totals never going back
  // (no prestige comes this early, which would start the world's earnings again).
  std::int64_t earned = -1, broken = -1;
  for (std::size_t index = 1; index < table.size(); ++index) {
    const std::vector<std::string>& row = table[index];
    SCOPED_TRACE("row " + std::to_string(index));
    ASSERT_EQ(row.size(), header.size());
    const std::string expectedSeconds = index + 1 < table.size() ? std::to_string((index - 1) * 60) : "930";
    EXPECT_EQ(column(row, "seconds"), expectedSeconds);
    EXPECT_EQ(column(row, "kindCount"), std::to_string(Split(column(row, "kinds"), '+').size()));
    EXPECT_EQ(column(row, "prestiges"), "0");
    EXPECT_GE(std::stoll(column(row, "totalEarned")), earned);
    EXPECT_GE(std::stoll(column(row, "blocksBroken")), broken);
    earned = std::stoll(column(row, "totalEarned"));
    broken = std::stoll(column(row, "blocksBroken"));
  }

  const nlohmann::json end = nlohmann::json::parse(summary, nullptr, false);
  ASSERT_TRUE(end.is_object()) << summary;
  const std::vector<std::string>& last = table.back();
  for (const char* name :
       {"level", "money", "totalEarned", "gems", "ownedBalls", "perksClaimed", "prestigeLevel", "prestigePoints"}) {
    EXPECT_EQ(column(last, name), end[name].dump()) << name;
  }
  EXPECT_DOUBLE_EQ(std::stod(column(last, "moneyPerSec")), end["moneyPerSec"].get<double>());
  std::string kinds;
  for (const auto& kind : end["kinds"]) kinds += (kinds.empty() ? "" : "+") + kind.get<std::string>();
  EXPECT_EQ(column(last, "kinds"), kinds);
  EXPECT_GE(end["kinds"].size(), 2u) << "the bot unlocked a kind: the column moved";
  EXPECT_GE(end["level"].get<int>(), 5) << "levels ended: the count went on across them";

  ASSERT_EQ(bot->tally.bombs, 0) << "a bomb breaks blocks without paying them as income";
  EXPECT_EQ(column(last, "blocksBroken"), std::to_string(paidBlocks));
}

// A bomb breaks every block at once without a hit: each one is counted all the same.
TEST_F(BalanceRecorderTest, BlocksABombBreaksAreCountedToo) {
  scene->RunStartSteps();
  scene->RunFor(5.0);
  const std::int64_t before = Game::current->blocksBroken;
  const std::int32_t onField = Game::current->blocks;
  ASSERT_GT(onField, 10);

  Game::current->BlowUpLevel();
  recorder->Finish();
  EXPECT_EQ(recorder->rows().back().blocksBroken, before + onField);
  EXPECT_EQ(Game::current->blocks, 0);
}

/// The game built next to this test program, run headless with these flags; its standard output
/// and error go to files in `run`.
int RunGame(const fs::path& run, const std::string& flags) {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pelloquay";
  if (!fs::exists(game)) {
    ADD_FAILURE() << "the game is not built beside the tests: " << game;
    return -1;
  }
  fs::create_directories(run);
  const std::string command = "'" + game.string() + "' --headless --bot --assets '" + PELLOQUAY_SOURCE_ASSETS +
                              "' --save '" + (run / "save.db").string() + "' " + flags + " >'" +
                              (run / "out.txt").string() + "' 2>'" + (run / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(BalanceRecorderTest, TwoRunsWithTheSameFlagsWriteTheSameTableToTheByte) {
  const std::string flags = "--quiet --seconds 150 --seed 5 --start-time 1800000000 --csv ";
  for (const char* run : {"one", "two"}) {
    ASSERT_EQ(RunGame(folder / run, flags + "'" + (folder / run / "run.csv").string() + "'"), 0) << run;
  }
  const std::string table = ReadFile(folder / "one" / "run.csv");
  EXPECT_EQ(Split(table, '\n').size(), 1u + 3u + 1u) << table;
  EXPECT_TRUE(ReadFile(folder / "two" / "run.csv") == table) << "the tables differ";
  EXPECT_EQ(ReadFile(folder / "one" / "out.txt"), ReadFile(folder / "two" / "out.txt"));
}

// A table or plot named over the save would have replaced it after the whole run: it is refused
// before anything is played, as is one in a folder that is not there; a table that cannot be
// written after the run (a folder in its place) fails the run.
TEST_F(BalanceRecorderTest, ATableOrPlotOverTheSaveIsRefusedBeforePlayingAndAnUnwritableOneFails) {
  const fs::path run = folder / "run";
  const std::string save = (run / "save.db").string();
  const std::string table = (run / "run.csv").string();
  ASSERT_EQ(RunGame(run, "--seconds 1 --seed 3"), 0) << "the first run makes the save";

  struct Case {
    std::string flags;
    std::string told;
    bool played;
  };
  const std::vector<Case> cases{
      {"--csv '" + save + "'", "Not played: " + save + " is the save " + save, false},
      {"--csv '" + save + "-wal'", "Not played: " + save + "-wal is the save " + save, false},
      {"--csv '" + table + "' --plot '" + save + "'", "Not played: " + save + " is the save " + save, false},
      {"--csv '" + (run / "no-such-folder" / "run.csv").string() + "'",
       "Not played: the folder " + (run / "no-such-folder").string() + " of ", false},
      {"--csv '" + (run / "a-folder").string() + "'", "Balance table not written: cannot write ", true},
  };
  fs::create_directories(run / "a-folder");
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const Case& c = cases[index];
    SCOPED_TRACE(c.flags);
    const fs::path log = run / ("case-" + std::to_string(index) + ".log");
    EXPECT_EQ(RunGame(run, "--seconds 1 --seed 3 --log '" + log.string() + "' " + c.flags), 1);
    EXPECT_NE(ReadFile(run / "err.txt").find(c.told), std::string::npos) << ReadFile(run / "err.txt");
    EXPECT_EQ(ReadFile(run / "out.txt").find("\"seconds\""), std::string::npos) << "no summary of a failed run";
    EXPECT_EQ(ReadFile(log).find("bot: bought ") != std::string::npos, c.played) << ReadFile(log);
    EXPECT_EQ(ReadFile(save).substr(0, 16), std::string("SQLite format 3") + '\0');
    EXPECT_FALSE(fs::exists(table)) << "no table from a refused run";
  }
}

// Python and matplotlib are optional: without them the plot is not drawn, and the log says what
// is missing and how to get it.
TEST(BalancePlot, WithoutItsScriptOrItsInterpreterThePlotIsRefusedWithTheReason) {
  struct Case {
    const char* interpreter;
    fs::path script;
    const char* told;
  };
  const std::vector<Case> cases{
      {"python3", "/no/such/folder/plot_balance.py", "the script /no/such/folder/plot_balance.py is missing"},
      {"pelloquay-no-such-python", BalancePlotter::DefaultScript(),
       "pelloquay-no-such-python could not be started (No such file or directory); it needs Python 3 with "
       "matplotlib (bash scripts/install-deps.sh plot)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interpreter);
    platform::Log log;
    log.SetEchoToStderr(false);
    log.StartCapture();
    const BalancePlotter plotter{c.interpreter, c.script, true};
    const fs::path png = fs::temp_directory_path() / ("pelloquay-balance-plot-" + std::to_string(::getpid()) + ".png");
    EXPECT_FALSE(DrawBalancePlot(plotter, {"run.csv"}, png, log));
    EXPECT_TRUE(log.Contains(std::string("Balance plot not drawn: ") + c.told));
    EXPECT_FALSE(fs::exists(png));
  }
}

}  // namespace
