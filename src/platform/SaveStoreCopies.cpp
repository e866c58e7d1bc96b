// The save store's copies of the whole save: a backup to a named file, export and import.
#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/Log.h"
#include "platform/SaveBackups.h"
#include "platform/SaveChecks.h"
#include "platform/SaveConnection.h"
#include "platform/SaveLock.h"
#include "platform/SavePaths.h"
#include "platform/SaveStore.h"

namespace platform {

namespace fs = std::filesystem;

// --- backup ---

bool SaveStore::BackupTo(const fs::path& file) const {
  if (batchDepth_ > 0) {
    log_.Warning("Save store: no backup inside a transaction, it would copy a half-written save");
    return false;
  }
  if (NamesSaveFile(file, path_)) {
    log_.Warning(fmt::format("Save store: {} is the live save, not a place for its backup", Utf8(file)));
    return false;
  }
  CreateParentFolders(file, log_);

  sqlite3* target = nullptr;
  int code = sqlite3_open_v2(Utf8(file).c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(target, kSaveBusyTimeoutMs);
    // One step copies every page under one read transaction: a consistent picture of the save.
    if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main")) {
      sqlite3_backup_step(backup, -1);
      code = sqlite3_backup_finish(backup);
    } else {
      code = sqlite3_errcode(target);
    }
  }
  if (code != SQLITE_OK)
    log_.Warning(fmt::format("Save store: backup to {} failed: {}", Utf8(file),
                             target ? sqlite3_errmsg(target) : sqlite3_errstr(code)));
  sqlite3_close(target);
  return code == SQLITE_OK;
}

// --- export and import ---

bool SaveStore::ExportTo(const fs::path& file) {
  std::string refusal;
  if (batchDepth_ > 0)
    refusal = "a save is being written";
  else if (NamesSaveFile(file, path_))
    refusal = "that is the save itself or a file beside it";
  else if (std::string what = NotARegularFile(file); !what.empty())
    refusal = "it is " + what;
  if (refusal.empty()) {
    CreateParentFolders(file, log_);
    if (WriteSaveCopy(db_, file, refusal)) {
      log_.Line(fmt::format("save {} exported to {}", Utf8(path_), Utf8(file)));
      return true;
    }
  }
  log_.TellWarning(fmt::format("The save was not exported to {}: {}", Utf8(file), refusal));
  return false;
}

namespace {

/// The checked candidate copied into memory, so that nothing the import does next (the backup's
/// renames, if the candidate is itself a backup) can change what is imported. Null, with the
/// reason, when a check failed.
std::string PageSize(sqlite3* db) {
  std::string size;
  RunSql(db, "PRAGMA page_size", &size);
  return size;
}

sqlite3* StageImport(const fs::path& file, std::string& problem) {
  CheckedSave checked = OpenCheckedSave(file);
  if (!checked.db) {
    problem = checked.problem;
    return nullptr;
  }
  sqlite3* staged = nullptr;
  int code = sqlite3_open_v2(":memory:", &staged, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) code = CopyDatabase(checked.db, staged);
  if (code != SQLITE_OK) problem = staged ? sqlite3_errmsg(staged) : sqlite3_errstr(code);
  sqlite3_close(checked.db);
  if (code == SQLITE_OK) return staged;
  sqlite3_close(staged);
  return nullptr;
}

}  // namespace

bool SaveStore::ImportFrom(const fs::path& file) {
  std::string refusal;
  sqlite3* staged = nullptr;
  if (batchDepth_ > 0)
    refusal = "a save is being written";
  else if (inUse_)
    refusal = InUseMessage(path_);
  else if (NamesSaveFile(file, path_))
    refusal = "that is the save itself or a file beside it";
  else
    staged = StageImport(file, refusal);

  // The save it replaces is kept, whatever the minute since the last backup.
  if (staged && onFile_ && !Backup()) refusal = "the current save could not be backed up first";
  if (refusal.empty()) ReplaceWith(staged, refusal);
  sqlite3_close(staged);

  if (!refusal.empty()) {
    log_.TellWarning(fmt::format("The save was not imported from {}: {}", Utf8(file), refusal));
    return false;
  }
  log_.Line(fmt::format("save {} imported from {}", Utf8(path_), Utf8(file)));
  return true;
}

void SaveStore::ReplaceWith(sqlite3* staged, std::string& problem) {
  // The backup API replaces every page; no statement of ours may be running over them.
  FinalizeStatements();
  // It cannot change the page size of a database in WAL mode: a save made elsewhere with another
  // page size is copied over a rollback journal.
  std::string mode;
  if (PageSize(staged) != PageSize(db_)) RunSql(db_, "PRAGMA journal_mode=DELETE", &mode);
  if (CopyDatabase(staged, db_) != SQLITE_OK) problem = sqlite3_errmsg(db_);

  // Copied or not, our journal goes back on; a copy brought the candidate's header, so our mark too.
  if (onFile_) RunSql(db_, "PRAGMA journal_mode=WAL", &mode);
  if (problem.empty() && MarkAsOurs(db_) != SQLITE_OK)
    log_.Warning(fmt::format("Could not mark {} as a save: {}", Utf8(path_), sqlite3_errmsg(db_)));
}

}  // namespace platform
