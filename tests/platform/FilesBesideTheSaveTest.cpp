// The files the game names itself beside the save (journals, lock, backups, the log, reminders,
// the ledger): a link planted at one of those names that leads out of the save's folder is never
// read or written through, and the file it points at is left exactly as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/SavePaths.h"
#include "platform/SaveStoreFixture.h"

namespace platform {
namespace {

using namespace savetest;

constexpr const char* kPrivate = "Zprivate-90c2: the player's own file";

/// A save folder with, beside it, a folder of the player's that nothing may touch.
class FilesBesideTheSaveTest : public SaveStoreTest {
 protected:
  void SetUp() override {
    SaveStoreTest::SetUp();
    saves = folder / "saves";
    outside = folder / "private";
    fs::create_directories(saves);
    fs::create_directories(outside);
    WriteBytes(outside / "secret.txt", kPrivate);
  }

  /// Nothing of the private file in the log, and the file as it was.
  void ExpectUntouched() const {
    EXPECT_EQ(ReadBytes(outside / "secret.txt"), kPrivate);
    EXPECT_EQ(LogText().find("Zprivate"), std::string::npos) << LogText();
  }

  fs::path saves;
  fs::path outside;
};

struct Entry {
  const char* label;
  const char* name;     ///< in the save's folder
  const char* target;   ///< what a link there points at; null: a regular file; "": nothing there
  const char* refusal;  ///< part of the reason, or null when the file may be used
};

TEST_F(FilesBesideTheSaveTest, OnlyAFileThatStaysInTheFolderMayBeUsed) {
  const std::vector<Entry> entries{
      {"a regular file", "plain.json", nullptr, nullptr},
      {"nothing yet", "new.json", "", nullptr},
      {"a link inside", "alias.json", "plain.json", nullptr},
      {"a link out", "out.json", "../private/secret.txt", "leads out of its folder"},
      {"a link out to nothing", "gone.json", "../private/none.txt", "leads to nothing"},
      {"a link loop", "loop.json", "loop.json", "cannot be followed"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.label);
    const fs::path file = saves / e.name;
    if (e.target == nullptr) {
      WriteBytes(file, "{}");
    } else if (*e.target != '\0') {
      fs::create_symlink(e.target, file);
    }
    const std::string problem = LeavesItsFolder(file);
    log.StartCapture();
    const fs::path given = FileBesideSave(saves / "save.db", e.name, log);
    if (e.refusal == nullptr) {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(given, file);
      EXPECT_EQ(ToldWarnings(), 0u);
    } else {
      EXPECT_NE(problem.find(e.refusal), std::string::npos) << problem;
      EXPECT_EQ(given, fs::path()) << "an empty path: no file";
      EXPECT_TRUE(log.Contains(std::string("Not using ") + file.string())) << LogText();
      EXPECT_EQ(ToldWarnings(), 1u);
    }
  }
  ExpectUntouched();
}

TEST_F(FilesBesideTheSaveTest, ASaveWhoseJournalLeadsOutIsLeftAloneAndPlayedInMemory) {
  const fs::path save = saves / "save.db";
  Open(save)->SetInt("kept", 7);
  for (const char* journal : {"-wal", "-shm"}) {
    SCOPED_TRACE(journal);
    fs::create_symlink(outside / "secret.txt", WithSuffix(save, journal));
    const std::string before = ReadBytes(save);

    auto store = Open(save);
    EXPECT_FALSE(store->savesToFile());
    store->SetInt("later", 1);
    store.reset();

    // SQLite will not open a journal through a link either; the game says which file is wrong.
    EXPECT_TRUE(log.Contains(WithSuffix(save, journal).string() + ": it leads out of its folder")) << LogText();
    EXPECT_TRUE(ReadBytes(save) == before) << "the save is left as it is";
    ExpectUntouched();
    fs::remove(WithSuffix(save, journal));
  }
  EXPECT_EQ(Open(save)->GetInt("kept", 0), 7) << "once the link is gone the save opens as before";
}

TEST_F(FilesBesideTheSaveTest, ALockThatIsALinkIsNeitherFollowedNorMadeWhereItPoints) {
  const fs::path save = saves / "save.db";
  fs::create_symlink(outside / "made-by-the-lock", WithSuffix(save, ".lock"));

  auto store = Open(save);
  store->SetInt("k", 1);
  store.reset();

  EXPECT_FALSE(fs::exists(outside / "made-by-the-lock"));
  EXPECT_TRUE(log.Contains("Could not make the lock file")) << LogText();
  EXPECT_EQ(Scalar(save, "SELECT value FROM save_values WHERE key = 'k'"), "1") << "the game still saves";
}

TEST_F(FilesBesideTheSaveTest, ABackupThatLeadsOutIsNotRestored) {
  // Outside, a save of this game that a link dressed up as the newest backup.
  const fs::path elsewhere = outside / "other.db";
  Open(elsewhere)->SetString("whose", "someone else's");
  const fs::path save = saves / "save.db";
  Open(save)->SetString("whose", "mine");
  fs::remove(WithSuffix(save, ".backup-1"));
  fs::create_symlink(elsewhere, WithSuffix(save, ".backup-1"));
  WriteBytes(save, "damaged");

  auto store = Open(save);

  EXPECT_FALSE(store->restoredFrom());
  EXPECT_EQ(store->GetString("whose", ""), "") << "a new game, not the other save";
  EXPECT_TRUE(log.Contains("is not used: it leads out of its folder")) << LogText();
  ExpectUntouched();
}

}  // namespace
}  // namespace platform
