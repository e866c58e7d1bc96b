#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

class Log;

/// The backups kept beside a save, newest first: "<save>.backup-1" to "<save>.backup-3".
std::array<std::filesystem::path, 3> BackupFiles(const std::filesystem::path& save);

/// Copies every page of `source` into `target` with SQLite's backup API, in one step, so the
/// copy is one consistent picture. `target` must have no statement running. Returns SQLITE_OK
/// or the error code (the error message is on `target`).
int CopyDatabase(sqlite3* source, sqlite3* target);

/// A save file opened read-only after it passed every check: a regular file, a SQLite header,
/// our mark (or an unmarked file of our layout), its integrity, and at least our table.
/// `db` is null when a check failed, and `problem` says which. The caller closes `db`.
struct CheckedSave {
  sqlite3* db = nullptr;
  std::string problem;
};
CheckedSave OpenCheckedSave(const std::filesystem::path& file);

/// Writes a standalone copy of `source` (rollback journal, our mark, checked) at `target`,
/// through "<target>.partial" renamed into place, so a failure never leaves half a file under
/// the target's name. Returns false with the reason in `problem`.
bool WriteSaveCopy(sqlite3* source, const std::filesystem::path& target, std::string& problem);

/// Writes a new newest backup of `source` and keeps the two before it: the copy is made and
/// checked under a temporary name, then the older backups move down one place and the oldest is
/// dropped. Backups are our own files; the live save is never renamed. Logs the outcome.
bool WriteBackup(sqlite3* source, const std::filesystem::path& save, Log& log);

/// Fills `target` (a new, empty database) from the newest backup that passes the checks of
/// OpenCheckedSave. Returns the backup used, or nothing when none would do (each is logged).
std::optional<std::filesystem::path> RestoreNewestBackup(sqlite3* target, const std::filesystem::path& save, Log& log);

}  // namespace platform
