/*
 * Decides whether a database file may be used as a save, and puts the game's mark on one that may.
 * Two checks look at the path and its first bytes without SQLite; the rest query a connection the
 * caller has already opened. CheckSaveDatabase settles ownership first, then integrity, then table
 * layout, and stops at the first answer that rules the file out. Queries report SQLite result
 * codes, which become a SaveKind plus a readable reason. MarkAsOurs is the one function here that
 * writes, so it belongs after those checks.
 */
#include "platform/SaveChecks.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Extended result codes keep the primary code in their low byte, so the mask lets variants match:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT. A code such as SQLITE_BUSY
// says nothing about the contents and gives Unusable, which keeps a merely locked file from being
// moved aside.
SaveKind KindFor(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SaveKind::Damaged : SaveKind::Unusable;
}

// Call this straight after the failing call: sqlite3_errmsg describes the connection's most recent
// error, and another call on `db` could replace it.
SaveCheck Failed(sqlite3* db, int code, const char* what) {
  return {KindFor(code), fmt::format("{}: {}", what, sqlite3_errmsg(db))};
}

/// What the schema holds: our table, and anything that belongs to another table.
struct Schema {
  bool hasOurTable = false;
  bool hasOthers = false;
};

int ReadSchema(sqlite3* db, Schema& schema) {
  sqlite3_stmt* statement = nullptr;
  // For an index or trigger, tbl_name is the table it belongs to, so one comparison covers a table
  // and everything attached to it.
  int code = sqlite3_prepare_v2(db, "SELECT type, tbl_name FROM sqlite_schema", -1, &statement, nullptr);
  while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const bool ours = table && std::strcmp(table, "save_values") == 0;
    // Indexes and triggers on our table (a player's own tinkering) do not make it another's.
    if (ours && type && std::strcmp(type, "table") == 0) schema.hasOurTable = true;
    if (!ours) schema.hasOthers = true;
    // A row resets the code so that the loop steps again; SQLITE_DONE or an error stays in `code`
    // and ends it.
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

int ReadInteger(sqlite3* db, const char* sql, std::int64_t& value) {
  std::string text;
  const int code = RunSql(db, sql, &text);
  value = std::strtoll(text.c_str(), nullptr, 10);  // pragmas answer in digits; empty reads as 0
  return code;
}

/// The mark and the schema: whose database this is, before anything reads further.
SaveCheck CheckOwner(sqlite3* db, Schema& schema) {
  std::int64_t applicationId = 0, version = 0;
  if (int code = ReadInteger(db, "PRAGMA application_id", applicationId)) return Failed(db, code, "reading its mark");
  if (int code = ReadInteger(db, "PRAGMA user_version", version)) return Failed(db, code, "reading its version");
  if (int code = ReadSchema(db, schema)) return Failed(db, code, "reading the schema");

  if (applicationId == kSaveApplicationId) {
    // An equal or lower version passes as ours. The schema's other tables are not considered once
    // the mark matches.
    if (version > kSaveFormatVersion)
      return {SaveKind::Newer,
              fmt::format("it was written by a newer version of the game (save format {}, this game knows {})", version,
                          kSaveFormatVersion)};
    return {SaveKind::Ours, {}};
  }
  if (applicationId != 0)
    return {SaveKind::Foreign, fmt::format("it is another program's database (application id 0x{:08x})",
                                           static_cast<std::uint32_t>(applicationId))};
  if (schema.hasOthers) return {SaveKind::Foreign, "it is another program's database: it holds tables of its own"};
  return {schema.hasOurTable ? SaveKind::Unmarked : SaveKind::Empty, {}};
}

/// Whether our table has the columns our queries need; one of that name with other columns is
/// not a store we can read.
SaveCheck CheckLayout(sqlite3* db) {
  sqlite3_stmt* probe = nullptr;
  // Preparing is enough, as SQLite resolves column names while compiling; the statement is never
  // stepped. Additional columns do not fail the probe.
  const int code = sqlite3_prepare_v2(db, "SELECT key, type, value FROM save_values LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (code != SQLITE_OK)
    return {SaveKind::Damaged, fmt::format("its table has an unexpected layout: {}", sqlite3_errmsg(db))};
  return {SaveKind::Ours, {}};
}

}  // namespace

bool IsOurs(SaveKind kind) { return kind == SaveKind::Ours || kind == SaveKind::Unmarked || kind == SaveKind::Empty; }

SaveCheck CheckSaveDatabase(sqlite3* db) {
  // Whose it is comes first, so that another program's damaged database is left where it is.
  Schema schema;
  SaveCheck owner = CheckOwner(db, schema);
  if (!IsOurs(owner.kind)) return owner;

  std::string integrity;
  if (int code = RunSql(db, "PRAGMA integrity_check", &integrity)) return Failed(db, code, "checking the file");
  // A sound database answers with the single row "ok"; otherwise RunSql keeps only the first
  // problem reported.
  if (integrity != "ok") return {SaveKind::Damaged, "the integrity check says: " + integrity};

  if (schema.hasOurTable) {
    if (SaveCheck layout = CheckLayout(db); layout.kind != SaveKind::Ours) return layout;
  }
  // Returns the owner's kind, not plain Ours, because callers act on the difference: Unmarked
  // leads to a backup before marking, and Empty allows a restore.
  return owner;
}

std::string NotARegularFile(const fs::path& path) {
  std::error_code error;
  // Follows symlinks, so a link is judged by its target, and one whose target is missing counts as
  // not found.
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
      return {};
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::fifo:
      return "a FIFO (named pipe)";
    case fs::file_type::socket:
      return "a socket";
    default:
      return error ? "a path that cannot be looked at (" + error.message() + ")" : "not a regular file";
  }
}

bool HasForeignHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // missing, or unreadable: SQLite reports what is wrong
  char header[16] = {};
  in.read(header, sizeof header);
  const std::streamsize length = in.gcount();
  if (length == 0) return false;  // an empty file is an empty database
  // Sixteen bytes are compared because the header string's 15 characters are followed by a zero
  // byte, which the literal's terminator supplies.
  return length < 16 || std::memcmp(header, "SQLite format 3", 16) != 0;
}

int RunSql(sqlite3* db, const char* sql, std::string* firstCell) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  bool first = true;
  while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    // Copied at once, since the next step invalidates SQLite's text. With no row or a NULL cell,
    // `firstCell` keeps what the caller put there.
    if (first && firstCell && text) *firstCell = reinterpret_cast<const char*>(text);
    first = false;
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

int MarkAsOurs(sqlite3* db) {
  std::int64_t applicationId = 0, version = 0;
  if (int code = ReadInteger(db, "PRAGMA application_id", applicationId)) return code;
  if (int code = ReadInteger(db, "PRAGMA user_version", version)) return code;
  if (applicationId == kSaveApplicationId && version == kSaveFormatVersion) return SQLITE_OK;
  const std::string mark =
      fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};", kSaveApplicationId, kSaveFormatVersion);
  // Uses sqlite3_exec because there are two statements, and RunSql would run only the first.
  return sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace platform
