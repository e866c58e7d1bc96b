// The field's reading of level maps: what a valid map gives, and what becomes of a missing,
// malformed, oversized or badly coloured one.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "platform/Sprite.h"
#include "playfield/Block.h"
#include "playfield/Game.h"

namespace {

using namespace fieldtest;

class MapLoadingTest : public FieldFixture {};

// From a fault: a valid map with no rows was played on the stand-in picture, as if unreadable.
TEST_F(MapLoadingTest, AValidMapWithNoRowsIsALevelWithNoBlocksThatEndsAtOnce) {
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

TEST_F(MapLoadingTest, AMissingPictureIsNamedInTheLogAndTheLevelStillPlays) {
  game().levels.levels[0].jsonFile = "no_such_picture.json";
  log.StartCapture();
  Restart(1, 10);
  EXPECT_TRUE(log.Contains("no_such_picture.json"));
  EXPECT_GT(game().blocks, 0);
}

TEST_F(MapLoadingTest, AMalformedPictureIsNamedInTheLogAndReadsAsEmpty) {
  ScratchMaps maps(platform, log);
  const char* broken[] = {"not json at all", R"({"lines": []})", R"({"rows": [{"pixels": ["#FF0000", 7]}]})",
                          R"({"rows": {"pixels": []}})", ""};
  for (const char* text : broken) {
    maps.Write("broken.json", text);
    log.StartCapture();
    const LevelStruct level("Broken", "broken_generated", "broken.json");
    EXPECT_TRUE(game().LoadPixels(level).empty()) << text;
    EXPECT_TRUE(log.Contains("broken.json")) << text;
  }
}

// From a fault: a 100 MB map was read and parsed whole, growing the game's memory until the
// system stopped it.
TEST_F(MapLoadingTest, AMapFileOverAMegabyteIsRefusedUnreadAndPlayedOnTheStandIn) {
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
TEST_F(MapLoadingTest, AMapBeyondTheGridIsCroppedToItsTopLeftWithOneWarning) {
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

  const auto rowsKept = static_cast<std::size_t>(game().gridSizeY);
  ASSERT_LT(rowsKept, 60u) << "the map must be taller than the grid";
  ASSERT_EQ(pixels.size(), rowsKept);
  for (const std::vector<std::string>& row : pixels) EXPECT_EQ(row.size(), 15u);
  EXPECT_EQ(pixels.front().front(), "#000000") << "the top-left is kept";
  EXPECT_EQ(pixels.back().back(), fmt::format("#0E{:02X}00", rowsKept - 1));
  EXPECT_EQ(WarningsSaying(log, "wide.json"), 1);
}

// From a fault: every block of a bad colour logged a warning of its own, with the whole text and
// its raw control bytes (375 lines for one map; a 100 MB string made a 100 MB line).
TEST_F(MapLoadingTest, BadColoursAreReportedOncePerMapCutAndEscapedAndShownInMagenta) {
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

}  // namespace
