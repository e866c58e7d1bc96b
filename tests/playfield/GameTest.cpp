#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "PlayfieldFixture.h"
#include "core/GameState.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "playfield/Grid.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

/// Level maps of a test's own, in a scratch assets folder that the platform reads while this
/// lives; the platform's own resources come back at the end.
class ScratchMaps {
 public:
  ScratchMaps(platform::Platform& platform, platform::Log& log)
      : platform_(platform), previous_(platform.resources), resources_(folder_, &log) {
    fs::create_directories(folder_ / "LevelMaps");
    platform_.resources = &resources_;
  }
  ~ScratchMaps() {
    platform_.resources = previous_;
    fs::remove_all(folder_);
  }
  ScratchMaps(const ScratchMaps&) = delete;
  ScratchMaps& operator=(const ScratchMaps&) = delete;

  void Write(const std::string& jsonFile, const std::string& text) const {
    std::ofstream(folder_ / "LevelMaps" / jsonFile, std::ios::binary) << text;
  }

 private:
  const fs::path folder_ = fs::temp_directory_path() / ("pelloquay-maps-" + std::to_string(::getpid()));
  platform::Platform& platform_;
  platform::Resources* previous_;
  platform::Resources resources_;
};

/// A picture without a single block: one row of empty cells.
constexpr const char* kBlankMap = R"({"rows": [{"pixels": ["#######", "#######", "#######"]}]})";
constexpr const char* kOneBlockMap = R"({"rows": [{"pixels": ["#######", "#FF0000"]}]})";

int WarningsSaying(const platform::Log& log, const std::string& text) {
  int count = 0;
  for (const platform::Log::Entry& entry : log.Captured())
    count += entry.warning && entry.text.find(text) != std::string::npos;
  return count;
}

class GameTest : public GameFixture {
 protected:
  Game& game() { return *Game::current; }
  GameState& state() { return *GameState::current; }

  /// Starts the given level afresh, as a load or a prestige would.
  void Restart(int level, int unlocked) {
    game().Reset();
    state().level = level;
    state().unlockedLevels = unlocked;
    state().brokenBlocks.clear();
    game().StartLevel();
    Frames(1);
  }
  std::vector<Block*> LiveBlocks() {
    std::vector<Block*> live;
    for (Block* block : scene->FindComponents<Block>()) {
      if (!block->destroyed) live.push_back(block);
    }
    return live;
  }
};

TEST_F(GameTest, TheFieldCyclesThroughTheUnlockedPictures) {
  const struct {
    int level;
    int unlocked;
    const char* picture;
  } cases[] = {{1, 10, "Game Boy"}, {7, 3, "Game Boy"}, {6, 3, "Smile"}, {12, 10, "Pineapple With Sunglasses"}};
  for (const auto& c : cases) {
    Restart(c.level, c.unlocked);
    EXPECT_EQ(game().currentLevel.name, c.picture) << "level " << c.level << " of " << c.unlocked;
    EXPECT_FALSE(game().currentLevel.pixels.empty());
  }
}

TEST_F(GameTest, ALevelStartsWithEveryOwnedBallAndItsBlocksCounted) {
  EXPECT_EQ(scene->FindAllWithTag("basic").size(), 1u);
  const std::vector<Block*> blocks = LiveBlocks();
  EXPECT_EQ(game().blocks, static_cast<int>(blocks.size()));
  EXPECT_GT(game().blocks, 0);
  const int total = std::accumulate(blocks.begin(), blocks.end(), 0,
                                    [](int sum, const Block* block) { return sum + block->hitPoints; });
  EXPECT_EQ(total, game().grid->gridValue);
}

