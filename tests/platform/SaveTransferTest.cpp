// Export and import of the whole save.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/SaveChecks.h"
#include "platform/SaveStoreFixture.h"

namespace platform {
namespace {

using namespace savetest;

/// A save of its own at `file`, holding level and name, closed.
void WriteOtherSave(const fs::path& file, int level) {
  // A separate log keeps this helper's entries out of the captured one, where tests count warnings
  // and search for reasons.
  Log quiet;
  quiet.SetEchoToStderr(false);
  // The store closes when the function returns, so callers can tamper with the file or import it
  // without a second store holding it.
  auto store = SaveStore::Open(file, quiet, [] { return 0.0; });
  store->SetInt("level", level);
  store->SetString("name", "imported");
}

TEST_F(SaveStoreTest, AnExportIsAWholeSaveOfItsOwn) {
  const fs::path exported = folder / "exports" / "my save.db";
  auto store = Open(file());
  store->SetInt("level", 7);
  store->SetString("name", "Ada");

  ASSERT_TRUE(store->ExportTo(exported));
  // Written after the export, so the copy must still say 7. An 8 there would mean the two files
  // share state.
  store->SetInt("level", 8);

  EXPECT_EQ(Scalar(exported, "PRAGMA journal_mode"), "delete") << "one file, nothing beside it";
  EXPECT_EQ(Scalar(exported, "PRAGMA application_id"), std::to_string(kSaveApplicationId));
  EXPECT_FALSE(fs::exists(WithSuffix(exported, ".partial")));
  auto copy = Open(exported);
  EXPECT_EQ(copy->GetInt("level", 0), 7);
  EXPECT_EQ(copy->GetString("name", ""), "Ada");
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(SaveStoreTest, AnExportOverTheSaveOrWhereNoFileCanBeIsRefused) {
  auto store = Open(file());
  store->SetInt("level", 7);
  fs::create_symlink(file(), folder / "link to the save");
  fs::create_directories(folder / "a folder");
  // Read after the last successful write, so any later difference in the file comes from a refused
  // export.
  const std::string saveBytes = ReadBytes(file());

  // The save is reached here under several names: directly, through a "." component and through a
  // symlink. Comparing path text alone would miss the last. Its -wal, -shm and .lock companions
  // are just as off limits, and the final two targets are not regular files.
  const fs::path refused[] = {
      file(),
      WithSuffix(file(), "-wal"),
      WithSuffix(file(), "-shm"),
      WithSuffix(file(), ".lock"),
      folder / "." / "save.db",
      folder / "link to the save",
      folder / "a folder",
      "/dev/null",
  };
  for (const fs::path& target : refused) {
    SCOPED_TRACE(target.string());
    EXPECT_FALSE(store->ExportTo(target));
    EXPECT_FALSE(fs::exists(WithSuffix(target, ".partial")));
  }
  {
    SaveStore::Transaction transaction(*store);
    EXPECT_FALSE(store->ExportTo(folder / "mid-save.db"));
  }
  EXPECT_FALSE(fs::exists(folder / "mid-save.db"));
  EXPECT_TRUE(fs::is_directory(folder / "a folder"));
  // Compared with == inside EXPECT_TRUE, so a failure does not print the whole binary file.
  EXPECT_TRUE(ReadBytes(file()) == saveBytes);
  EXPECT_EQ(store->GetInt("level", 0), 7);
  EXPECT_TRUE(log.Contains("was not exported"));
}

TEST_F(SaveStoreTest, AnImportReplacesTheSaveAndKeepsABackupOfTheOldOne) {
  const fs::path candidate = folder / "from another machine.db";
  WriteOtherSave(candidate, 40);
  auto store = Open(file());
  store->SetInt("level", 3);
  // This key exists only in the old save. It must be gone afterwards, which tells a replacement
  // from a merge of the two saves.
  store->SetString("only here", "x");
  EXPECT_EQ(store->GetInt("level", 0), 3);  // the cached statements are in use before

  ASSERT_TRUE(store->ImportFrom(candidate)) << LogText();

  EXPECT_EQ(store->GetInt("level", 0), 40);
  EXPECT_EQ(store->GetString("name", ""), "imported");
  EXPECT_FALSE(store->HasKey("only here"));
  EXPECT_EQ(Scalar(backup(1), "SELECT value FROM save_values WHERE key = 'level'"), "3");
  EXPECT_EQ(Scalar(file(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(Scalar(file(), "PRAGMA application_id"), std::to_string(kSaveApplicationId));
  // Shows that the same store object is still attached to the file after the import: 41 has to
  // survive closing and reopening.
  store->SetInt("level", 41);
  store.reset();
  auto reopened = Open(file());
  EXPECT_FALSE(reopened->movedAside());
  EXPECT_EQ(reopened->GetInt("level", 0), 41);
}

TEST_F(SaveStoreTest, AnImportOfAnOlderBackupOfTheSameSaveGetsThatBackup) {
  auto store = Open(file());
  store->SetInt("level", 1);  // backed up at once
  // The store reads its time through the fixture's clock, so moving now makes the next backup due.
  // The write of 3 comes within the interval and leaves both backups as they are.
  now += SaveStore::kBackupIntervalSeconds;
  store->SetInt("level", 2);  // and again: backup-1 holds 2, backup-2 holds 1
  store->SetInt("level", 3);

  // The import's own backup moves backup-2 to backup-3 first; what is imported is what was read.
  ASSERT_TRUE(store->ImportFrom(backup(2)));
  // Rotation turns backup-1, which holds 2, into the new backup-2. Reading the path again after
  // that would import 2; the expected 1 shows that the content was taken before the names moved.
  EXPECT_EQ(store->GetInt("level", 0), 1);
}

TEST_F(SaveStoreTest, AnImportOfAFileThatIsNotAGoodSaveChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // A piece of the logged reason. Each kind of refusal has to name its own cause, not just fail.
    const char* told;
  };
  const Case cases[] = {
      {"missing", [](auto&) {}, "no such file"},
      {"not a database", [](auto& f) { WriteBytes(f, "level=99"); }, "not a SQLite file"},
      {"empty", [](auto& f) { WriteBytes(f, ""); }, "holds no save"},
      {"another program's", [](auto& f) { Tamper(f, "CREATE TABLE scores (points INTEGER);"); },
       "another program's database"},
      {"a newer game's",
       [](auto& f) {
         WriteOtherSave(f, 99);
         Tamper(f, "PRAGMA user_version = 2;");
       },
       "newer version"},
      {"our table in a wrong layout", [](auto& f) { Tamper(f, "CREATE TABLE save_values (name TEXT);"); },
       "unexpected layout"},
      {"keys out of order",
       [](auto& f) {
         WriteOtherSave(f, 99);
         // Leaving WAL mode puts all pages into the main file, so the byte edit below works on the
         // complete data.
         Tamper(f, "PRAGMA journal_mode = DELETE;");
         std::string bytes = ReadBytes(f);
         // The search starts at 4096 to skip the first page, which holds the schema, and finds the
         // key in the table's own page.
         const std::size_t at = bytes.find("level", 4096);
         ASSERT_NE(at, std::string::npos);
         bytes[at] = 'z';  // "zevel" now sorts after "name", on the same page
         WriteBytes(f, bytes);
       },
       "integrity check"},
      {"a folder", [](auto& f) { fs::create_directories(f); }, "a folder"},
  };
  auto store = Open(file());
  store->SetInt("level", 3);
  // The first save was backed up at once, so backup-1 already exists. Its bytes must stay the same
  // through every refusal, as a rotation for a rejected import would push out good backups.
  const std::string backupBytes = ReadBytes(backup(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path candidate = folder / (std::string(c.name) + ".db");
    c.make(candidate);

    EXPECT_FALSE(store->ImportFrom(candidate));

    EXPECT_TRUE(log.Contains(c.told)) << "the reason is said";
    EXPECT_EQ(store->GetInt("level", 0), 3);
    EXPECT_TRUE(ReadBytes(backup(1)) == backupBytes) << "not even a backup was made";
    EXPECT_FALSE(fs::exists(backup(2)));
  }
  EXPECT_FALSE(store->ImportFrom(file())) << "the save itself";
  {
    SaveStore::Transaction transaction(*store);
    // A valid candidate, so the open transaction is the only reason left to refuse it.
    WriteOtherSave(folder / "good.db", 50);
    EXPECT_FALSE(store->ImportFrom(folder / "good.db")) << "mid-save";
  }
  EXPECT_EQ(store->GetInt("level", 0), 3);
}

TEST_F(SaveStoreTest, AnImportOfASaveWrittenBeforeTheMarkIsMarked) {
  const fs::path candidate = folder / "old.db";
  // Made by another tool, with another page size than the live save's.
  Tamper(candidate,
         "PRAGMA page_size = 1024;"
         "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO save_values VALUES ('level', 2, 12);");
  auto store = Open(file());

  // A missing mark is accepted because the table has the right layout. The mark is then written to
  // the live save, while the candidate keeps its 0.
  ASSERT_TRUE(store->ImportFrom(candidate)) << LogText();

  EXPECT_EQ(store->GetInt("level", 0), 12);
  EXPECT_EQ(Scalar(file(), "PRAGMA application_id"), std::to_string(kSaveApplicationId));
  EXPECT_EQ(Scalar(candidate, "PRAGMA application_id"), "0") << "the candidate is only read";
  EXPECT_EQ(Scalar(file(), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace platform
