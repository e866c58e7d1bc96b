#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Headless.h"
#include "app/SimulatedPlatform.h"
#include "app/WidgetKit.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "support/Shot.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A scratch folder of the test's own.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("pelloquay-headless-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

std::string TextOf(const platform::Scene& scene, const std::string& name) {
  for (const auto& object : scene.Objects()) {
    if (object->name == name) return object->GetComponent<platform::Text>()->text;
  }
  return "no object named " + name;
}

// From a "--seconds 0 --screenshot" run that showed the header's captions without their values
// and an empty field: no frame ran, so neither did any start step.
TEST_F(HeadlessTest, ARunOfNoSecondsStartsTheGameWithoutMovingGameTime) {
  SimulatedPlatform simulated{7};
  platform::Scene scene(simulated.platform, {1125, 2436});
  BuildGameScene(scene);
  CommandLine options;
  options.seconds = 0.0;
  options.screenshot = (folder / "first.png").string();

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PlayHeadless(scene, options, simulated.resources, simulated.log, folder / "save.db"), 0);
  const std::string printed = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(TextOf(scene, "money"), "$0");
  EXPECT_EQ(TextOf(scene, "money_per_sec"), "$0/sec");
  EXPECT_EQ(TextOf(scene, "level"), "1");
  EXPECT_EQ(TextOf(scene, "ball_count"), "1/50");
  EXPECT_FALSE(scene.FindComponents<Block>().empty()) << "the first level is on the field";
  EXPECT_EQ(scene.time().fixedStepCount(), 0);
  EXPECT_EQ(simulated.clock.UtcSeconds(), SimulatedPlatform::kStartTime);
  EXPECT_TRUE(fs::exists(options.screenshot));
  EXPECT_NE(printed.find("\"seconds\":0.0"), std::string::npos) << printed;
}

/// The game built next to this test program, run with these flags; its standard output and error
/// go to files in `run`.
int RunGame(const fs::path& run, const std::string& flags) {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pelloquay";
  if (!fs::exists(game)) {
    ADD_FAILURE() << "the game is not built beside the tests: " << game;
    return -1;
  }
  fs::create_directories(run);
  const std::string command = "'" + game.string() + "' --headless --assets '" + PELLOQUAY_SOURCE_ASSETS + "' --save '" +
                              (run / "save.db").string() + "' " + flags + " >'" + (run / "out.txt").string() + "' 2>'" +
                              (run / "err.txt").string() + "'";
  return std::system(command.c_str());
}

TEST_F(HeadlessTest, TwoRunsWithTheSameFlagsGiveTheSameSummaryAndTheSameScreenshotToTheByte) {
  // The bot decides on game time alone, so a run it plays repeats as exactly as one left alone.
  for (const std::string player : {"", "--bot "}) {
    const std::string flags = player + "--quiet --seconds 120 --seed 3 --start-time 1800000000 --screenshot ";
    const std::string label = player.empty() ? "alone" : "bot";
    const fs::path one = folder / (label + "-one"), two = folder / (label + "-two");
    for (const fs::path& run : {one, two}) {
      ASSERT_EQ(RunGame(run, flags + "'" + (run / "shot.png").string() + "'"), 0) << run;
    }

    const std::string summary = ReadFile(one / "out.txt");
    EXPECT_NE(summary.find("\"seconds\":120.0"), std::string::npos) << summary;
    EXPECT_EQ(ReadFile(two / "out.txt"), summary) << player;
    const std::string shot = ReadFile(one / "shot.png");
    EXPECT_GT(shot.size(), 1000u);
    EXPECT_TRUE(ReadFile(two / "shot.png") == shot) << "the screenshots differ " << player;
    EXPECT_EQ(ReadFile(one / "err.txt"), "") << "--quiet prints nothing";
  }
}

TEST_F(HeadlessTest, TheTerminalShowsThePlayersLinesAndTheLogBesideTheSaveHasEverything) {
  const fs::path shot = folder / "run" / "shot.png";
  ASSERT_EQ(RunGame(folder / "run", "--seconds 1 --seed 3 --screenshot '" + shot.string() + "'"), 0);
  EXPECT_EQ(ReadFile(folder / "run" / "err.txt"), "screenshot: " + shot.string() + "\n");

  const std::string log = ReadFile(folder / "run" / "pelloquay.log");
  EXPECT_NE(log.find("assets: "), std::string::npos) << log;
  EXPECT_NE(log.find("screenshot: " + shot.string()), std::string::npos) << log;

  ASSERT_EQ(RunGame(folder / "verbose", "--seconds 1 --seed 3 --verbose"), 0);
  EXPECT_EQ(ReadFile(folder / "verbose" / "err.txt"), ReadFile(folder / "verbose" / "pelloquay.log"))
      << "--verbose shows the full log";
}