TEST_F(GameTest, TheLastBlockEndsTheLevelPaysTheBonusAndStartsTheNextAtOnce) {
  std::vector<Block*> blocks = LiveBlocks();
  const std::int64_t levelValue = game().grid->gridValue;
  std::int64_t paid = 0;
  for (Block* block : blocks) {
    paid += block->hitPoints;
    block->DestoryBlock(true);
  }
  EXPECT_EQ(state().level, 2);
  EXPECT_EQ(state().money, paid + state().GetLevelBonus(levelValue));
  EXPECT_TRUE(state().brokenBlocks.empty()) << "the next level starts with nothing broken";
  EXPECT_EQ(game().currentLevel.name, "Pineapple With Sunglasses");
  EXPECT_TRUE(log.Contains("Level Complete bonus") || TextOf("toast_text").starts_with("Level Complete bonus: $"));
  Frames(1);
  EXPECT_EQ(game().blocks, static_cast<int>(LiveBlocks().size()));
  EXPECT_EQ(scene->FindAllWithTag("basic").size(), 1u) << "the old ball went, a new one came";
}

TEST_F(GameTest, TheBombPaysTheBlocksPlainlyAndTheNextLevelComesAfterThePause) {
  state().multipliers.adBonus = 2.0f;  // income would be doubled; the bomb's payout is not income
  const std::vector<Block*> blocks = LiveBlocks();
  const std::int64_t sum =
      std::accumulate(blocks.begin(), blocks.end(), std::int64_t{0},
                      [](std::int64_t total, const Block* block) { return total + block->hitPoints; });
  game().BlowUpLevel();
  EXPECT_EQ(state().money, sum);
  EXPECT_EQ(state().level, 1);
  Seconds(0.78);
  EXPECT_EQ(state().level, 1) << "the field stays empty during the pause";
  Seconds(0.04);
  EXPECT_EQ(state().level, 2);
  EXPECT_GT(game().blocks, 0);
}

TEST_F(GameTest, ALevelWithEveryBlockAlreadyBrokenEndsAtOnce) {
  const auto pixels = game().currentLevel.pixels;
  // With one picture unlocked the next level is the same picture, now with nothing broken.
  for (const int unlocked : {10, 1}) {
    game().Reset();
    state().level = 1;
    state().unlockedLevels = unlocked;
    for (std::size_t r = 0; r < pixels.size(); ++r) {
      for (std::size_t c = 0; c < pixels[r].size(); ++c) {
        if (pixels[r][c] != kEmptyPixel) state().brokenBlocks.emplace_back(static_cast<int>(c), static_cast<int>(r));
      }
    }
    game().StartLevel();
    EXPECT_EQ(state().level, 2) << unlocked << " unlocked";
    EXPECT_GT(game().blocks, 0) << unlocked << " unlocked";
    Frames(1);
  }
}

TEST_F(GameTest, BallCellsStayInsideTheGridAndOffThePicture) {
  for (int i = 0; i < 200; ++i) game().AddBall("basic");
  const float unit = game().blockUnit;
  for (platform::GameObject* ball : scene->FindAllWithTag("basic")) {
    const platform::Vec3 at = ball->Position();
    const float column = (at.x + (game().gridSizeX * 0.5f - 0.5f) * unit) / unit - 0.5f;
    const float row = (at.y + (game().gridSizeY * 0.5f - 0.5f) * unit) / unit - 0.5f;
    EXPECT_GE(column, -0.01f);
    EXPECT_LE(column, 13.01f) << "the rightmost grid column is never drawn";
    EXPECT_GE(row, -0.01f);
    EXPECT_LE(row, 48.01f) << "the top grid row is never drawn";
  }
}

