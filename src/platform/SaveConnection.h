#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/SaveLock.h"

struct sqlite3;

namespace platform {

class Log;

/// How long a connection waits on another one's lock: long enough for a backup or a second
/// window on the same file to finish, short enough that a stuck lock shows as a logged failure
/// rather than a frozen game.
inline constexpr int kSaveBusyTimeoutMs = 2000;

/// A connection ready for the save store: checked, journal in WAL with synchronous FULL, the
/// values table present, the file marked as ours. The caller owns `db` and closes it with
/// sqlite3_close, before `lock` goes.
struct SaveConnection {
  sqlite3* db = nullptr;
  /// Held for the connection's lifetime when it is to a file; none for a store in memory.
  SaveLock lock;
  /// Whether the connection is to the file (else to a database in memory, with nothing saved).
  bool onFile = false;
  /// Another copy of the game holds the save: the connection is to memory and the game must stop.
  bool inUse = false;
  /// Why the file cannot be written, found by a write tried and rolled back at opening; empty
  /// when it can.
  std::string writeProblem;
  /// Where a damaged file was moved before a fresh one was started in its place.
  std::optional<std::filesystem::path> movedAside;
  /// The backup the fresh file was filled from.
  std::optional<std::filesystem::path> restoredFrom;
  /// Whether the table held any key when it was opened.
  bool hadKeys = false;
};

/// Opens the save file, creating it and its folders when needed, in this order:
/// - a path (or -wal, -shm) that is not a regular file is never opened nor renamed;
/// - the lock: a save another copy holds is left alone;
/// - a file that is not a readable store (not SQLite, failing its integrity check, our table in
///   another layout) is moved aside unchanged, and a fresh one is filled from the newest good
///   backup when there is one;
/// - another program's database, or a save of a newer game, is left exactly as it is;
/// - a file we wrote before saves were marked is backed up, then marked.
/// Whenever the file cannot be used, the connection is to an in-memory database, so the game
/// runs on without saving. Every outcome is logged; `unixTime` names a moved-aside file. Throws
/// std::bad_alloc only when not even an in-memory database can be made.
SaveConnection ConnectSaveFile(const std::filesystem::path& file, Log& log, std::int64_t unixTime);

/// A connection to a new, empty store in memory: nothing is read from or written to any file, and
/// no lock is taken. For runs that must not touch a save (simulations, tests).
SaveConnection ConnectMemorySave();

/// The path as UTF-8, which is what SQLite expects on every system.
std::string Utf8(const std::filesystem::path& path);

/// Creates the folders above `file`; a failure is logged (opening the file will then report it).
void CreateParentFolders(const std::filesystem::path& file, Log& log);

}  // namespace platform
