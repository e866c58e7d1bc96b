// Checks the level maps and thumbnails the game ships, as the field will read them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "authoring/RgbaImage.h"
#include "platform/HtmlColor.h"
#include "playfield/LevelStruct.h"
#include "playfield/Levels.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxColumns = 15;
constexpr std::size_t kMaxRows = 25;
constexpr int kMinBlocks = 25;
// Equal to 15 × 25, a field with every cell filled.
constexpr int kMaxBlocks = 375;
// Side of the square that one map cell takes up in a thumbnail.
constexpr int kCellPixels = 16;

struct ShippedMaps : ::testing::Test {
  const fs::path assets{PELLOQUAY_SOURCE_ASSETS};
  const Levels catalogue;

  fs::path MapOf(const LevelStruct& level) const { return assets / "LevelMaps" / level.jsonFile; }
  fs::path ThumbnailOf(const LevelStruct& level) const { return assets / "Levels" / (level.image + ".png"); }
  // The drawing shares the map's stem: a level whose map is x.json has its source in
  // art/levels/x.txt.
  fs::path SourceOf(const LevelStruct& level) const {
    return assets / "art/levels" / (fs::path(level.jsonFile).stem().string() + ".txt");
  }

  std::vector<fs::path> Maps() const {
    std::vector<fs::path> maps;
    // Iterating a directory that does not exist would throw, so that case returns an empty list.
    if (!fs::is_directory(assets / "LevelMaps")) return maps;
    for (const fs::directory_entry& file : fs::directory_iterator(assets / "LevelMaps")) {
      if (file.path().extension() == ".json") maps.push_back(file.path());
    }
    return maps;
  }

  // A file that cannot be opened yields an empty string, which ReadRows then reports as a parse
  // failure.
  static std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

/// The rows of a map as the field reads them (Game::LoadPixels), or a failure naming the fault.
::testing::AssertionResult ReadRows(const std::string& text, std::vector<std::vector<std::string>>& rows) {
  // A syntax error, a missing key and a pixel that is not a string all throw types derived from
  // this one exception. Rows are appended as they are read, so callers pass an empty vector and
  // use it only after success.
  try {
    const nlohmann::json map = nlohmann::json::parse(text);
    for (const nlohmann::json& row : map.at("rows")) {
      rows.push_back(row.at("pixels").get<std::vector<std::string>>());
    }
  } catch (const nlohmann::json::exception& error) {
    return ::testing::AssertionFailure() << "does not read as a level map: " << error.what();
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ShippedMaps, EveryMapIsAPlayablePictureOfTheCatalogue) {
  std::set<std::string> stems;
  for (const LevelStruct& level : catalogue.levels) stems.insert(fs::path(level.jsonFile).stem().string());

  for (const fs::path& map : Maps()) {
    SCOPED_TRACE(map.filename().string());
    EXPECT_TRUE(stems.contains(map.stem().string())) << "not a stem of the catalogue";

    std::vector<std::vector<std::string>> rows;
    // Stops the test at a map that does not read, since its rows could not be counted.
    ASSERT_TRUE(ReadRows(ReadText(map), rows));
    EXPECT_LE(rows.size(), kMaxRows);
    int blocks = 0;
    for (const std::vector<std::string>& row : rows) {
      EXPECT_LE(row.size(), kMaxColumns);
      for (const std::string& pixel : row) {
        // The empty marker is skipped before the colour check, so only real blocks are parsed and
        // counted.
        if (pixel == kEmptyPixel) continue;
        EXPECT_TRUE(platform::ParseHtmlColor(pixel).has_value()) << "\"" << pixel << "\" is not a colour";
        ++blocks;
      }
    }
    EXPECT_GE(blocks, kMinBlocks) << "too few blocks for a level";
    EXPECT_LE(blocks, kMaxBlocks);
  }
}

TEST_F(ShippedMaps, EachDrawnLevelHasItsMapAndAThumbnailOfItsSize) {
  // A single missing source makes this false; the loop then skips just the levels without one and
  // still checks the rest.
  const bool allDrawn = std::all_of(catalogue.levels.begin(), catalogue.levels.end(),
                                    [this](const LevelStruct& level) { return fs::exists(SourceOf(level)); });
  for (const LevelStruct& level : catalogue.levels) {
    // Until every picture is drawn, a level without a source plays without blocks; once all
    // are, the whole catalogue must ship.
    if (!allDrawn && !fs::exists(SourceOf(level))) continue;
    SCOPED_TRACE(level.name);

    std::vector<std::vector<std::string>> rows;
    // Checked before reading, so that an absent map is reported with the command that builds it
    // instead of as a parse error.
    ASSERT_TRUE(fs::is_regular_file(MapOf(level))) << MapOf(level) << " is missing: run build/level_art";
    ASSERT_TRUE(ReadRows(ReadText(MapOf(level)), rows));

    std::string error;
    const std::optional<RgbaImage> thumbnail = ReadImageFile(ThumbnailOf(level), error);
    ASSERT_TRUE(thumbnail) << error;
    // The map spans the field with the picture centred; the thumbnail is the picture alone.
    std::size_t first = kMaxColumns;
    std::size_t last = 0;
    for (const std::vector<std::string>& row : rows) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (row[c] == kEmptyPixel) continue;
        first = std::min(first, c);
        last = std::max(last, c);
      }
    }
    // Without a block, first keeps its start value of 15 and last stays 0, so this fails. It also
    // keeps the unsigned subtraction below from wrapping around.
    ASSERT_LE(first, last) << "no block in the map";
    // Blocks from column 2 to column 12 span 11 cells, so the thumbnail must be 176 pixels wide.
    // Empty columns on either side do not count.
    EXPECT_EQ(thumbnail->width, static_cast<int>(last - first + 1) * kCellPixels);
    // Rows are not trimmed as columns are: every row of the map counts, even an empty one, so 20
    // rows need 320 pixels.
    EXPECT_EQ(thumbnail->height, static_cast<int>(rows.size()) * kCellPixels);
  }
}

}  // namespace
