// What the save store does with what it finds at the save's path: things that are not files,
// databases that are not ours, and saves that are damaged.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/SaveChecks.h"
#include "platform/SaveStoreFixture.h"

namespace platform {
namespace {

using namespace savetest;

/// The files beside `path` whose names start with its name, so a test sees that nothing was
/// renamed aside or made next to it.
std::set<std::string> Namesakes(const fs::path& path) {
  std::set<std::string> names;
  const std::string stem = path.filename().string();
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem, 0) == 0) names.insert(name);
  }
  return names;
}

void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ::close(fd);  // the socket file stays
}

struct Identity {
  fs::file_type type;
  ino_t inode;
  dev_t device;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return {fs::status(path).type(), info.st_ino, info.st_rdev};
}

/// A save of a few values written through the store, closed.
void WriteSave(const fs::path& file, int keys) {
  Log quiet;
  quiet.SetEchoToStderr(false);
  auto store = SaveStore::Open(file, quiet, [] { return 0.0; });
  SaveStore::Transaction transaction(*store);
  for (int i = 0; i < keys; ++i) store->SetString(fmt::format("key-{:03}", i), fmt::format("value of {}", i));
  transaction.Commit();
}

// --- not a regular file ---

// From a run at a copy of /dev/zero that renamed the device aside and one at a FIFO that never
// started: only the type is looked at, nothing is opened, renamed or created beside it.
TEST_F(SaveStoreTest, APathThatIsNotARegularFileIsNeitherOpenedNorRenamed) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
  };
  const Case cases[] = {
      {"a character device", [](auto&) { return fs::path("/dev/null"); }},
      {"a FIFO",
       [](auto& dir) {
         EXPECT_EQ(::mkfifo((dir / "save.db").c_str(), 0644), 0);
         return dir / "save.db";
       }},
      {"a folder",
       [](auto& dir) {
         fs::create_directories(dir / "save.db");
         return dir / "save.db";
       }},
      {"a unix socket",
       [](auto&) {
         // A socket's path has a short limit, so this one is not in the test's folder.
         const fs::path shortFolder = fs::temp_directory_path() / ("pq-socket-" + std::to_string(::getpid()));
         fs::remove_all(shortFolder);
         fs::create_directories(shortFolder);
         MakeSocket(shortFolder / "save.db");
         return shortFolder / "save.db";
       }},
      {"a regular save whose -wal is a FIFO",
       [](auto& dir) {
         WriteSave(dir / "save.db", 3);
         EXPECT_EQ(::mkfifo((dir / "save.db-wal").c_str(), 0644), 0);
         return dir / "save.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder / c.name;
    fs::create_directories(dir);
    const fs::path path = c.make(dir);
    const Identity before = IdentityOf(path);
    const std::set<std::string> listing = Namesakes(path);
    const std::string bytes = fs::is_regular_file(path) ? ReadBytes(path) : "";

    auto store = Open(path);

    EXPECT_FALSE(store->savesToFile());
    EXPECT_FALSE(store->movedAside());
    EXPECT_TRUE(log.Contains("not a regular file"));
    EXPECT_TRUE(log.Contains("in memory only"));
    store->SetInt("level", 2);  // the game plays on, in memory
    EXPECT_EQ(store->GetInt("level", 0), 2);
    store.reset();
    EXPECT_EQ(IdentityOf(path), before);
    EXPECT_EQ(Namesakes(path), listing) << "nothing renamed, nothing made beside it";
    EXPECT_TRUE(bytes.empty() || ReadBytes(path) == bytes);
    if (fs::is_socket(path)) fs::remove_all(path.parent_path());
  }
  EXPECT_FALSE(fs::exists("/dev/null.lock"));
}

TEST_F(SaveStoreTest, ALinkThePlayerNamedIsFollowedToItsFile) {
  const fs::path real = folder / "real.db", link = folder / "link.db";
  WriteSave(real, 2);
  fs::create_symlink(real, link);
  {
    auto store = Open(link);
    EXPECT_TRUE(store->savesToFile());
    EXPECT_EQ(store->GetString("key-001", ""), "value of 1");
    store->SetInt("through the link", 1);
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Scalar(real, "SELECT value FROM save_values WHERE key = 'through the link'"), "1");
}

// --- whose database it is ---

// From a run at another program's database that switched it to WAL and added our table.
TEST_F(SaveStoreTest, ADatabaseThatIsNotOursIsLeftExactlyAsItIs) {
  struct Case {
    const char* name;
    const char* sql;
    const char* told;
  };
  const Case cases[] = {
      {"another program's tables", "CREATE TABLE scores (points INTEGER); INSERT INTO scores VALUES (99);",
       "another program's database"},
      {"another program's mark on a table like ours",
       "PRAGMA application_id = 305419896;"
       "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
       "application id 0x12345678"},
      {"our mark with a newer format",
       "PRAGMA application_id = 1347507030; PRAGMA user_version = 2;"
       "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
       "INSERT INTO save_values VALUES ('level', 2, 40);",
       "newer version of the game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / (std::string(c.name) + ".db");
    Tamper(path, c.sql);
    const std::string bytes = ReadBytes(path);

    auto store = Open(path);

    EXPECT_FALSE(store->savesToFile());
    EXPECT_FALSE(store->movedAside());
    EXPECT_TRUE(log.Contains(c.told));
    EXPECT_TRUE(log.Contains("is not changed"));
    store->SetInt("level", 3);
    store.reset();
    EXPECT_TRUE(ReadBytes(path) == bytes) << "byte for byte";
    EXPECT_EQ(Scalar(path, "PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(fs::exists(WithSuffix(path, ".backup-1")));
  }
}

TEST_F(SaveStoreTest, ASaveWrittenBeforeTheMarkIsBackedUpThenMarked) {
  // What the game wrote before its saves carried a mark: our table alone, no application id.
  Tamper(file(),
         "PRAGMA journal_mode = WAL;"
         "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO save_values VALUES ('level', 2, 12);");
  auto store = Open(file());

  EXPECT_TRUE(store->savesToFile());
  EXPECT_TRUE(store->existedAtOpen());
  EXPECT_EQ(store->GetInt("level", 0), 12);
  EXPECT_EQ(Scalar(file(), "PRAGMA application_id"), std::to_string(kSaveApplicationId));
  EXPECT_EQ(Scalar(file(), "PRAGMA user_version"), "1");
  ASSERT_TRUE(fs::exists(backup(1))) << "a backup comes before the change";
  EXPECT_EQ(Scalar(backup(1), "SELECT value FROM save_values WHERE key = 'level'"), "12");
}

TEST_F(SaveStoreTest, ANewOrEmptyFileBecomesAMarkedSave) {
  WriteBytes(folder / "empty.db", "");
  for (const fs::path& path : {folder / "new.db", folder / "empty.db"}) {
    SCOPED_TRACE(path.filename().string());
    {
      auto store = Open(path);
      EXPECT_TRUE(store->savesToFile());
      EXPECT_FALSE(store->existedAtOpen());
      store->SetInt("level", 1);
    }
    EXPECT_EQ(Scalar(path, "PRAGMA application_id"), std::to_string(kSaveApplicationId));
    EXPECT_EQ(Scalar(path, "PRAGMA user_version"), "1");
    EXPECT_EQ(Scalar(path, "PRAGMA journal_mode"), "wal");
  }
  EXPECT_EQ(Warnings(), 0u);
}

// --- damaged saves ---

/// The offset of `text` in the file's bytes past the first page (the header), or npos.
std::size_t FindPastHeader(const std::string& bytes, const std::string& text) { return bytes.find(text, 4096); }

// From a save with forty flipped bytes that passed the quick check at opening while its keys
// were out of order: 23 values changed and 4 keys renamed, silently.
TEST_F(SaveStoreTest, KeysRenamedInsideABTreePageFailTheFullCheckAndTheBackupIsUsed) {
  {
    auto store = Open(file());
    SaveStore::Transaction transaction(*store);
    for (int i = 0; i < 300; ++i) store->SetString(fmt::format("key-{:03}", i), fmt::format("value of {}", i));
    ASSERT_TRUE(transaction.Commit());  // the first commit makes a backup
  }
  ASSERT_TRUE(fs::exists(backup(1)));
  std::string bytes = ReadBytes(file());
  // Renames in place, same length: every page stays well-formed, only the order is wrong.
  for (const char* key : {"key-150", "key-151", "key-152", "key-153"}) {
    const std::size_t at = FindPastHeader(bytes, key);
    ASSERT_NE(at, std::string::npos) << key;
    bytes[at + 4] = '9';
  }
  WriteBytes(file(), bytes);
  ASSERT_EQ(Scalar(file(), "PRAGMA quick_check"), "ok") << "the damage must be one the quick check misses";

  auto store = Open(file());

  ASSERT_TRUE(store->movedAside());
  EXPECT_TRUE(ReadBytes(*store->movedAside()) == bytes);
  EXPECT_EQ(store->restoredFrom(), backup(1));
  EXPECT_EQ(store->GetString("key-150", ""), "value of 150");
  EXPECT_TRUE(log.Contains("integrity check"));
}

/// Ways a save is found damaged; each is applied to the bytes of a good save.
struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

std::vector<Damage> Damages() {
  const auto truncateAt = [](std::size_t size) {
    return [size](const fs::path& f) { WriteBytes(f, ReadBytes(f).substr(0, size)); };
  };
  return {
      {"garbage of a database's size", [](auto& f) { WriteBytes(f, std::string(8192, '\x5a')); }},
      {"not a database", [](auto& f) { WriteBytes(f, "level=12\nmoney=400\n"); }},
      {"truncated inside the header", truncateAt(60)},
      {"truncated after the header", truncateAt(100)},
      {"truncated inside the first page", truncateAt(3000)},
      {"truncated at a page boundary", truncateAt(4096)},
      {"truncated inside the second page", truncateAt(4096 + 700)},
      {"our table in a wrong layout",
       [](auto& f) { Tamper(f, "DROP TABLE save_values; CREATE TABLE save_values (name TEXT);"); }},
      {"flipped bytes in a page",
       [](auto& f) {
         std::string bytes = ReadBytes(f);
         for (std::size_t i = 4096 + 8; i < 4096 + 48; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         WriteBytes(f, bytes);
       }},
  };
}

// A damaged save: moved aside byte for byte, and the newest good backup (if any) carries on.
TEST_F(SaveStoreTest, ADamagedSaveIsMovedAsideWholeAndTheNewestGoodBackupIsUsed) {
  for (const bool withBackup : {true, false}) {
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(damage.name) + (withBackup ? ", with a backup" : ", without one"));
      const fs::path dir = folder / (std::string(damage.name) + (withBackup ? " backed" : " alone"));
      fs::create_directories(dir);
      const fs::path save = dir / "save.db";
      WriteSave(save, 200);  // the first commit made a backup of it
      if (!withBackup) fs::remove(WithSuffix(save, ".backup-1"));
      damage.apply(save);
      const std::string damaged = ReadBytes(save);

      auto store = Open(save);

      ASSERT_TRUE(store->movedAside());
      EXPECT_TRUE(ReadBytes(*store->movedAside()) == damaged) << "moved aside byte for byte";
      EXPECT_TRUE(store->savesToFile());
      if (withBackup) {
        EXPECT_EQ(store->restoredFrom(), WithSuffix(save, ".backup-1"));
        EXPECT_TRUE(store->existedAtOpen());
        EXPECT_EQ(store->GetString("key-199", ""), "value of 199");
      } else {
        EXPECT_FALSE(store->restoredFrom());
        EXPECT_FALSE(store->existedAtOpen());
      }
      store->SetInt("after", 1);
      store.reset();
      EXPECT_EQ(Scalar(save, "SELECT value FROM save_values WHERE key = 'after'"), "1");
      EXPECT_EQ(Scalar(save, "PRAGMA journal_mode"), "wal");
    }
  }
}

TEST_F(SaveStoreTest, ABackupThatFailsItsChecksIsPassedOverForAnOlderOne) {
  WriteSave(file(), 5);
  fs::copy_file(backup(1), backup(2));
  WriteBytes(backup(1), "not a backup at all");
  WriteBytes(file(), "damaged");

  auto store = Open(file());

  EXPECT_EQ(store->restoredFrom(), backup(2));
  EXPECT_EQ(store->GetString("key-004", ""), "value of 4");
  EXPECT_TRUE(log.Contains("is not used"));
  EXPECT_EQ(ReadBytes(backup(1)), "not a backup at all");
}

// From a read-only -shm left by an earlier run: every write failed and nobody said so.
TEST_F(SaveStoreTest, AShmFileLeftReadOnlyIsFoundAtOpeningAndSaidOnce) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
  WriteSave(file(), 3);
  // An -shm as a run that crashed leaves it, then made read-only.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "SELECT count(*) FROM save_values", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string shm = ReadBytes(WithSuffix(file(), "-shm"));
  sqlite3_close(holder);
  WriteBytes(WithSuffix(file(), "-shm"), shm);
  fs::permissions(WithSuffix(file(), "-shm"), fs::perms::owner_read);

  auto store = Open(file());

  EXPECT_TRUE(log.Contains("cannot be written"));
  EXPECT_EQ(ToldWarnings(), 1u);
  EXPECT_EQ(store->GetString("key-001", ""), "value of 1");  // reads still work
  store->SetInt("level", 2);
  EXPECT_TRUE(store->lastCommitFailed());
  EXPECT_EQ(ToldWarnings(), 1u) << "the failed save is the news the player already has";
}

}  // namespace
}  // namespace platform
