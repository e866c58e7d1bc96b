/*
 * Makes whole copies of a save database, keeps three of them beside the save, and restores from
 * them. A copy is built under a temporary name, checked through SQLite, and only then renamed into
 * place, so an unfinished one never takes a backup's name. Restoring tries the backups from newest
 * to oldest and applies the same kind of check before copying back. Failures come back as a
 * problem text, which the backup and restore entry points write to the log.
 */
#include "platform/SaveBackups.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>

#include "platform/Log.h"
#include "platform/SaveChecks.h"
#include "platform/SaveConnection.h"
#include "platform/SavePaths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(fs::path file, const char* suffix) { return file += suffix; }

// Looks at the entry itself without following it, so a dangling link counts as present. A status
// that cannot be read counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

/// Removes what a failed earlier copy left under a temporary name; only regular files.
bool ClearTemporary(const fs::path& file, std::string& problem) {
  // The empty suffix is the database itself, the others SQLite's side files. A stale journal or
  // WAL beside a new database of the same name could be taken for its own.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    const fs::path member = WithSuffix(file, suffix);
    if (!Exists(member)) continue;
    if (std::string what = NotARegularFile(member); !what.empty()) {
      problem = fmt::format("{} is {}", Utf8(member), what);
      return false;
    }
    std::error_code error;
    fs::remove(member, error);
  }
  return true;
}

/// The copy's own settings: a rollback journal, so that it is one file that opens read-only
/// anywhere (the copied header says WAL, like the live save), and our mark.
int SetUpCopy(sqlite3* copy) {
  std::string mode;
  if (int code = RunSql(copy, "PRAGMA journal_mode=DELETE", &mode)) return code;
  return MarkAsOurs(copy);
}

// `problem` must be empty on entry, because the result is judged by it at the end. On failure the
// temporary file is cleared again and `problem` keeps the first reason.
bool WriteCheckedFile(sqlite3* source, const fs::path& file, std::string& problem) {
  if (!ClearTemporary(file, problem)) return false;
  sqlite3* copy = nullptr;
  int code = sqlite3_open_v2(Utf8(file).c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(copy, kSaveBusyTimeoutMs);
    code = CopyDatabase(source, copy);
  }
  if (code == SQLITE_OK) code = SetUpCopy(copy);
  // Read before the close below, since the message belongs to the connection. SQLite leaves the
  // handle null when it cannot allocate one, and then only the code can be described.
  if (code != SQLITE_OK) problem = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(code);

  if (code == SQLITE_OK) {
    const SaveCheck check = CheckSaveDatabase(copy);
    if (check.kind != SaveKind::Ours) problem = "the copy failed its check: " + check.problem;
  }
  // Closed on the failure path too, as a failed open can still hand back a connection, and before
  // the clearing, because Windows does not remove a file SQLite holds open.
  sqlite3_close(copy);
  if (problem.empty()) return true;
  std::string ignored;
  ClearTemporary(file, ignored);
  return false;
}

bool Rename(const fs::path& from, const fs::path& to, std::string& problem) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error) problem = fmt::format("could not rename {} to {}: {}", Utf8(from), Utf8(to), error.message());
  return !error;
}

}  // namespace

// Newest first: the rotation in WriteBackup and the search in RestoreNewestBackup both depend on
// this order. For a save "a.db", index 0 is "a.db.backup-1".
std::array<fs::path, 3> BackupFiles(const fs::path& save) {
  return {WithSuffix(save, ".backup-1"), WithSuffix(save, ".backup-2"), WithSuffix(save, ".backup-3")};
}

int CopyDatabase(sqlite3* source, sqlite3* target) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  // SQLite records a failed start on the target connection, not on the source.
  if (!backup) return sqlite3_errcode(target);
  // One step copies every page under one read transaction: a consistent picture of the save.
  sqlite3_backup_step(backup, -1);
  return sqlite3_backup_finish(backup);
}

