// Backups made by the save store as it saves, and one copy of the game per save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/SaveChecks.h"
#include "platform/SaveLock.h"
#include "platform/SaveStoreFixture.h"

namespace platform {
namespace {

using namespace savetest;

std::string SavedLevel(const fs::path& file) {
  return Scalar(file, "SELECT value FROM save_values WHERE key = 'level'");
}

TEST_F(SaveStoreTest, BackupsFollowCommitsAtMostOnceAMinuteAndTheLastThreeAreKept) {
  auto store = Open(file());
  store->SetInt("level", 1);  // the first commit of a run is backed up at once
  ASSERT_TRUE(fs::exists(backup(1)));
  EXPECT_EQ(SavedLevel(backup(1)), "1");

  now += SaveStore::kBackupIntervalSeconds - 1;
  {
    SaveStore::Transaction transaction(*store);
    store->SetInt("level", 2);
    ASSERT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(SavedLevel(backup(1)), "1") << "within the minute: no new backup";
  EXPECT_FALSE(fs::exists(backup(2)));

  for (int level = 3; level <= 6; ++level) {
    now += SaveStore::kBackupIntervalSeconds;
    SaveStore::Transaction transaction(*store);
    store->SetInt("level", level);
    ASSERT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(SavedLevel(backup(1)), "6");
  EXPECT_EQ(SavedLevel(backup(2)), "5");
  EXPECT_EQ(SavedLevel(backup(3)), "4");
  EXPECT_FALSE(fs::exists(WithSuffix(file(), ".backup-4")));

  // Each is a whole save of its own: one file, marked, passing the full check.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Scalar(backup(n), "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Scalar(backup(n), "PRAGMA application_id"), std::to_string(kSaveApplicationId));
    EXPECT_EQ(Scalar(backup(n), "PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(fs::exists(WithSuffix(backup(n), "-wal")));
  }
  EXPECT_FALSE(fs::exists(WithSuffix(file(), ".backup-new")));
  EXPECT_EQ(store->GetInt("level", 0), 6);
  // Backups are the log's business, never the terminal's: a headless run prints the same.
  for (const Log::Entry& entry : log.Captured()) EXPECT_NE(entry.level, Log::Level::Player) << entry.text;
}

TEST_F(SaveStoreTest, AFailedOrDroppedBatchMakesNoBackup) {
  auto store = Open(file());
  { SaveStore::Transaction dropped(*store); }
  store->SetInt("level", 1);
  ASSERT_TRUE(fs::exists(backup(1)));
  now += SaveStore::kBackupIntervalSeconds;
  {
    SaveStore::Transaction dropped(*store);
    store->SetInt("level", 2);
  }
  EXPECT_FALSE(fs::exists(backup(2)));
}

// A damaged value is read as its default and the game saves over it: a backup keeps the value
// first, even within the minute.
TEST_F(SaveStoreTest, AValueReadAsDamagedIsBackedUpBeforeTheNextSaveReplacesIt) {
  auto store = Open(file());
  store->SetInt("seed", 1);
  ASSERT_TRUE(fs::exists(backup(1)));
  Tamper(file(), "INSERT INTO save_values VALUES ('level', 2, 'twelve');");
  now += 5;

  EXPECT_EQ(store->GetInt("level", 1), 1);
  EXPECT_EQ(store->damagedReads(), 1);
  {
    SaveStore::Transaction transaction(*store);
    store->SetInt("level", 1);
    ASSERT_TRUE(transaction.Commit());
  }

  EXPECT_EQ(SavedLevel(backup(1)), "twelve") << "the damaged value is kept";
  EXPECT_EQ(SavedLevel(file()), "1");
  // Once kept, it is not backed up again at every save.
  store->SetInt("level", 2);
  EXPECT_EQ(SavedLevel(backup(1)), "twelve");
  EXPECT_FALSE(fs::exists(backup(3)));
}

TEST_F(SaveStoreTest, AStoreInMemoryMakesNoBackupAndTakesNoLock) {
  Tamper(file(), "CREATE TABLE scores (points INTEGER);");  // another program's: refused
  auto store = Open(file());
  ASSERT_FALSE(store->savesToFile());
  store->SetInt("level", 1);
  EXPECT_FALSE(fs::exists(backup(1)));
  // The lock was only held while the file was looked at: another copy may look at it too.
  const int descriptor = ::open(WithSuffix(file(), ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0);
  ::close(descriptor);
}

// --- one copy of the game per save ---

TEST_F(SaveStoreTest, ASecondStoreOnTheSameSaveIsRefusedAndNeverWritesIt) {
  auto first = Open(file());
  first->SetInt("level", 1);

  auto second = Open(file());

  EXPECT_TRUE(second->inUseByAnotherCopy());
  EXPECT_FALSE(second->savesToFile());
  EXPECT_TRUE(log.Contains("The save " + file().string() + " is in use by another copy of the game"));
  EXPECT_FALSE(second->HasKey("level")) << "it never read the other copy's save either";
  second->SetInt("level", 99);
  EXPECT_EQ(SavedLevel(file()), "1");
  EXPECT_FALSE(second->ImportFrom(backup(1)));

  // The lock goes with the store that held it.
  first.reset();
  second.reset();
  auto third = Open(file());
  EXPECT_FALSE(third->inUseByAnotherCopy());
  EXPECT_EQ(third->GetInt("level", 0), 1);
}

TEST_F(SaveStoreTest, TheLockIsOnAFileBesideTheSaveThatAnyProcessSees) {
  auto store = Open(file());
  // Another process's view: flock on its own open of the lock file.
  const int descriptor = ::open(WithSuffix(file(), ".lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  EXPECT_NE(::flock(descriptor, LOCK_EX | LOCK_NB), 0) << "held while the store lives";
  store.reset();
  EXPECT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0) << "released with the store";
  ::close(descriptor);
}

}  // namespace
}  // namespace platform
