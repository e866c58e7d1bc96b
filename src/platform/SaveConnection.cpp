#include "platform/SaveConnection.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <new>
#include <system_error>

#include "platform/Log.h"
#include "platform/MoveAside.h"
#include "platform/SaveBackups.h"
#include "platform/SaveChecks.h"
#include "platform/SavePaths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// "value" has no declared type on purpose: with no affinity SQLite keeps each value exactly in
// the storage class it was bound with (an INTEGER column would turn the text "12" into 12).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

/// A connection and what the checks found in its file.
struct Opened {
  sqlite3* db = nullptr;
  SaveCheck check;
};

sqlite3* OpenConnection(const std::string& name, int& code) {
  sqlite3* db = nullptr;
  code = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (!db) throw std::bad_alloc();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kSaveBusyTimeoutMs);
  return db;
}

/// Opens the file and reads whose it is and whether it is whole. Nothing is written yet, so a
/// file that turns out not to be ours is moved aside, or left, exactly as it was.
Opened OpenAndCheck(const fs::path& file) {
  if (HasForeignHeader(file)) return {nullptr, {SaveKind::Damaged, "not a SQLite file"}};
  int code = SQLITE_OK;
  sqlite3* db = OpenConnection(Utf8(file), code);
  if (code != SQLITE_OK) {
    const SaveKind kind = (code & 0xff) == SQLITE_NOTADB ? SaveKind::Damaged : SaveKind::Unusable;
    return {db, {kind, fmt::format("opening: {}", sqlite3_errmsg(db))}};
  }
  return {db, CheckSaveDatabase(db)};
}

sqlite3* ConnectMemory() {
  int code = SQLITE_OK;
  sqlite3* db = OpenConnection(":memory:", code);
  if (code != SQLITE_OK || RunSql(db, kCreateTable) != SQLITE_OK) throw std::bad_alloc();
  return db;
}

/// A write tried and rolled back: a read-only file or folder, or a -shm left read-only by an
/// earlier run, lets every read through and fails every save. Empty when the write went through.
std::string ProbeWrite(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
  std::string problem;
  if (RunSql(db, "BEGIN IMMEDIATE") != SQLITE_OK ||
      RunSql(db, fmt::format("PRAGMA user_version = {}", kSaveFormatVersion).c_str()) != SQLITE_OK)
    problem = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) RunSql(db, "ROLLBACK");
  return problem;
}

/// Journal, table and mark, on a file the checks found to be ours. Returns false (with the
/// reason) only when not even the table is there to read from.
bool SetUp(sqlite3* db, const fs::path& file, SaveKind kind, Log& log, std::string& problem) {
  const std::string name = Utf8(file);
  // Marking changes the header of a file an older game wrote: a backup of it comes first.
  if (kind == SaveKind::Unmarked) {
    log.Line(fmt::format("Save file {} predates the save format mark: backing it up, then marking it", name));
    WriteBackup(db, file, log);
  }

  // A store that cannot switch to WAL (a read-only file, a file system without shared memory)
  // still reads fine: say so and carry on.
  std::string mode;
  RunSql(db, "PRAGMA journal_mode=WAL", &mode);
  if (mode != "wal") log.Warning(fmt::format("Save file {} runs without a WAL journal", name));
  RunSql(db, "PRAGMA synchronous=FULL");

  if (RunSql(db, kCreateTable) != SQLITE_OK) {
    problem = fmt::format("creating the table: {}", sqlite3_errmsg(db));
    return false;
  }
  if (MarkAsOurs(db) != SQLITE_OK)
    log.Warning(fmt::format("Could not mark {} as a save: {}", name, sqlite3_errmsg(db)));
  return true;
}

/// The damaged file goes aside whole; a fresh file takes its place, filled from a backup when a
/// good one is there.
Opened ReplaceDamaged(const fs::path& file, const SaveCheck& damage, std::int64_t unixTime, Log& log,
                      SaveConnection& result) {
  result.movedAside = MoveAside(file, unixTime, log);
  if (!result.movedAside) return {nullptr, {SaveKind::Unusable, damage.problem + "; it could not be moved aside"}};

  Opened fresh = OpenAndCheck(file);
  if (fresh.check.kind == SaveKind::Empty) result.restoredFrom = RestoreNewestBackup(fresh.db, file, log);
  const std::string next =
      result.restoredFrom ? "the game goes on from the backup " + Utf8(*result.restoredFrom) : "a new one started";
  log.TellWarning(fmt::format("Save file {} was not a readable store ({}); it was moved to {} and {}", Utf8(file),
                              damage.problem, Utf8(*result.movedAside), next));
  if (result.restoredFrom) fresh.check = CheckSaveDatabase(fresh.db);
  return fresh;
}

