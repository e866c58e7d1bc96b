#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace platform {

/// Marks a database as a save of this game: SQLite's application id ("PQSV") in its header.
inline constexpr std::int32_t kSaveApplicationId = 0x50515356;
/// The layout of the save file, in its user_version. A newer game that changes the layout raises
/// it; this game refuses to write over a layout it does not know.
inline constexpr int kSaveFormatVersion = 1;

/// What a database holds, as far as the save store is concerned.
enum class SaveKind {
  Ours,      ///< marked as a save of a layout this game knows
  Unmarked,  ///< only our table, written before saves were marked: ours, to be marked
  Empty,     ///< no table and no mark: a new or empty file, ours to fill
  Newer,     ///< our mark with a newer layout: written by a newer game, never changed here
  Foreign,   ///< another program's database, never changed here
  Damaged,   ///< not a readable database, failing its integrity check, or our table in a wrong layout
  Unusable,  ///< could not be read now (locked, no permission): not known to be damaged
};

struct SaveCheck {
  SaveKind kind = SaveKind::Unusable;
  std::string problem;  ///< why, when the kind is not one of ours
};

/// Whether the kind is a save this game may open and write.
bool IsOurs(SaveKind kind);

/// Reads the database's mark, schema and integrity, in that order, and writes nothing: a
/// database that turns out not to be ours is left exactly as it was. The integrity check reads
/// every page (the save is small), where a quick check would miss rows out of order.
SaveCheck CheckSaveDatabase(sqlite3* db);

/// What is at `path` when it is something the store must never open or rename: "a directory",
/// "a FIFO", "a character device"... Empty when it is a regular file (a symlink the player named
/// is followed) or nothing at all.
std::string NotARegularFile(const std::filesystem::path& path);

/// Whether the file starts with bytes that are plainly not a SQLite database. Such a file is
/// judged before SQLite ever opens it: SQLite would otherwise rebuild the -shm index and could
/// replay or drop a -wal that belongs with it. Call it only on a regular file, and only when no
/// connection of this process has the file open (closing a descriptor drops SQLite's locks).
bool HasForeignHeader(const std::filesystem::path& file);

/// Runs one statement to its end; the first row's first column, when there is one, goes to
/// `firstCell`. Returns SQLITE_OK or the error code.
int RunSql(sqlite3* db, const char* sql, std::string* firstCell = nullptr);

/// Writes our mark (application id and layout version) when the file does not carry it yet.
/// Returns SQLITE_OK or the error code.
int MarkAsOurs(sqlite3* db);

}  // namespace platform