// From a fault: after the bounded redraws the ball went to a random bottom-row cell unchecked and
// unlogged, on a block when the picture filled the bottom row too.
TEST_F(GameTest, TheFallbackBallCellIsCheckedAndLogged) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> empty;  // (map column, map row) left open in a full 15 × 50 map
    int column;                              // the ball's cell, or -1: any cell in the drawing range
    int row;
    const char* says;
  } cases[] = {
      {"bottom row open",
       {{0, 49},
        {1, 49},
        {2, 49},
        {3, 49},
        {4, 49},
        {5, 49},
        {6, 49},
        {7, 49},
        {8, 49},
        {9, 49},
        {10, 49},
        {11, 49},
        {12, 49},
        {13, 49},
        {14, 49}},
       -1,
       0,
       "in the bottom row"},
      {"one open cell", {{3, 20}}, 3, 29, "the empty cell (3, 29)"},
      {"no open cell", {}, -1, -1, "no empty cell anywhere in the grid"},
  };
  game().maxBallCellDraws = 0;  // straight to the fallback
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> full(50, std::vector<std::string>(15, "#FF0000"));
    for (const auto& [column, row] : c.empty)
      full[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kEmptyPixel;
    game().currentLevel.pixels = full;
    for (platform::GameObject* ball : scene->FindAllWithTag("basic")) scene->Destroy(*ball);
    Frames(1);
    log.StartCapture();

    game().AddBall("basic");

    const std::vector<platform::GameObject*> balls = scene->FindAllWithTag("basic");
    ASSERT_EQ(balls.size(), 1u) << c.name;
    const float unit = game().blockUnit;
    const platform::Vec3 at = balls.front()->Position();
    const int column = static_cast<int>(std::lround((at.x + (game().gridSizeX * 0.5f - 0.5f) * unit) / unit - 0.5f));
    const int row = static_cast<int>(std::lround((at.y + (game().gridSizeY * 0.5f - 0.5f) * unit) / unit - 0.5f));
    if (c.column >= 0) {
      EXPECT_EQ(column, c.column) << c.name;
    }
    if (c.row >= 0) {
      EXPECT_EQ(row, c.row) << c.name;
    }
    EXPECT_GE(column, 0) << c.name;
    EXPECT_LE(column, 13) << c.name;
    EXPECT_GE(row, 0) << c.name;
    EXPECT_LE(row, 48) << c.name;
    EXPECT_EQ(WarningsSaying(log, c.says), 1) << c.name;
  }
}

// From a fault: bounces keep each axis's speed, so a ball could miss the picture for hours. With
// this seed the first ball touches no block for over twenty minutes.
TEST_F(GameTest, ALostBallTurnsTowardABlockAfterAMinuteOfMissingThePicture) {
  const auto anyBlockTouched = [this] {
    if (!state().brokenBlocks.empty()) return true;
    const std::vector<Block*> blocks = LiveBlocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [](const Block* block) { return block->remainingHitPoints < block->hitPoints; });
  };
  Seconds(59);
  ASSERT_FALSE(anyBlockTouched()) << "the seed no longer starts with a lost ball: the case needs another";

  // A minute, then the flight to the block: the field is about 22 units tall at 0.9 units/s.
  Seconds(1 + 25);
  EXPECT_TRUE(anyBlockTouched());
}

TEST_F(GameTest, RemovingABallOfAKindNotOnTheFieldDoesNothing) {
  log.StartCapture();
  game().RemoveBall("wrecking");
  EXPECT_TRUE(log.Captured().empty());
  game().RemoveBall("basic");
  EXPECT_TRUE(log.Contains("ball destroyed"));
  Frames(1);
  EXPECT_TRUE(scene->FindAllWithTag("basic").empty());
}

// From a fault: the shake moved the block's object, which carries its static body, so a ball just
// leaving was touched again and hit twice.
TEST_F(GameTest, TheShakeMovesWhatIsDrawnNeverTheCollider) {
  Block& block = *LiveBlocks().front();
  const platform::Vec2 collider = block.Owner().body->Position();
  const platform::Vec3 sprite = block.mSprite->Owner().Position();
  const platform::Vec3 number = block.mText->Owner().Position();

  block.StartRoutine(block.Shake());
  bool spriteMoved = false;
  bool numberMoved = false;
  for (int frame = 0; frame < 12; ++frame) {
    Frames(1);
    EXPECT_EQ(block.Owner().body->Position(), collider) << "frame " << frame;
    EXPECT_EQ(block.Owner().Position().XY(), collider) << "frame " << frame;
    spriteMoved = spriteMoved || block.mSprite->Owner().Position() != sprite;
    numberMoved = numberMoved || block.mText->Owner().Position() != number;
  }
  EXPECT_TRUE(spriteMoved);
  EXPECT_TRUE(numberMoved) << "the number shakes with its block";
  EXPECT_EQ(block.mSprite->Owner().Position(), sprite) << "back in place after the shake";
  EXPECT_EQ(block.mText->Owner().Position(), number);
}