// A --screenshot at the same path as --save wrote a PNG over the save, and a --log there would
// have appended lines to it. Either output is refused with a word and the run goes on without it;
// a headless run whose screenshot was refused fails, as one whose screenshot failed does.
TEST_F(HeadlessTest, AScreenshotOrALogNamingTheSaveIsRefusedAndTheSaveStaysADatabase) {
  const fs::path run = folder / "run";
  const std::string save = (run / "save.db").string();
  ASSERT_EQ(RunGame(run, "--seconds 1 --seed 3"), 0) << "the first run makes the save";

  struct Case {
    const char* flag;
    bool runSucceeds;
    std::string told;
  };
  const std::vector<Case> cases{
      {"--screenshot", false, "Warning: Screenshot not written: " + save + " is the save " + save},
      {"--log", true, "Warning: Not logging to " + save + ": it is the save " + save},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    const int code = RunGame(run, std::string("--seconds 1 --seed 3 ") + c.flag + " '" + save + "'");
    EXPECT_EQ(code == 0, c.runSucceeds) << code;
    EXPECT_NE(ReadFile(run / "err.txt").find(c.told), std::string::npos) << ReadFile(run / "err.txt");

    const std::string kept = ReadFile(save);
    EXPECT_EQ(kept.substr(0, 16), std::string("SQLite format 3") + '\0');
    EXPECT_EQ(kept.find("pelloquay "), std::string::npos) << "no log line in the save";
  }
}

/// The money in the summary the run printed as its last line.
std::int64_t SummaryMoney(const fs::path& run) {
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(run / "out.txt"), nullptr, false);
  return summary.is_object() && summary.contains("money") ? summary["money"].get<std::int64_t>() : -1;
}

TEST_F(HeadlessTest, ASecondRunOnTheSaveContinuesItAndAwayPaysTheTimeAway) {
  const fs::path run = folder / "run";
  ASSERT_EQ(RunGame(run, "--quiet --seconds 120 --seed 3 --start-time 1800000000"), 0);
  const std::int64_t first = SummaryMoney(run);
  ASSERT_GT(first, 0) << ReadFile(run / "out.txt");

  ASSERT_EQ(RunGame(run, "--seconds 0 --seed 3 --away 3600"), 0);
  const std::string log = ReadFile(run / "pelloquay.log");
  EXPECT_NE(ReadFile(run / "err.txt").find("--away: the clock starts 3600 s after the last save, at 1800003720"),
            std::string::npos)
      << ReadFile(run / "err.txt");
  EXPECT_NE(log.find("save file exists"), std::string::npos) << log;
  EXPECT_NE(log.find("been offline for: 3600"), std::string::npos) << log;
  // The earnings still on show at the end are paid before the last save: the summary has them.
  EXPECT_GT(SummaryMoney(run), first);
}

// From an --away run whose screenshot showed the field with the money already paid: the picture
// was taken after the quit, which collects the earnings on show and closes their panel.
TEST_F(HeadlessTest, TheScreenshotOfAnAwayRunShowsTheOfflineEarningsOnShowAtTheEnd) {
  const fs::path run = folder / "run";
  ASSERT_EQ(RunGame(run, "--quiet --seconds 60 --seed 3 --start-time 1800000000"), 0);
  const fs::path shotPath = run / "away.png";
  ASSERT_EQ(RunGame(run, "--quiet --seconds 1 --seed 3 --away 3600 --screenshot '" + shotPath.string() + "'"), 0);

  // The panel's Collect button, a wide green bar across the middle of the screen, where nothing
  // else of that green is drawn (the gem strip's buttons lie lower).
  const Shot shot(shotPath.string());
  ASSERT_TRUE(shot.Loaded()) << shotPath;
  const Rgb buy{static_cast<int>(kit::colors::kBuy.r * 255 + 0.5f), static_cast<int>(kit::colors::kBuy.g * 255 + 0.5f),
                static_cast<int>(kit::colors::kBuy.b * 255 + 0.5f)};
  const SDL_Rect collect = shot.Extent({0, 700, shot.Width(), 1200}, [buy](Rgb p) {
    return std::abs(p.r - buy.r) <= 6 && std::abs(p.g - buy.g) <= 6 && std::abs(p.b - buy.b) <= 6;
  });
  EXPECT_GT(collect.w, 600) << "no Collect button on the screenshot";
  EXPECT_GT(collect.h, 80);
}

TEST_F(HeadlessTest, ARunWithoutASaveFileTouchesNoSaveAndAwayHasNothingToStartFrom) {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pelloquay";
  const fs::path home = folder / "home";
  fs::create_directories(home);
  // The user's data folder is found through these; the log is sent elsewhere by --log.
  const std::string command = "HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() + "' '" +
                              game.string() + "' --headless --assets '" + PELLOQUAY_SOURCE_ASSETS +
                              "' --seconds 40 --seed 3 --away 60 --log '" + (folder / "log.txt").string() + "' >'" +
                              (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  EXPECT_NE(ReadFile(folder / "err.txt").find("--away: this save has no game yet to be away from"), std::string::npos)
      << ReadFile(folder / "err.txt");
  const std::string log = ReadFile(folder / "log.txt");
  EXPECT_NE(log.find("Saved game #1"), std::string::npos) << "it saved, in memory: " << log;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    EXPECT_FALSE(entry.is_regular_file()) << "written into the user's folders: " << entry.path();
  }
}

}  // namespace
