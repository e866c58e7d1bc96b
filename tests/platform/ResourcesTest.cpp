/*
 * Exercises resource lookup against real files in a scratch folder: reading text, resolving image
 * paths, refusing names that could leave the assets root, and choosing the assets folder itself.
 * The base fixture builds a small tree and captures the log, so a test can check both the result
 * and what was reported; an empty log is part of the expected result on success. The Locate tests
 * extend that fixture with an executable folder and control of an environment variable, and create
 * candidate folders to show which one wins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// A scratch folder holding an assets tree and, beside it, a file that no name may reach.
class ResourcesTest : public ::testing::Test {
 protected:
  // Capture starts before any Resources object exists, so every message a test causes is in the
  // log.
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    scratch = fs::temp_directory_path() / ("pelloquay-res-" + std::to_string(getpid()) + "-" + test->name());
    // Clears what an interrupted run with the same process id may have left, so that a stale file
    // cannot satisfy a lookup.
    fs::remove_all(scratch);
    root = scratch / "assets";
    Write("LevelMaps/monster_10.json", "{\"width\": 9}\r\n");
    Write("LevelMaps/empty.json", "");
    Write("Balls/ball_2.png", "png bytes");
    Write("Balls/plain", "no extension");
    // This normalises to secret.txt in the scratch folder, beside assets. The file has to exist:
    // otherwise the refusal tests would get nullopt merely because there was nothing to read.
    Write("../secret.txt", "outside the assets");
  }
  void TearDown() override { fs::remove_all(scratch); }

  // The name is normalised before its parent folders are made, which lets a name step out of the
  // root.
  void Write(const std::string& name, const std::string& text) {
    const fs::path path = (root / name).lexically_normal();
    fs::create_directories(path.parent_path());
    // Binary mode writes the \r\n of the test text unchanged. The stream is a temporary, so the
    // file is flushed and closed when this statement ends.
    std::ofstream(path, std::ios::binary) << text;
  }

  Log log;
  fs::path scratch;
  fs::path root;
};

TEST_F(ResourcesTest, LoadsTextExactly) {
  const Resources resources(root, &log);
  EXPECT_EQ(resources.LoadText("LevelMaps/monster_10.json"), "{\"width\": 9}\r\n");
  // An empty file gives an empty string, which is a different result from the nullopt of a missing
  // one.
  EXPECT_EQ(resources.LoadText("LevelMaps/empty.json"), "");
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(ResourcesTest, TextNamedWithoutItsExtensionFindsTheJsonFile) {
  const Resources resources(root, &log);
  EXPECT_EQ(resources.LoadText("LevelMaps/monster_10"), "{\"width\": 9}\r\n");
  EXPECT_EQ(resources.LoadText("Balls/plain"), "no extension") << "an exact name still wins";
  // The name is a prefix of monster_10, so this also shows that a partial name does not match.
  EXPECT_EQ(resources.LoadText("LevelMaps/monster_1"), std::nullopt);
  EXPECT_TRUE(log.Contains("Resource not found: LevelMaps/monster_1"));
}

TEST_F(ResourcesTest, TextOverItsSizeBoundIsRefusedUnreadAndLogged) {
  const Resources resources(root, &log);
  EXPECT_EQ(resources.LoadText("LevelMaps/monster_10", 14), "{\"width\": 9}\r\n") << "exactly the bound";
  EXPECT_TRUE(log.Captured().empty());
  // The text is 14 bytes: 12 for the JSON and 2 for the line ending. One byte less in the bound
  // refuses the whole text rather than cutting it short.
  EXPECT_EQ(resources.LoadText("LevelMaps/monster_10", 13), std::nullopt);
  EXPECT_TRUE(log.Contains("Warning: Resource too large: LevelMaps/monster_10 (14 bytes, at most 13)"));
}

TEST_F(ResourcesTest, MissingResourceIsLoggedByName) {
  const Resources resources(root, &log);
  EXPECT_EQ(resources.LoadText("LevelMaps/x.json"), std::nullopt);
  EXPECT_TRUE(log.Contains("Warning: Resource not found: LevelMaps/x.json"));

  // A folder is not a text resource.
  EXPECT_EQ(resources.LoadText("LevelMaps"), std::nullopt);
  EXPECT_TRUE(log.Contains("Resource not found: LevelMaps"));
}

TEST_F(ResourcesTest, RefusedNamesReadNothingAndAreLogged) {
  const Resources resources(root, &log);
  const std::string absolute = (scratch / "secret.txt").string();
  // Three routes to the same existing file: straight up, down into a folder and up twice, and by
  // absolute path.
  for (const std::string& name : {std::string("../secret.txt"), std::string("Balls/../../secret.txt"), absolute}) {
    EXPECT_EQ(resources.LoadText(name), std::nullopt) << name;
    EXPECT_EQ(resources.ImagePath(name), std::nullopt) << name;
    EXPECT_TRUE(log.Contains("Resource name refused")) << name;
    EXPECT_TRUE(log.Contains(name)) << name;
  }

  // A NUL byte is shown, not written raw into the log.
  EXPECT_EQ(resources.LoadText(std::string("Balls/plain\0.txt", 16)), std::nullopt);
  // The name was built with an explicit length of 16 because a plain literal would end at the NUL.
  // The log must hold the four visible characters \x00 in its place.
  EXPECT_TRUE(log.Contains("\"Balls/plain\\x00.txt\""));
}

struct NameCase {
  std::string name;
  bool safe;
};

class SafeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeNameTest, RefusesOnlyNamesThatLeaveTheRoot) {
  EXPECT_EQ(Resources::IsSafeName(GetParam().name), GetParam().safe) << GetParam().name;
}

// Two dots count only when they are a whole path component, so a..b and x/y.. pass. A component of
// .. is refused even where the path would stay inside, as in a/../b, and a backslash is refused
// wherever it stands. The last name needs its length of 3 to carry the NUL.
INSTANTIATE_TEST_SUITE_P(Names, SafeNameTest,
                         ::testing::Values(NameCase{"LevelMaps/monster_10.json", true}, NameCase{"Balls/ball_2", true},
                                           NameCase{"a..b", true}, NameCase{"..hidden/x", true},
                                           NameCase{"x/y..", true}, NameCase{"./sounds/click", true},
                                           NameCase{"", false}, NameCase{"/etc/passwd", false}, NameCase{"..", false},
                                           NameCase{"../x", false}, NameCase{"a/../b", false}, NameCase{"a/..", false},
                                           NameCase{"a//../b", false}, NameCase{"Balls\\ball_2", false},
                                           NameCase{"..\\x", false}, NameCase{std::string("a\0b", 3), false}));

TEST_F(ResourcesTest, ImagePathTriesTheNameThenPng) {
  const Resources resources(root, &log);
  // The file as it is opened: every link on the way resolved.
  EXPECT_EQ(resources.ImagePath("Balls/ball_2"), fs::canonical(root / "Balls/ball_2.png"));
  EXPECT_EQ(resources.ImagePath("Balls/ball_2.png"), fs::canonical(root / "Balls/ball_2.png"));
  EXPECT_EQ(resources.ImagePath("Balls/plain"), fs::canonical(root / "Balls/plain"));
  EXPECT_TRUE(log.Captured().empty());

  EXPECT_EQ(resources.ImagePath("Balls/ball_9"), std::nullopt);
  EXPECT_TRUE(log.Contains("Resource not found: Balls/ball_9"));
}

TEST_F(ResourcesTest, WithoutALogTheErrorGoesToStderr) {
  const Resources resources(root);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(resources.LoadText("sounds/none"), std::nullopt);
  // Fetching the text also ends the capture, so later output goes to the real stderr again.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Resource not found: sounds/none"), std::string::npos);
}

/// Each case creates some of the candidate folders and says which one Locate must pick.
class LocateTest : public ResourcesTest {
 protected:
  // A value set in the developer's shell would otherwise decide which folder is picked, so it is
  // put aside and each test starts with the variable unset.
  void SetUp() override {
    ResourcesTest::SetUp();
    // The value is copied into a string at once, because the pointer from getenv may not survive
    // the unsetenv that follows.
    if (const char* value = std::getenv("PELLOQUAY_ASSETS")) savedEnvironment = value;
    unsetenv("PELLOQUAY_ASSETS");
    exeDir = scratch / "install" / "bin";
    fs::create_directories(exeDir);
  }
  // The environment belongs to the whole process, so leaving a test's value in place would affect
  // the tests that run after it.
  void TearDown() override {
    if (savedEnvironment) {
      setenv("PELLOQUAY_ASSETS", savedEnvironment->c_str(), 1);
    } else {
      unsetenv("PELLOQUAY_ASSETS");
    }
    ResourcesTest::TearDown();
  }

  fs::path MakeFolder(const fs::path& path) {
    fs::create_directories(path);
    return path;
  }

  // Empty means the variable was not set, which TearDown restores differently from a variable set
  // to an empty value.
  std::optional<std::string> savedEnvironment;
  fs::path exeDir;
};

TEST_F(LocateTest, PrefersTheExplicitFolder) {
  const fs::path flag = MakeFolder(scratch / "flag");
  setenv("PELLOQUAY_ASSETS", MakeFolder(scratch / "env").c_str(), 1);
  // All three candidates exist here, so only their order of preference can decide the result.
  MakeFolder(exeDir / "assets");
  EXPECT_EQ(Resources::Locate(flag.string(), exeDir, &log), flag);
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(LocateTest, AMissingExplicitFolderIsLoggedAndTheEnvironmentComesNext) {
  const fs::path env = MakeFolder(scratch / "env");
  setenv("PELLOQUAY_ASSETS", env.c_str(), 1);
  MakeFolder(exeDir / "assets");
  const std::string flag = (scratch / "typo").string();
  EXPECT_EQ(Resources::Locate(flag, exeDir, &log), env);
  EXPECT_TRUE(log.Contains("Assets folder not found: " + flag));
}

TEST_F(LocateTest, ThenAssetsBesideTheExecutable) {
  setenv("PELLOQUAY_ASSETS", (scratch / "nowhere").c_str(), 1);
  const fs::path beside = MakeFolder(exeDir / "assets");
  // A decoy one level above the executable, which must lose to the folder beside it.
  MakeFolder(exeDir.parent_path() / "assets");
  EXPECT_EQ(Resources::Locate("", exeDir, &log), beside);
  EXPECT_TRUE(log.Contains("PELLOQUAY_ASSETS names no folder"));
}

TEST_F(LocateTest, ThenTheInstalledAssets) {
  // "assets" one level up is no place an install puts them, nor one the game looks.
  MakeFolder(exeDir.parent_path() / "assets");
  // Asking InstalledFolder for the path keeps the install layout out of the test.
  const fs::path installed = MakeFolder(Resources::InstalledFolder(exeDir));
  EXPECT_EQ(Resources::Locate("", exeDir, &log), installed);
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(LocateTest, OnlyAProgramInTheBuildFolderFallsBackOnTheSourceTree) {
  // The running test program lives in the build folder, so its own location, read from Linux's
  // /proc, serves as one.
  const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path linkToBuildDir = scratch / "build-link";
  fs::create_directory_symlink(buildDir, linkToBuildDir);
  EXPECT_EQ(Resources::Locate("", buildDir, &log), fs::path(PELLOQUAY_SOURCE_ASSETS));
  // The same folder reached through a link must be recognised too, so comparing the path text
  // alone would not do.
  EXPECT_EQ(Resources::Locate("", linkToBuildDir, &log), fs::path(PELLOQUAY_SOURCE_ASSETS));
  EXPECT_TRUE(log.Captured().empty());

  // Anywhere else (an install whose assets are gone) the game is told where they should be, and
  // plays on without them rather than on files no install holds. A file named "assets" is not an
  // assets folder.
  { std::ofstream(exeDir / "assets") << "not a folder"; }
  const fs::path installed = Resources::InstalledFolder(exeDir);
  // The folder returned was not created in this test: Locate names a path even when nothing is
  // there.
  EXPECT_EQ(Resources::Locate("", exeDir, &log), installed);
  EXPECT_TRUE(log.Contains("No assets folder found; using " + installed.string()));
  // With no executable folder known, the answer is a path relative to the working directory.
  EXPECT_EQ(Resources::Locate("", fs::path(), &log), fs::path("assets"));
}

}  // namespace
}  // namespace platform