// From a fault: a valid map with no rows was played on the stand-in picture, as if unreadable.
TEST_F(GameTest, AValidMapWithNoRowsIsALevelWithNoBlocksThatEndsAtOnce) {
  ScratchMaps maps(platform, log);
  maps.Write("empty.json", R"({"rows": []})");
  maps.Write("one.json", kOneBlockMap);
  game().levels.levels[0].jsonFile = "empty.json";
  game().levels.levels[1].jsonFile = "one.json";
  log.StartCapture();

  Restart(1, 10);

  EXPECT_EQ(state().level, 2) << "the empty level ended at once";
  EXPECT_EQ(game().currentLevel.name, "Pineapple With Sunglasses");
  EXPECT_EQ(game().blocks, 1);
  EXPECT_EQ(WarningsSaying(log, "empty.json"), 0) << "a valid map is not reported as unreadable";
}

TEST_F(GameTest, AMissingPictureIsNamedInTheLogAndTheLevelStillPlays) {
  game().levels.levels[0].jsonFile = "no_such_picture.json";
  log.StartCapture();
  Restart(1, 10);
  EXPECT_TRUE(log.Contains("no_such_picture.json"));
  EXPECT_GT(game().blocks, 0);
}

TEST_F(GameTest, AMalformedPictureIsNamedInTheLogAndReadsAsEmpty) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-maps-" + std::to_string(::getpid()));
  fs::create_directories(folder / "LevelMaps");
  platform::Resources scratch(folder, &log);
  platform.resources = &scratch;

  const char* broken[] = {"not json at all", R"({"lines": []})", R"({"rows": [{"pixels": ["#FF0000", 7]}]})",
                          R"({"rows": {"pixels": []}})", ""};
  for (const char* text : broken) {
    std::ofstream(folder / "LevelMaps" / "broken.json") << text;
    log.StartCapture();
    const LevelStruct level("Broken", "broken_generated", "broken.json");
    EXPECT_TRUE(game().LoadPixels(level).empty()) << text;
    EXPECT_TRUE(log.Contains("broken.json")) << text;
  }
  platform.resources = &resources;
  fs::remove_all(folder);
}

// From a fault: a 100 MB map was read and parsed whole, growing the game's memory until the
// system stopped it.
TEST_F(GameTest, AMapFileOverAMegabyteIsRefusedUnreadAndPlayedOnTheStandIn) {
  ScratchMaps maps(platform, log);
  // A valid map with one block, padded past 1 MB with spaces.
  maps.Write("huge.json", std::string(kOneBlockMap) + std::string(1 << 20, ' '));
  game().levels.levels[0].jsonFile = "huge.json";
  log.StartCapture();

  EXPECT_TRUE(game().LoadPixels(game().levels.levels[0]).empty());
  EXPECT_EQ(WarningsSaying(log, "too large"), 1);
  EXPECT_GE(WarningsSaying(log, "huge"), 1);

  Restart(1, 10);
  EXPECT_EQ(game().blocks, 60) << "the stand-in picture";
}

// From a fault: maps far beyond the grid were placed whole, 10,000 × 25 of them.
TEST_F(GameTest, AMapBeyondTheGridIsCroppedToItsTopLeftWithOneWarning) {
  ScratchMaps maps(platform, log);
  nlohmann::json rows = nlohmann::json::array();
  for (int r = 0; r < 60; ++r) {
    std::vector<std::string> pixels;
    for (int c = 0; c < 20; ++c) pixels.push_back(fmt::format("#{:02X}{:02X}00", c, r));
    rows.push_back({{"pixels", pixels}});
  }
  maps.Write("wide.json", nlohmann::json{{"rows", rows}}.dump());
  const LevelStruct level("Wide", "wide_generated", "wide.json");
  log.StartCapture();

  const std::vector<std::vector<std::string>> pixels = game().LoadPixels(level);

  ASSERT_EQ(pixels.size(), 50u);
  for (const std::vector<std::string>& row : pixels) EXPECT_EQ(row.size(), 15u);
  EXPECT_EQ(pixels.front().front(), "#000000") << "the top-left is kept";
  EXPECT_EQ(pixels.back().back(), "#0E3100");
  EXPECT_EQ(WarningsSaying(log, "wide.json"), 1);
}

