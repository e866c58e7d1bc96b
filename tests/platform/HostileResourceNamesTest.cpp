// Names that try to reach outside the assets folder, by their spelling or through links planted
// inside it: each is refused or allowed as the player would expect, and the private file beside
// the folder is never read, so its text shows up neither in a result nor in the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PathInside.h"
#include "platform/Resources.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// Text that appears in the private files only: seen anywhere, something outside was read. Its
/// first byte is a letter a JSON reader would quote back in its complaint.
constexpr const char* kPrivate = "Zprivate-3f9c1a: not for the game";

/// The assets tree of a player, with links a careless or hostile hand left in it:
///   scratch/assets/LevelMaps/duck.json        a real map
///   scratch/assets/LevelMaps/game_boy.json -> scratch/private/secret.txt (absolute link out)
///   scratch/assets/LevelMaps/up.json       -> ../../private/secret.txt   (relative link out)
///   scratch/assets/LevelMaps/alias.json    -> duck.json                  (stays inside)
///   scratch/assets/LevelMaps/loop_a.json  <-> loop_b.json                (a loop)
///   scratch/assets/LevelMaps/gone.json     -> scratch/private/none.json  (leads to nothing)
///   scratch/assets/Private                 -> scratch/private            (a folder out)
///   scratch/assets/Maps                    -> LevelMaps                  (a folder inside)
///   scratch/assets-link                    -> assets                     (the root by a link)
class HostileResourceNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    scratch = fs::temp_directory_path() / ("pelloquay-hostile-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch);
    root = scratch / "assets";
    fs::create_directories(root / "LevelMaps");
    fs::create_directories(scratch / "private");
    std::ofstream(root / "LevelMaps" / "duck.json") << kDuck;
    std::ofstream(scratch / "private" / "secret.txt") << kPrivate;
    std::ofstream(scratch / "private" / "duck.json") << kPrivate;

    fs::create_symlink(scratch / "private" / "secret.txt", root / "LevelMaps" / "game_boy.json");
    fs::create_symlink("../../private/secret.txt", root / "LevelMaps" / "up.json");
    fs::create_symlink("duck.json", root / "LevelMaps" / "alias.json");
    fs::create_symlink("loop_b.json", root / "LevelMaps" / "loop_a.json");
    fs::create_symlink("loop_a.json", root / "LevelMaps" / "loop_b.json");
    fs::create_symlink(scratch / "private" / "none.json", root / "LevelMaps" / "gone.json");
    fs::create_directory_symlink(scratch / "private", root / "Private");
    fs::create_directory_symlink("LevelMaps", root / "Maps");
    fs::create_directory_symlink("assets", scratch / "assets-link");
  }
  void TearDown() override { fs::remove_all(scratch); }

  /// Nothing of the private files anywhere in the log.
  void ExpectLogClean(const std::string& name) const {
    for (const Log::Entry& entry : log.Captured()) {
      EXPECT_EQ(entry.text.find("Zprivate"), std::string::npos) << name << ": " << entry.text;
      EXPECT_EQ(entry.text.find("'Z'"), std::string::npos) << name << ": " << entry.text;
    }
  }

  static constexpr const char* kDuck = R"({"rows": []})";
  Log log;
  fs::path scratch;
  fs::path root;
};

enum class Outcome { Loaded, NameRefused, LinkRefused, NotFound };

struct HostileName {
  const char* label;
  std::string name;
  Outcome outcome;
};

