// The built game and its save: one copy per save, export and import from the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened comes back as an empty string,
// not as a failure.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test programs that run side by side out of each
    // other's folders. Process ids are reused, so whatever an earlier run left under the same name
    // is removed first.
    folder = fs::temp_directory_path() / ("pelloquay-save-commands-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    log.SetEchoToStderr(false);
    log.StartCapture();
  }
  void TearDown() override { fs::remove_all(folder); }

  /// The game built beside this test program, run headless on the save with these flags; its
  /// exit code, and what it printed in out and err.
  int RunGame(const std::string& flags) {
    // The link leads to this test program itself, so the game is found whatever the working
    // directory is.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pelloquay";
    if (!fs::exists(game)) {
      ADD_FAILURE() << "the game is not built beside the tests: " << game;
      return -1;
    }
    // The single quotes hold a path with spaces together in the shell. The flags go in unquoted,
    // since one string carries several arguments and their own quotes. Each run truncates both
    // output files, so out and err never mix two runs.
    const std::string command = "'" + game.string() + "' --headless --assets '" + PELLOQUAY_SOURCE_ASSETS +
                                "' --save '" + save().string() + "' " + flags + " >'" + (folder / "out.txt").string() +
                                "' 2>'" + (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    out = ReadFile(folder / "out.txt");
    err = ReadFile(folder / "err.txt");
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256, and WEXITSTATUS turns it back into 1. The status is the shell's, so -1 means that the
    // shell itself did not end normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path save() const { return folder / "save.db"; }

  fs::path folder;
  platform::Log log;
  std::string out, err;
};

TEST_F(SaveCommandsTest, ASecondCopyOfTheGameOnTheSameSaveStopsBeforePlaying) {
  auto first = platform::SaveStore::Open(save(), log);  // the first copy, still playing
  first->SetInt("level", 5);
  const std::string message = "The save " + save().string() + " is in use by another copy of the game";

  for (const std::string flags : {"--seconds 1 --seed 3", "--seconds 1 --seed 3 --quiet", "--export-save 'x.db'"}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(RunGame(flags), 1);
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(out, "") << "no summary: it did not play";
  }
  EXPECT_EQ(first->GetInt("level", 0), 5);
  // The name is relative and the game inherits this process's working directory, so a wrongly made
  // export would appear here, outside the test's folder.
  EXPECT_FALSE(fs::exists("x.db"));

  // Destroying the store releases the save. The same flags then succeed, which shows that the open
  // store alone caused the refusals above.
  first.reset();
  EXPECT_EQ(RunGame("--seconds 1 --seed 3 --quiet"), 0) << "free once the first copy is gone";
}

TEST_F(SaveCommandsTest, ExportAndImportActOnTheSaveAndStop) {
  // The temporary store is gone at the end of this statement. Held in a variable, it would keep
  // the save in use and the game below would exit with 1.
  platform::SaveStore::Open(save(), log)->SetInt("level", 5);
  const fs::path exported = folder / "exported.db";

  ASSERT_EQ(RunGame("--export-save '" + exported.string() + "'"), 0) << err;
  EXPECT_NE(err.find("Exported the save"), std::string::npos) << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(platform::SaveStore::Open(exported, log)->GetInt("level", 0), 5);

  // The save now differs from the exported copy, so the 5 read after the import can only have come
  // from that copy.
  platform::SaveStore::Open(save(), log)->SetInt("level", 9);
  ASSERT_EQ(RunGame("--import-save '" + exported.string() + "'"), 0) << err;
  EXPECT_NE(err.find("Imported"), std::string::npos) << err;
  EXPECT_EQ(platform::SaveStore::Open(save(), log)->GetInt("level", 0), 5);

  EXPECT_EQ(RunGame("--import-save '" + (folder / "missing.db").string() + "'"), 1);
  EXPECT_NE(err.find("no such file"), std::string::npos) << err;
  EXPECT_EQ(RunGame("--export-save '" + save().string() + "-wal'"), 1);
  EXPECT_EQ(platform::SaveStore::Open(save(), log)->GetInt("level", 0), 5);
}

}  // namespace
