#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

class Log;

/// How long a connection waits on another one's lock: long enough for a backup or a second
/// window on the same file to finish, short enough that a stuck lock shows as a logged failure
/// rather than a frozen game.
inline constexpr int kSaveBusyTimeoutMs = 2000;

/// A connection ready for the save store: checked, journal in WAL with synchronous FULL, the
/// values table present. The caller owns `db` and closes it with sqlite3_close.
struct SaveConnection {
  sqlite3* db = nullptr;
  /// Where a damaged file was moved before a fresh one was started in its place.
  std::optional<std::filesystem::path> movedAside;
  /// Whether the table held any key when it was opened.
  bool hadKeys = false;
};

/// Opens the save file, creating it and its folders when needed. A file that is not a readable
/// store (not SQLite, failing its integrity check, or holding a table of our name with other
/// columns) is moved aside unchanged and a fresh one is started. A file that can be neither
/// used nor moved (a folder in its place, no permission, locked) is left alone and the
/// connection is to an in-memory database, so the game runs on without saving. Every outcome is
/// logged; throws std::bad_alloc only when not even an in-memory database can be made.
SaveConnection ConnectSaveFile(const std::filesystem::path& file, Log& log);

/// The path as UTF-8, which is what SQLite expects on every system.
std::string Utf8(const std::filesystem::path& path);

/// Creates the folders above `file`; a failure is logged (opening the file will then report it).
void CreateParentFolders(const std::filesystem::path& file, Log& log);

}  // namespace platform