/// Connects to the file, moving it aside first when it is damaged. Returns null (the reason
/// told) when the file cannot or must not be used.
sqlite3* ConnectToFile(const fs::path& file, std::int64_t unixTime, Log& log, SaveConnection& result) {
  const std::string name = Utf8(file);
  Opened opened = OpenAndCheck(file);
  if (opened.check.kind == SaveKind::Damaged) {
    // The connection must be closed before the files move, or SQLite would keep writing to them.
    sqlite3_close(opened.db);
    opened = ReplaceDamaged(file, opened.check, unixTime, log, result);
  }

  std::string problem = opened.check.problem;
  if (IsOurs(opened.check.kind) && SetUp(opened.db, file, opened.check.kind, log, problem)) return opened.db;
  sqlite3_close(opened.db);

  if (opened.check.kind == SaveKind::Foreign || opened.check.kind == SaveKind::Newer) {
    log.TellWarning(fmt::format("Save file {} is not changed: {}. Progress is kept in memory only", name, problem));
  } else {
    log.TellWarning(fmt::format(
        "Save file {} cannot be used ({}); it is left as it is and progress is kept in memory only", name, problem));
  }
  return nullptr;
}

/// The first of the save's files that must not be opened, and what it is; empty when none.
std::string RefusedMember(const fs::path& file) {
  const auto set = SaveFileSet(file);
  for (std::size_t i = 0; i < 3; ++i) {  // the save and its journals; the lock checks its own
    if (std::string what = NotARegularFile(set[i]); !what.empty())
      return fmt::format("{} is {}, not a regular file", Utf8(set[i]), what);
  }
  // SQLite writes the journals by their names beside the save: one that is a link out of the
  // folder would have it write over a file elsewhere. The save itself the player may name freely.
  for (std::size_t i = 1; i < 3; ++i) {
    if (std::string why = LeavesItsFolder(set[i]); !why.empty()) return fmt::format("{}: {}", Utf8(set[i]), why);
  }
  return {};
}

}  // namespace

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void CreateParentFolders(const fs::path& file, Log& log) {
  if (file.parent_path().empty()) return;
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) log.Warning(fmt::format("Could not create the folder {}: {}", Utf8(file.parent_path()), error.message()));
}

SaveConnection ConnectSaveFile(const fs::path& file, Log& log, std::int64_t unixTime) {
  SaveConnection result;

  // A device, FIFO, folder or socket at the path is looked at, never opened: opening a FIFO
  // blocks, and nothing but a regular file of ours is ever renamed. Nor is a save opened whose
  // journal is a link out of its folder.
  if (std::string refused = RefusedMember(file); !refused.empty()) {
    log.TellWarning(
        fmt::format("Save file {} cannot be used: {}; it is left as it is and progress is kept in memory only",
                    Utf8(file), refused));
  } else {
    CreateParentFolders(file, log);
    result.lock = SaveLock::Acquire(file, log);
    result.inUse = result.lock.state() == SaveLock::State::InUse;
    if (result.inUse) {
      log.TellWarning(InUseMessage(file));
    } else if ((result.db = ConnectToFile(file, unixTime, log, result))) {
      result.onFile = true;
      result.writeProblem = ProbeWrite(result.db);
    }
  }

  if (!result.db) result.db = ConnectMemory();
  if (!result.onFile) result.lock = SaveLock();  // an in-memory store holds no lock

  std::string any;
  result.hadKeys = RunSql(result.db, "SELECT 1 FROM save_values LIMIT 1", &any) == SQLITE_OK && !any.empty();
  return result;
}

SaveConnection ConnectMemorySave() {
  SaveConnection result;
  result.db = ConnectMemory();
  return result;
}

}  // namespace platform
