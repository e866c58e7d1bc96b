#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// A scratch folder holding one file with earlier contents, which a failed write must keep.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / ("pelloquay-atomic-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    target = folder / "out.bin";
    std::ofstream(target, std::ios::binary) << kEarlier;
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// The names in the folder: a leftover temporary shows up here.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static constexpr const char* kEarlier = "300 rows of an earlier file";
  fs::path folder;
  fs::path target;
};

TEST_F(AtomicFileTest, ACommittedFileReplacesTheTargetKeepingItsPermissionsAndLeavesNothingBeside) {
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  AtomicFile file(target);
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_TRUE(file.Write(std::string_view("new ")));
  EXPECT_EQ(ReadFile(target), kEarlier) << "the target is untouched until the commit";
  EXPECT_TRUE(file.Write(std::string_view("contents")));
  EXPECT_EQ(file.size(), 12u);
  ASSERT_TRUE(file.Commit()) << file.error();

  EXPECT_EQ(ReadFile(target), "new contents");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});
}

// Only a plain file is read: a folder or device in its place is no file of ours.
TEST_F(AtomicFileTest, ReadingGivesAPlainFilesWholeTextAndNothingForAnythingElse) {
  std::string error;
  ASSERT_TRUE(WriteFileWhole(target, std::string("line\0and more", 13), error)) << error;
  fs::create_directories(folder / "a folder");
  struct Case {
    fs::path path;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {target, std::string("line\0and more", 13)},
      {folder / "missing", std::nullopt},
      {folder / "a folder", std::nullopt},
      {"/dev/null", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(ReadFileWhole(c.path), c.read);
  }
}

TEST_F(AtomicFileTest, AFileAbandonedBeforeItsCommitLeavesTheTargetAsItWas) {
  {
    AtomicFile file(target);
    file.Write(std::string_view("half of a new file"));
  }
  EXPECT_EQ(ReadFile(target), kEarlier);
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});
}

// A screenshot onto a full disk was left truncated and reported as written.
TEST_F(AtomicFileTest, AWriteThatFailsPartWayKeepsTheOldFileRemovesTheTemporaryAndSaysWhy) {
  const std::string big(64 * 1024, 'x');
  const int outcome = RunWithFileSizeLimit(4096, [&] {
    AtomicFile file(target);
    if (!file.ok()) return 1;
    if (file.Write(big)) return 2;
    if (file.error() != "cannot write " + target.string() + ": File too large") return 3;
    // Every later step does nothing, so a caller may check once at the end.
    if (file.Write(std::string_view("more")) || file.Commit()) return 4;
    return 0;
  });
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadFile(target), kEarlier);
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});

  // The same through the one-call form, and a write that fits is still whole.
  std::string error;
  EXPECT_EQ(RunWithFileSizeLimit(4096, [&] { return WriteFileWhole(target, big, error) ? 1 : 0; }), 0);
  EXPECT_EQ(ReadFile(target), kEarlier);
  EXPECT_EQ(RunWithFileSizeLimit(4096, [&] { return WriteFileWhole(target, "fits", error) ? 0 : 1; }), 0);
  EXPECT_EQ(ReadFile(target), "fits");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});
}

TEST_F(AtomicFileTest, ATargetThatCannotBeReplacedIsRefusedWithItsReason) {
  fs::create_directories(folder / "a folder");
  struct Case {
    fs::path target;
    std::string reason;
  };
  const std::vector<Case> cases{
      // Renaming over a device would replace it, not write to it (and the folder may be the
      // system's): it is refused before anything is made beside it.
      {"/dev/full", "it is not a regular file"},
      {folder / "a folder", "it is not a regular file"},
      {folder / "no such folder" / "out.bin", "cannot create a file beside it: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    std::string error;
    EXPECT_FALSE(WriteFileWhole(c.target, "bytes", error));
    EXPECT_EQ(error, "cannot write " + c.target.string() + ": " + c.reason);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_directory(folder / "a folder"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a folder", "out.bin"}));
}

TEST_F(AtomicFileTest, ALinkIsWrittenThroughAndStaysALink) {
  const fs::path link = folder / "link.bin";
  fs::create_symlink(target, link);
  std::string error;
  ASSERT_TRUE(WriteFileWhole(link, "through the link", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "through the link");
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.bin", "out.bin"}));
}

}  // namespace
}  // namespace platform
