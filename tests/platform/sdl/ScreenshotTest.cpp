/*
 * Shoots an empty scene into files of a scratch folder, then compares the call's result, the
 * warning in the captured log and what is left on disk. WritePlayerScreenshot is also given the
 * save's path and has to refuse targets that lead to the save or sit beside it under its name plus
 * a suffix. WriteScreenshot is given a size and has to leave an earlier file whole when the write
 * fails. The save and the earlier picture hold plain text, so a byte comparison shows whether
 * either was touched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/sdl/Screenshot.h"
#include "support/FileSizeLimit.h"
#include "support/Shot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr Screen kScreen{375, 812};

/// An empty scene to shoot, a save with rows in it, and an earlier screenshot, in a scratch folder.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    // Clears what an aborted run with the same process id may have left. The streams below are
    // temporaries, closed at the end of their statements, so the bytes are on disk before a test
    // reads them.
    fs::remove_all(folder);
    fs::create_directories(folder / "assets");
    std::ofstream(save, std::ios::binary) << kSaveBytes;
    std::ofstream(earlier, std::ios::binary) << kEarlierBytes;
  }
  void TearDown() override { fs::remove_all(folder); }

  // The process id and the test's name keep test processes running side by side out of each
  // other's folders.
  static fs::path Folder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::temp_directory_path() / ("pelloquay-screenshot-" + std::to_string(::getpid()) + "-" + test->name());
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  int WarningsContaining(const std::string& text) const {
    const auto lines = log.Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Log::Entry& e) {
      return e.warning && e.level == Log::Level::Player && e.text.find(text) != std::string::npos;
    }));
  }

  static constexpr const char* kSaveBytes = "SQLite format 3 and 300 rows of progress";
  static constexpr const char* kEarlierBytes = "an earlier screenshot";
  // Members initialise in this order, and later ones use earlier ones: the paths need the folder,
  // the platform points at the log and resources, and the scene is built on the platform.
  const fs::path folder = Folder();
  const fs::path save = folder / "save.db";
  const fs::path earlier = folder / "earlier.png";
  Log log;
  Resources resources{folder / "assets", &log};
  Platform platform{.log = &log, .resources = &resources};
  Scene scene{platform, kScreen};
};

// A --screenshot at the same path as --save wrote a PNG over the save.
TEST_F(ScreenshotTest, APlayersScreenshotNamingTheSaveOrAFileBesideItIsRefusedAndTheSaveKept) {
  fs::create_symlink(save, folder / "link-to-save");
  // The companions get the save's own bytes, so one comparison in the loop serves every refused
  // path, the symlink included.
  for (const char* suffix : {"-wal", "-shm", ".lock"}) std::ofstream(save.string() + suffix) << kSaveBytes;
  const std::vector<fs::path> refused{
      save,
      save.string() + "-wal",
      save.string() + "-shm",
      save.string() + ".lock",
      folder / "assets" / ".." / "save.db",
      folder / "link-to-save",
  };
  for (const fs::path& path : refused) {
    SCOPED_TRACE(path.string());
    log.StartCapture();
    EXPECT_FALSE(WritePlayerScreenshot(scene, resources, log, path.string(), save));
    EXPECT_EQ(WarningsContaining("Screenshot not written: " + path.string() + " is the save"), 1);
    EXPECT_EQ(ReadFile(path), kSaveBytes);
  }

  // Any other name is written, at the scene's size.
  const fs::path beside = folder / "save.png";
  ASSERT_TRUE(WritePlayerScreenshot(scene, resources, log, beside.string(), save));
  const Shot shot(beside.string());
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), kScreen.width);
  EXPECT_EQ(shot.Height(), kScreen.height);
}

// A screenshot onto a full disk was left truncated, and the run reported it written.
TEST_F(ScreenshotTest, AScreenshotWhoseWriteFailsKeepsTheEarlierFileAndSaysWhy) {
  // A limit below any PNG of the frame: the write fails part-way through, as on a full disk.
  const int outcome = RunWithFileSizeLimit(100, [&] {
    // The result tells the failures apart: 1 means the write claimed success, 2 that the expected
    // warning did not appear exactly once.
    if (WriteScreenshot(scene, resources, log, earlier.string(), kScreen.width, kScreen.height)) return 1;
    return WarningsContaining("Screenshot not written: cannot write " + earlier.string() + ": File too large") == 1 ? 0
                                                                                                                    : 2;
  });
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadFile(earlier), kEarlierBytes);
  EXPECT_EQ(Names(), (std::vector<std::string>{"assets", "earlier.png", "save.db"})) << "no temporary is left";

  // Without the limit the same call replaces it.
  ASSERT_TRUE(WriteScreenshot(scene, resources, log, earlier.string(), kScreen.width, kScreen.height));
  EXPECT_TRUE(Shot(earlier.string()).Loaded());
}

TEST_F(ScreenshotTest, AScreenshotOntoADeviceIsRefused) {
  EXPECT_FALSE(WriteScreenshot(scene, resources, log, "/dev/full", kScreen.width, kScreen.height));
  EXPECT_EQ(WarningsContaining("Screenshot not written: cannot write /dev/full: it is not a regular file"), 1);
  // Still a character device: the refusal did not put a regular file in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace platform