// From a fault: every block of a bad colour logged a warning of its own, with the whole text and
// its raw control bytes (375 lines for one map; a 100 MB string made a 100 MB line).
TEST_F(GameTest, BadColoursAreReportedOncePerMapCutAndEscapedAndShownInMagenta) {
  ScratchMaps maps(platform, log);
  const std::string bad = "\x01\xc3\xa9" + std::string(100, 'A');
  std::vector<std::string> row(12, bad);
  row[0] = "#FF0000";
  row[5] = "#GG0000";
  maps.Write("bad.json", nlohmann::json{{"rows", {{{"pixels", row}}, {{"pixels", row}}}}}.dump());
  game().levels.levels[0].jsonFile = "bad.json";
  log.StartCapture();

  Restart(1, 10);

  ASSERT_EQ(game().blocks, 24);
  EXPECT_EQ(WarningsSaying(log, "colour"), 1);
  ASSERT_EQ(WarningsSaying(log, "bad.json"), 1);
  for (const platform::Log::Entry& entry : log.Captured()) {
    if (entry.text.find("bad.json") == std::string::npos) continue;
    EXPECT_NE(entry.text.find("22 pixels"), std::string::npos) << entry.text;
    EXPECT_NE(entry.text.find("\\x01\\xc3\\xa9AAAA"), std::string::npos) << "escaped: " << entry.text;
    EXPECT_EQ(entry.text.find(std::string(41, 'A')), std::string::npos) << "cut: " << entry.text;
    EXPECT_EQ(entry.text.find('\x01'), std::string::npos);
  }
  int magenta = 0;
  for (const Block* block : LiveBlocks()) magenta += block->mSprite->color == platform::Color{1.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_EQ(magenta, 22);
}

// From a fault: starting a level with no block finished it and started the next from inside,
// without end, so a rotation of blank pictures overflowed the stack on the first frame.
class BlankPicturesTest : public GameTest {
 protected:
  void SetUp() override {
    for (const LevelStruct& level : Levels().levels) maps.Write(level.jsonFile, kBlankMap);
    GameTest::SetUp();
  }
  ScratchMaps maps{platform, log};
};

TEST_F(BlankPicturesTest, TenBlankPicturesAreEachTriedOnceAndLeaveAnEmptyFieldThatKeepsRunning) {
  // The first frame has returned.
  EXPECT_EQ(state().unlockedLevels, 10);
  EXPECT_EQ(state().level, 10) << "each unlocked picture tried once, the last one left on the field";
  EXPECT_EQ(WarningsSaying(log, "the field stays empty"), 1);
  EXPECT_EQ(game().blocks, 0);
  EXPECT_TRUE(scene->FindAllWithTag("block").empty());

  Seconds(5);
  EXPECT_EQ(state().level, 10) << "no level is started again frame after frame";
  EXPECT_EQ(WarningsSaying(log, "the field stays empty"), 1);
}

class FieldWithoutGridTest : public PlayfieldFixture {
 protected:
  platform::Resources assets{PELLOQUAY_SOURCE_ASSETS, &log};
};

TEST_F(FieldWithoutGridTest, ReturnsFromItsFirstFrameAndSaysWhyTheFieldStaysEmpty) {
  platform.resources = &assets;
  ASSERT_EQ(field->gridObject, nullptr);

  fieldScene.RunFrame(platform::Time::kFixedStep);  // the field's start step starts a level

  EXPECT_EQ(WarningsNaming("the field stays empty"), 1);
  EXPECT_EQ(field->blocks, 0);
  EXPECT_EQ(state->level, 1) << "no level can be played, so none is finished";
  fieldScene.RunFrame(platform::Time::kFixedStep);
  EXPECT_EQ(WarningsNaming("the field stays empty"), 1);
}

}  // namespace
