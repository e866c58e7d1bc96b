#include "platform/SaveConnection.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

#include "platform/Log.h"
#include "platform/MoveAside.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// "value" has no declared type on purpose: with no affinity SQLite keeps each value exactly in
// the storage class it was bound with (an INTEGER column would turn the text "12" into 12).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// Whether the file has bytes that are plainly not a SQLite database. Such a file is moved aside
/// before SQLite ever opens it: SQLite would otherwise rebuild the -shm index and could replay
/// or drop a -wal that belongs with it.
bool HasForeignHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // missing, or unreadable: SQLite reports what is wrong
  char header[16] = {};
  in.read(header, sizeof header);
  const std::streamsize length = in.gcount();
  if (length == 0) return false;  // an empty file is an empty database
  return length < 16 || std::memcmp(header, "SQLite format 3", 16) != 0;
}

/// The outcome of connecting: a ready connection, a file that is not a readable store (to be
/// moved aside), or a file that cannot be used now but may be fine (to be left alone).
enum class Verdict { Ready, Damaged, Unusable };

struct Connection {
  sqlite3* db = nullptr;
  Verdict verdict = Verdict::Unusable;
  std::string problem;
};

Verdict VerdictFor(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged : Verdict::Unusable;
}

/// Runs one statement to its end; the first row's first column, when there is one, goes to `firstCell`.
int Run(sqlite3* db, const char* sql, std::string* firstCell = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  bool first = true;
  while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    if (first && firstCell && text) *firstCell = reinterpret_cast<const char*>(text);
    first = false;
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

Connection Failed(sqlite3* db, int code, std::string what) {
  Connection failed{db, VerdictFor(code), fmt::format("{}: {}", what, sqlite3_errmsg(db))};
  return failed;
}

/// Whether an existing table of ours has the columns our queries need. A table of that name with
/// other columns is someone else's data: not a store we can read.
Connection CheckLayout(sqlite3* db) {
  std::string found;
  if (int code = Run(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'save_values'", &found))
    return Failed(db, code, "reading the schema");
  if (found.empty()) return {db, Verdict::Ready, {}};
  sqlite3_stmt* probe = nullptr;
  const int code = sqlite3_prepare_v2(db, "SELECT key, type, value FROM save_values LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (code != SQLITE_OK) return {db, Verdict::Damaged, fmt::format("unexpected table layout: {}", sqlite3_errmsg(db))};
  return {db, Verdict::Ready, {}};
}

/// Checks the file, sets the journal up and makes sure our table is there. Every check comes
/// before the first write, so a file that turns out not to be ours is moved aside unchanged.
Connection Prepare(sqlite3* db, const std::string& name, Log& log) {
  std::string check;
  if (int code = Run(db, "PRAGMA quick_check", &check)) return Failed(db, code, "checking the file");
  if (check != "ok") return {db, Verdict::Damaged, "the integrity check says: " + check};
  if (Connection layout = CheckLayout(db); layout.verdict != Verdict::Ready) return layout;

  // A store that cannot switch to WAL (a read-only file, a file system without shared memory)
  // still reads fine: say so and carry on.
  std::string mode;
  if (int code = Run(db, "PRAGMA journal_mode=WAL", &mode); code != SQLITE_OK && VerdictFor(code) == Verdict::Damaged)
    return Failed(db, code, "setting the journal");
  if (mode != "wal" && name != ":memory:") log.Warning(fmt::format("Save file {} runs without a WAL journal", name));
  if (int code = Run(db, "PRAGMA synchronous=FULL")) return Failed(db, code, "setting synchronous writes");

  if (int code = Run(db, kCreateTable)) return Failed(db, code, "creating the table");
  if (sqlite3_db_readonly(db, "main") == 1)
    log.TellWarning(fmt::format("Save file {} is read-only: nothing will be saved", name));
  return {db, Verdict::Ready, {}};
}

Connection Connect(const std::string& name, Log& log) {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (!db) throw std::bad_alloc();
  if (code != SQLITE_OK) return Failed(db, code, "opening");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kSaveBusyTimeoutMs);
  return Prepare(db, name, log);
}

/// Connects to the file, moving it aside first when it is damaged. Falls back to a store in
/// memory when the file can be neither used nor moved, so the game runs on (without saving).
Connection ConnectOrRecover(const fs::path& file, Log& log, std::optional<fs::path>& movedAside) {
  const std::string name = Utf8(file);
  Connection connection =
      HasForeignHeader(file) ? Connection{nullptr, Verdict::Damaged, "not a SQLite file"} : Connect(name, log);

  if (connection.verdict == Verdict::Damaged) {
    // The connection must be closed before the files move, or SQLite would keep writing to them.
    sqlite3_close(connection.db);
    connection.db = nullptr;
    movedAside = MoveAside(file, UnixNow(), log);
    if (movedAside) {
      log.TellWarning(
          fmt::format("Save file {} was not a readable store ({}); it was moved to {} and a new one started", name,
                      connection.problem, Utf8(*movedAside)));
      connection = Connect(name, log);
    }
  }

  if (connection.verdict != Verdict::Ready) {
    log.TellWarning(
        fmt::format("Save file {} cannot be used ({}); it is left as it is and progress is kept in memory only", name,
                    connection.problem));
    sqlite3_close(connection.db);
    connection = Connect(":memory:", log);
  }
  return connection;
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

SaveConnection ConnectSaveFile(const fs::path& file, Log& log) {
  CreateParentFolders(file, log);
  SaveConnection result;
  result.db = ConnectOrRecover(file, log, result.movedAside).db;
  std::string any;
  result.hadKeys = Run(result.db, "SELECT 1 FROM save_values LIMIT 1", &any) == SQLITE_OK && !any.empty();
  return result;
}

}  // namespace platform
