#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/SaveLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Log;
struct SaveConnection;

/// The typed key-value save store: one SQLite file with one table of (key, type, value) rows.
/// Lists and records are JSON text inside their row. Every `Transaction` is one SQLite
/// transaction (WAL journal, synchronous FULL), so a crash mid-save never leaves half a save.
/// Keys are always bound as parameters. A value is read with the type it was written with; a
/// read of a missing key, or of a key stored under another type, returns the given default.
/// Nothing here throws on bad data or a failing disk: the problem is logged and the read returns
/// its default, the write is dropped (the player is told once per streak of failed commits).
/// After a commit, at most once per kBackupIntervalSeconds of the store's clock, a checked copy
/// goes to "<file>.backup-1" and the two before it move down (see SaveBackups.h). One thread
/// uses a store at a time.
class SaveStore {
 public:
  /// Seconds on the store's clock; only backups read it (and the name of a moved-aside file).
  using Now = std::function<double()>;
  /// The shortest time between two backups made after commits.
  static constexpr double kBackupIntervalSeconds = 60.0;

  /// Opens (creating when needed) the file and holds "<file>.lock" until the store goes. A file
  /// that is not a readable store is never overwritten: it is moved aside (with its -wal and
  /// -shm files) under a new name that the result reports, and a fresh store is opened in its
  /// place, filled from the newest good backup when there is one. Anything but a regular file
  /// at the path, another program's database, a save of a newer game, or a save another copy of
  /// the game holds is left exactly as it is and the store lives in memory only (with a warning),
  /// so the game still runs. `now` is the clock for backups; none: the system clock. Never
  /// returns null; throws std::bad_alloc only when not even an in-memory database can be made.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file, Log& log, Now now = {});
  /// A store that lives in memory only and starts empty: no file, no lock, no backups.
  static std::unique_ptr<SaveStore> OpenInMemory(Log& log);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  /// Where a damaged file was moved at opening, if one was.
  const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
  const std::filesystem::path& path() const { return path_; }
  /// Whether the file held any saved key when it was opened (a new or moved-aside file did not;
  /// one filled from a backup did).
  bool existedAtOpen() const { return existedAtOpen_; }
  /// The backup the fresh store was filled from after a damaged file was moved aside, if any.
  const std::optional<std::filesystem::path>& restoredFrom() const { return restoredFrom_; }
  /// How many reads found a value they could not use (the wrong type, out of its type's range,
  /// not valid JSON) and returned their default instead.
  int damagedReads() const { return damagedReads_; }
  /// Whether another copy of the game holds this save: the store is in memory only, and the
  /// game must stop before playing (see InUseMessage).
  bool inUseByAnotherCopy() const { return inUse_; }
  /// Whether writes reach the file (else the store lives in memory only).
  bool savesToFile() const { return onFile_; }
  /// Whether the last commit (a batch or a single write) failed; the next one tries again.
  bool lastCommitFailed() const { return lastCommitFailed_; }

  bool HasKey(std::string_view key) const;
  /// Whether the store holds any saved key now: a game was saved in it (this run, an earlier
  /// one, or the save an import brought in).
  bool HoldsAnyKey() const;