// Returns either an open read-only connection, which the caller must close, or a reason in
// `problem` with no connection.
CheckedSave OpenCheckedSave(const fs::path& file) {
  CheckedSave result;
  if (std::string what = NotARegularFile(file); !what.empty()) {
    result.problem = "it is " + what;
    return result;
  }
  std::error_code error;
  if (!fs::exists(file, error)) {
    result.problem = "there is no such file";
    return result;
  }
  if (HasForeignHeader(file)) {
    result.problem = "it is not a SQLite file";
    return result;
  }

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Utf8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    result.problem = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return result;
  }
  sqlite3_busy_timeout(db, kSaveBusyTimeoutMs);
  const SaveCheck check = CheckSaveDatabase(db);
  std::string table;
  // Passing the check is not enough: without a `save_values` entry in the schema the query yields
  // no row, `table` stays empty and the file is refused, so a database with nothing in it is not
  // restored over the save.
  if (!IsOurs(check.kind))
    result.problem = check.problem;
  else if (RunSql(db, "SELECT 1 FROM sqlite_schema WHERE name = 'save_values'", &table) != SQLITE_OK || table.empty())
    result.problem = "it holds no save";
  if (!result.problem.empty()) {
    sqlite3_close(db);
    return result;
  }
  result.db = db;
  return result;
}

// An existing target stays as it was until a complete, checked copy is ready to replace it.
bool WriteSaveCopy(sqlite3* source, const fs::path& target, std::string& problem) {
  const fs::path partial = WithSuffix(target, ".partial");
  if (!WriteCheckedFile(source, partial, problem)) return false;
  if (Rename(partial, target, problem)) return true;
  std::string ignored;
  ClearTemporary(partial, ignored);
  return false;
}

bool WriteBackup(sqlite3* source, const fs::path& save, Log& log) {
  const std::array<fs::path, 3> backups = BackupFiles(save);
  const fs::path fresh = WithSuffix(save, ".backup-new");
  std::string problem;
  // Written before the rotation starts, so a copy that fails leaves the three existing backups
  // where they are.
  bool written = WriteCheckedFile(source, fresh, problem);

  // Oldest first, each rename replacing the one below it; the new one goes in last, so a failure
  // part-way leaves every backup under some name.
  for (std::size_t i = backups.size() - 1; written && i > 0; --i) {
    // With all three present, backup-2 becomes backup-3 and then backup-1 becomes backup-2, which
    // frees the first name. Missing ones are skipped, so the very first backup just becomes
    // backup-1. A failed rename ends the loop.
    if (Exists(backups[i - 1])) written = Rename(backups[i - 1], backups[i], problem);
  }
  if (written) written = Rename(fresh, backups[0], problem);

  if (!written) {
    std::string ignored;
    ClearTemporary(fresh, ignored);
    log.Warning(fmt::format("Could not back the save up beside {}: {}", Utf8(save), problem));
    return false;
  }
  log.Line("save backed up to " + Utf8(backups[0]));
  return true;
}

// Returns the backup that was copied into `target`, or nothing when none could be used. A backup
// that is refused or fails to copy is logged and the next older one is tried.
std::optional<fs::path> RestoreNewestBackup(sqlite3* target, const fs::path& save, Log& log) {
  for (const fs::path& backup : BackupFiles(save)) {
    // The game names its backups itself: one that is a link out of the save's folder is not its own.
    if (const std::string problem = LeavesItsFolder(backup); !problem.empty()) {
      log.Warning(fmt::format("The backup {} is not used: {}", Utf8(backup), problem));
      continue;
    }
    CheckedSave checked = OpenCheckedSave(backup);
    if (!checked.db) {
      // A backup that does not exist is ordinary, as before three have been made, so it is passed
      // over without a warning.
      if (Exists(backup)) log.Warning(fmt::format("The backup {} is not used: {}", Utf8(backup), checked.problem));
      continue;
    }
    const int code = CopyDatabase(checked.db, target);
    sqlite3_close(checked.db);
    if (code == SQLITE_OK) return backup;
    log.Warning(fmt::format("Could not restore the backup {}: {}", Utf8(backup), sqlite3_errmsg(target)));
  }
  return std::nullopt;
}

}  // namespace platform
