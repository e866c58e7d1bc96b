// A save whose ball records name their pictures by paths out of the assets folder: it loads, says
// the names were replaced, and every picture the screens then ask for lies in the assets folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/GameState.h"
#include "persistence/SaveRecords.h"
#include "platform/PathInside.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "support/SavedGameFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kPrivate = "Zprivate-a41d: the player's own file";

class HostilePictureNamesTest : public SavedGameFixture {
 protected:
  /// The kinds of the save, each with the picture name its record carries.
  struct Record {
    const char* kind;
    std::string image;
  };

  std::vector<Record> HostileRecords() const {
    const fs::path secret = folder / "secret.png";
    const fs::path balls = fs::canonical(fs::path(PELLOQUAY_SOURCE_ASSETS) / "Balls");
    return {{"basic", fs::relative(secret, balls).string()},  // "../../../tmp/…/secret.png"
            {"ping_pong", secret.string()},
            {"wrecking", std::string("ball_3\0/../../secret", 20)},
            {"sniper", "ball_1\\..\\..\\secret"},
            {"scatter", std::string(5000, 'x')}};
  }

  void WriteSave(const std::vector<Record>& records) {
    json kinds = json::array();
    for (const Record& record : records) {
      json ball = SaveRecords::ToJson(
          BallInfo::FromTables(1, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at(record.kind)).GetSeriazible());
      ball["image"] = record.image;
      store->SetJson(std::string("state_ballinfo_") + record.kind, ball);
      kinds.push_back(record.kind);
    }
    store->SetJson("state_unlocked_kinds", kinds);
  }
};

TEST_F(HostilePictureNamesTest, TheSaveLoadsWithTheTablesPicturesAndSaysSo) {
  std::ofstream(folder / "secret.png") << kPrivate;
  scene.reset();
  const std::vector<Record> records = HostileRecords();
  WriteSave(records);
  log.StartCapture();

  Restart();

  // Each record is kept, its picture name replaced by its kind's own, and the log says which.
  ASSERT_EQ(GameState::current->ballState.size(), records.size());
  for (const Record& record : records) {
    SCOPED_TRACE(record.kind);
    EXPECT_EQ(GameState::current->ballState.at(record.kind).image, Constants::BALL_VALUES.at(record.kind).image);
    EXPECT_TRUE(log.Contains(std::string("the '") + record.kind + "' balls have an unusable picture name"));
  }
  EXPECT_TRUE(log.Contains("Some saved values could not be read and were reset"));

  // What a screen would draw: every picture named lies in the assets folder, and nothing of the
  // private file reaches the log.
  const fs::path assets = fs::canonical(resources.root());
  for (const platform::Image* image : scene->FindComponents<platform::Image>()) {
    if (image->picture.empty()) continue;
    SCOPED_TRACE(image->picture);
    EXPECT_TRUE(platform::Resources::IsSafeName(image->picture));
    const std::optional<fs::path> found = resources.ImagePath(image->picture);
    if (found) {
      EXPECT_TRUE(platform::LiesInside(*found, assets)) << *found;
    }
  }
  for (const platform::Log::Entry& entry : log.Captured()) {
    EXPECT_EQ(entry.text.find("Zprivate"), std::string::npos) << entry.text;
    EXPECT_EQ(entry.text.find(std::string(1, '\0')), std::string::npos) << "a NUL raw in the log";
  }
}

TEST_F(HostilePictureNamesTest, AnOrdinaryPictureNameIsKept) {
  // Another kind's picture is odd but harmless: it stays what the save says.
  scene.reset();
  WriteSave({{"basic", "ball_3"}});
  Restart();
  EXPECT_EQ(GameState::current->ballState.at("basic").image, "ball_3");
  EXPECT_FALSE(log.Contains("unusable picture name"));
}

}  // namespace