  bool GetBool(std::string_view key, bool fallback) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
  std::int64_t GetLong(std::string_view key, std::int64_t fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  double GetDouble(std::string_view key, double fallback) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;
  /// Lists and records, as the JSON they were written as.
  nlohmann::json GetJson(std::string_view key, const nlohmann::json& fallback) const;

  /// A batch of writes committed together. Writes outside a transaction commit one by one.
  /// The store must outlive its transactions. A transaction opened while another is open joins
  /// the outer one: the outer commit decides, and an inner one dropped uncommitted drops the
  /// whole batch (a half-kept save is what transactions exist to prevent).
  class Transaction {
   public:
    explicit Transaction(SaveStore& store);
    ~Transaction();  ///< rolls back unless committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Returns false (and logs why) when the commit failed; nothing of the batch is kept then.
    bool Commit();

   private:
    SaveStore& store_;
    bool done_ = false;
  };

  void SetBool(std::string_view key, bool value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetDouble(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  void SetJson(std::string_view key, const nlohmann::json& value);

  /// A consistent copy of the store in another file, through SQLite's backup API. Refused inside
  /// a transaction, where it would copy a half-written save.
  bool BackupTo(const std::filesystem::path& file) const;

  /// Writes a checked copy of the save to `file` (through a temporary file beside it, renamed
  /// into place). Refused inside a transaction and over the save or a file beside it.
  bool ExportTo(const std::filesystem::path& file);
  /// Replaces the whole save with the one in `file`, after checking that it is a save of this
  /// game, whole, and in a layout it knows; a backup of the replaced save is kept first. A file
  /// that fails a check changes nothing. The values read before are stale afterwards: the game
  /// loads again. Refused inside a transaction.
  bool ImportFrom(const std::filesystem::path& file);

 private:
  /// How a row's value is held. Floats and doubles are kept as their exact bit patterns in an
  /// INTEGER column: SQLite turns a NaN REAL into NULL, and text would need a careful round
  /// trip, whereas bits read back identical (negative zero, subnormals and NaN payloads too).
  enum class Type : int;
  enum class Query : int;
  static constexpr std::size_t kQueryCount = 6;
  class Statement;
  /// What a row holds: INTEGER rows as a 64-bit value, TEXT rows as their bytes.
  using Cell = std::variant<std::int64_t, std::string>;

  SaveStore(SaveConnection connection, std::filesystem::path path, Log& log, Now now);
  /// The cached prepared statement for `query`, bound and reset around one use.
  Statement Use(Query query) const;

  void Write(std::string_view key, Type type, std::variant<std::int64_t, std::string_view> value);
  std::optional<Cell> Read(std::string_view key, Type type) const;
  std::optional<std::int64_t> ReadInteger(std::string_view key, Type type) const;
  std::optional<std::string> ReadText(std::string_view key, Type type) const;

  void BeginBatch();
  /// Ends the innermost transaction; the outermost one commits or rolls back the batch.
  bool EndBatch(bool commit);
  void FailBatch(std::string reason);
  void RollBackIfOpen();

  /// After every successful commit: clears a failure streak and makes a backup at most once per
  /// kBackupIntervalSeconds.
  void Committed();
  /// A failed commit: told to the player once per streak of failures, logged after that.
  void CommitFailed(const std::string& message);
  /// Before a write: when a read found an unusable value since the last backup, a backup keeps
  /// it before the write can replace it.
  void KeepDamagedValues();
  bool Backup();
  /// Finalizes the cached statements, before the whole database is replaced.
  void FinalizeStatements();
  /// Replaces every page of the store with the checked copy in `staged`; a failure goes to
  /// `problem` and leaves the store as it was.
  void ReplaceWith(sqlite3* staged, std::string& problem);

  sqlite3* db_;
  /// Held for the store's lifetime; released after the connection closes.
  SaveLock lock_;
  std::filesystem::path path_;
  Log& log_;
  Now now_;
  bool onFile_ = false;
  bool inUse_ = false;
  std::optional<std::filesystem::path> movedAside_;
  bool existedAtOpen_ = false;
  std::optional<std::filesystem::path> restoredFrom_;
  mutable int damagedReads_ = 0;
  /// damagedReads_ when the last backup was made: more since then call for one before a write.
  int damagedReadsKept_ = 0;
  std::optional<double> lastBackupAt_;
  bool lastCommitFailed_ = false;
  /// Whether the player was told that saving fails, since the last commit that worked.
  bool failureTold_ = false;

  /// Prepared on first use, finalized before the connection closes.
  mutable std::array<sqlite3_stmt*, kQueryCount> statements_{};
  int batchDepth_ = 0;
  /// Why the open batch can no longer commit; empty while it can.
  std::string batchFailure_;
};

}  // namespace platform
