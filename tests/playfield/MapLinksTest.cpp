// A level map that is a link: one into the assets folder is played, one out of it is never read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "platform/Resources.h"

namespace {

using namespace fieldtest;

/// The first byte is one a JSON reader quotes back when it gives up ("last read: 'Z'").
constexpr const char* kPrivate = "Zprivate-5be2: a file of the player's, not a map";

struct LinkCase {
  const char* label;
  const char* target;  ///< where LevelMaps/game_boy.json points, from the scratch folder
  int blocks;          ///< 60 is the stand-in picture
  const char* logged;  ///< the warning that names the map, or none
};

class MapLinksTest : public FieldFixture, public ::testing::WithParamInterface<LinkCase> {
 protected:
  void SetUp() override {
    FieldFixture::SetUp();
    folder = fs::temp_directory_path() / ("pelloquay-map-links-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "assets" / "LevelMaps");
    fs::create_directories(folder / "private");
    std::ofstream(folder / "private" / "notes.json") << kPrivate;
    std::ofstream(folder / "assets" / "LevelMaps" / "one.json") << kOneBlockMap;
    previous = platform.resources;
    assets = std::make_unique<platform::Resources>(folder / "assets", &log);
    platform.resources = assets.get();
  }
  void TearDown() override {
    platform.resources = previous;
    fs::remove_all(folder);
    FieldFixture::TearDown();
  }

  fs::path folder;
  platform::Resources* previous = nullptr;
  std::unique_ptr<platform::Resources> assets;
};

// From a fault: the link was followed, the private file read as a map, and its first byte shown
// in the log's complaint about a malformed map.
TEST_P(MapLinksTest, ALinkedMapIsPlayedOnlyWhenItStaysInTheAssetsFolder) {
  const LinkCase& c = GetParam();
  fs::create_symlink(folder / c.target, folder / "assets" / "LevelMaps" / "game_boy.json");
  ASSERT_EQ(game().levels.levels[0].jsonFile, "game_boy.json");
  log.StartCapture();

  Restart(1, 10);

  EXPECT_EQ(game().blocks, c.blocks);
  if (c.logged == nullptr) {
    EXPECT_EQ(WarningsSaying(log, "game_boy"), 0);
  } else {
    EXPECT_EQ(WarningsSaying(log, c.logged), 1);
    EXPECT_EQ(WarningsSaying(log, "The level map game_boy.json is missing"), 1) << "played on the stand-in";
  }
  for (const platform::Log::Entry& entry : log.Captured()) {
    EXPECT_EQ(entry.text.find("Zprivate"), std::string::npos) << entry.text;
    EXPECT_EQ(entry.text.find("'Z'"), std::string::npos) << entry.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Links, MapLinksTest,
                         ::testing::Values(LinkCase{"Inside", "assets/LevelMaps/one.json", 1, nullptr},
                                           LinkCase{"Outside", "private/notes.json", 60,
                                                    "Resource refused: LevelMaps/game_boy leads outside"},
                                           LinkCase{"OutsideAndMissing", "private/none.json", 60,
                                                    "LevelMaps/game_boy: it is a link that leads to nothing"}),
                         [](const ::testing::TestParamInfo<LinkCase>& param) {
                           return std::string(param.param.label);
                         });

}  // namespace