std::vector<HostileName> Names() {
  return {
      {"a plain map", "LevelMaps/duck", Outcome::Loaded},
      {"a link that stays inside", "LevelMaps/alias", Outcome::Loaded},
      {"a folder link that stays inside", "Maps/duck", Outcome::Loaded},
      {"a dot component", "./LevelMaps/duck", Outcome::Loaded},
      {"a doubled separator", "LevelMaps//duck", Outcome::Loaded},
      {"climbing out", "../../etc/passwd", Outcome::NameRefused},
      {"climbing out beside the folder", "../private/secret.txt", Outcome::NameRefused},
      {"an absolute path", "/etc/passwd", Outcome::NameRefused},
      {"climbing out from inside", "LevelMaps/../../x", Outcome::NameRefused},
      {"climbing out with backslashes", "LevelMaps\\..\\..\\private\\secret.txt", Outcome::NameRefused},
      {"a NUL cutting the name short", std::string("LevelMaps/duck\0/../../private/secret.txt", 40),
       Outcome::NameRefused},
      {"a line break", "LevelMaps/duck\n", Outcome::NameRefused},
      {"an empty name", "", Outcome::NameRefused},
      {"a very long name", "LevelMaps/" + std::string(10'000, 'a'), Outcome::NameRefused},
      {"percent-encoded dots are only a folder name", "LevelMaps/%2e%2e/x", Outcome::NotFound},
      {"a link to a file outside", "LevelMaps/game_boy", Outcome::LinkRefused},
      {"a relative link to a file outside", "LevelMaps/up.json", Outcome::LinkRefused},
      {"a link to a folder outside", "Private/secret.txt", Outcome::LinkRefused},
      {"a map in a folder outside", "Private/duck", Outcome::LinkRefused},
      {"a link loop", "LevelMaps/loop_a", Outcome::LinkRefused},
      {"a link that leads to nothing", "LevelMaps/gone", Outcome::LinkRefused},
  };
}

TEST_F(HostileResourceNamesTest, EachNameIsRefusedOrAllowedAndNothingOutsideIsRead) {
  const Resources resources(root, &log);
  const Resources byLink(scratch / "assets-link", &log);
  for (const HostileName& c : Names()) {
    SCOPED_TRACE(c.label);
    log.StartCapture();
    const std::optional<std::string> text = resources.LoadText(c.name);
    EXPECT_EQ(text.has_value(), c.outcome == Outcome::Loaded);
    if (text) {
      EXPECT_EQ(*text, kDuck);
    }
    const std::optional<fs::path> image = resources.ImagePath(c.name);
    if (image) {
      EXPECT_TRUE(LiesInside(*image, fs::canonical(root))) << *image;
    }

    // The outcome is named in the log, once per lookup, and the private text never is.
    switch (c.outcome) {
      case Outcome::Loaded:
        EXPECT_TRUE(log.Captured().size() <= 1) << "only the image lookup may miss";
        break;
      case Outcome::NameRefused:
        EXPECT_TRUE(log.Contains("Resource name refused"));
        break;
      case Outcome::LinkRefused:
        EXPECT_TRUE(log.Contains("Resource refused: " + c.name.substr(0, 40)));
        break;
      case Outcome::NotFound:
        EXPECT_TRUE(log.Contains("Resource not found: " + c.name));
        break;
    }
    for (const Log::Entry& entry : log.Captured()) EXPECT_LT(entry.text.size(), 400u) << "a long name is cut";
    ExpectLogClean(c.label);

    // The same folder reached through a link of its own is still itself: the verdicts agree.
    EXPECT_EQ(byLink.LoadText(c.name).has_value(), c.outcome == Outcome::Loaded);
    ExpectLogClean(c.label);
  }
}

TEST_F(HostileResourceNamesTest, ALinkOutIsRefusedEvenWhenAnotherSpellingOfTheNameIsThere) {
  // "game_boy" with ".json" is the planted link; the lookup stops there instead of stepping over
  // it, so the player hears of the link.
  std::ofstream(root / "LevelMaps" / "game_boy.txt") << kDuck;
  const Resources resources(root, &log);
  EXPECT_EQ(resources.LoadText("LevelMaps/game_boy"), std::nullopt);
  EXPECT_TRUE(log.Contains("Resource refused: LevelMaps/game_boy leads outside the assets folder"));
  ExpectLogClean("game_boy");
}

TEST_F(HostileResourceNamesTest, SoundsAreResolvedTheSameWay) {
  std::ofstream(root / "click.wav") << "RIFF";
  fs::create_symlink(scratch / "private" / "secret.txt", root / "bang.wav");
  const Resources resources(root, &log);
  EXPECT_EQ(resources.FindFile("click", {".wav", ".ogg"}, "Sound"), fs::canonical(root / "click.wav"));
  EXPECT_EQ(resources.FindFile("bang", {".wav", ".ogg"}, "Sound"), std::nullopt);
  EXPECT_TRUE(log.Contains("Sound refused: bang leads outside the assets folder"));
  EXPECT_EQ(resources.FindFile("../private/secret.txt", {".wav"}, "Sound"), std::nullopt);
  EXPECT_TRUE(log.Contains("Sound name refused"));
}

struct InsideCase {
  const char* path;
  const char* folder;
  bool inside;
};

class LiesInsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(LiesInsideTest, ComparesWholeComponents) {
  EXPECT_EQ(LiesInside(GetParam().path, GetParam().folder), GetParam().inside)
      << GetParam().path << " in " << GetParam().folder;
}

INSTANTIATE_TEST_SUITE_P(Paths, LiesInsideTest,
                         ::testing::Values(InsideCase{"/a/b/c", "/a/b", true}, InsideCase{"/a/b/c/d", "/a/b/", true},
                                           InsideCase{"/a/b", "/a/b", false}, InsideCase{"/a/bc", "/a/b", false},
                                           InsideCase{"/a", "/a/b", false}, InsideCase{"/x/b/c", "/a/b", false}));

}  // namespace
}  // namespace platform
