#include "platform/SaveStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/Log.h"
#include "platform/SaveBackups.h"
#include "platform/SaveChecks.h"
#include "platform/SaveConnection.h"

namespace platform {

namespace fs = std::filesystem;

// The numbers are stored in the file: never renumber them.
enum class SaveStore::Type : int { Bool = 1, Int = 2, Long = 3, Float = 4, Double = 5, String = 6, Json = 7 };

enum class SaveStore::Query : int { Select, Upsert, HasKey, Begin, Commit, Rollback };

namespace {

constexpr const char* kQueries[] = {
    "SELECT type, value FROM save_values WHERE key = ?1",
    "INSERT OR REPLACE INTO save_values (key, type, value) VALUES (?1, ?2, ?3)",
    "SELECT 1 FROM save_values WHERE key = ?1",
    // IMMEDIATE takes the write lock up front, so a batch never fails half-way on a lock.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

/// The type with its article: "an int", "a long".
const char* TypeName(int type) {
  static constexpr const char* kNames[] = {"?",       "a bool",   "an int",   "a long",
                                           "a float", "a double", "a string", "a JSON value"};
  return type >= 1 && type <= 7 ? kNames[type] : "a value of unknown type";
}

int StorageClassOf(int type) { return type >= 6 ? SQLITE_TEXT : SQLITE_INTEGER; }

const char* StorageClassName(int storageClass) {
  switch (storageClass) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "nothing (NULL)";
  }
}

double SystemSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

/// One use of a cached prepared statement. On scope exit it resets the statement and clears its
/// bindings: a half-read SELECT would otherwise hold a read transaction open (stalling the WAL
/// checkpoint), and bound text is borrowed, not copied, from the caller.
class SaveStore::Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return statement_; }

  void Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(statement_, index, value)); }
  void Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
  }
  /// SQLITE_ROW, SQLITE_DONE or an error code (a failed bind included).
  int Step() {
    if (!statement_) return SQLITE_MISUSE;
    return bindError_ != SQLITE_OK ? bindError_ : sqlite3_step(statement_);
  }

 private:
  void Check(int code) {
    if (code != SQLITE_OK && bindError_ == SQLITE_OK) bindError_ = code;
  }

  sqlite3_stmt* statement_;
  int bindError_ = SQLITE_OK;
};

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& file, Log& log, Now now) {
  if (!now) now = SystemSeconds;
  SaveConnection connection = ConnectSaveFile(file, log, static_cast<std::int64_t>(std::floor(now())));
  if (!connection.writeProblem.empty())
    log.TellWarning(fmt::format("Save file {} cannot be written ({}): nothing will be saved until that is fixed",
                                Utf8(file), connection.writeProblem));
  return std::unique_ptr<SaveStore>(new SaveStore(std::move(connection), file, log, std::move(now)));
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory(Log& log) {
  return std::unique_ptr<SaveStore>(new SaveStore(ConnectMemorySave(), ":memory:", log, SystemSeconds));
}

SaveStore::SaveStore(SaveConnection connection, fs::path path, Log& log, Now now)
    : db_(connection.db),
      lock_(std::move(connection.lock)),
      path_(std::move(path)),
      log_(log),
      now_(std::move(now)),
      onFile_(connection.onFile),
      inUse_(connection.inUse),
      movedAside_(std::move(connection.movedAside)),
      existedAtOpen_(connection.hadKeys),
      restoredFrom_(std::move(connection.restoredFrom)),
      // The open already told the player that the file cannot be written: the first failed
      // commit is the same news.
      failureTold_(!connection.writeProblem.empty()) {}

SaveStore::~SaveStore() {
  // A transaction that outlives its store is a bug; at least leave the file as it was.
  RollBackIfOpen();
  FinalizeStatements();
  sqlite3_close(db_);
}

void SaveStore::FinalizeStatements() {
  for (sqlite3_stmt*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
}

SaveStore::Statement SaveStore::Use(Query query) const {
  static_assert(std::size(kQueries) == kQueryCount);
  sqlite3_stmt*& cached = statements_[static_cast<std::size_t>(query)];
  if (!cached) {
    if (sqlite3_prepare_v3(db_, kQueries[static_cast<int>(query)], -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr) !=
        SQLITE_OK) {
      log_.Warning(fmt::format("Save store: could not prepare a query: {}", sqlite3_errmsg(db_)));
      sqlite3_finalize(cached);
      cached = nullptr;
    }
  }
  return Statement(cached);
}

// --- reading ---

bool SaveStore::HasKey(std::string_view key) const {
  Statement select = Use(Query::HasKey);
  select.Bind(1, key);
  const int code = select.Step();
  if (code != SQLITE_ROW && code != SQLITE_DONE)
    log_.Warning(fmt::format("Could not look up the saved '{}': {}", key, sqlite3_errmsg(db_)));
  return code == SQLITE_ROW;
}

bool SaveStore::HoldsAnyKey() const {
  std::string any;
  return RunSql(db_, "SELECT 1 FROM save_values LIMIT 1", &any) == SQLITE_OK && !any.empty();
}

std::optional<SaveStore::Cell> SaveStore::Read(std::string_view key, Type type) const {
  Statement select = Use(Query::Select);
  select.Bind(1, key);
  const int code = select.Step();
  if (code == SQLITE_DONE) return std::nullopt;
  if (code != SQLITE_ROW) {
    log_.Warning(fmt::format("Could not read the saved '{}': {}; using the default", key, sqlite3_errmsg(db_)));
    return std::nullopt;
  }

  // Compare what the row says it is and what SQLite actually holds: a row edited by hand could
  // claim to be an int while holding text.
  const int stored = sqlite3_column_int(select.get(), 0);
  const int wanted = static_cast<int>(type);
  const int storageClass = sqlite3_column_type(select.get(), 1);
  if (stored != wanted) {
    log_.Warning(
        fmt::format("The saved '{}' is {}, not {}; using the default", key, TypeName(stored), TypeName(wanted)));
    ++damagedReads_;
    return std::nullopt;
  }
  if (storageClass != StorageClassOf(stored)) {
    log_.Warning(fmt::format("The saved '{}' holds {} where {} was saved; using the default", key,
                             StorageClassName(storageClass), TypeName(wanted)));
    ++damagedReads_;
    return std::nullopt;
  }

  if (StorageClassOf(wanted) == SQLITE_INTEGER) return Cell{sqlite3_column_int64(select.get(), 1)};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
  return Cell{std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)))};
}

std::optional<std::int64_t> SaveStore::ReadInteger(std::string_view key, Type type) const {
  std::optional<Cell> cell = Read(key, type);
  return cell ? std::optional(std::get<std::int64_t>(*cell)) : std::nullopt;
}

std::optional<std::string> SaveStore::ReadText(std::string_view key, Type type) const {
  std::optional<Cell> cell = Read(key, type);
  return cell ? std::optional(std::get<std::string>(std::move(*cell))) : std::nullopt;
}

namespace {

/// The value when it fits the narrower type it was written as; a row edited out of range is logged.
template <class Narrow>
std::optional<Narrow> Narrowed(std::optional<std::int64_t> value, std::string_view key, Log& log, int& damagedReads) {
  if (!value) return std::nullopt;
  if (std::in_range<Narrow>(*value)) return static_cast<Narrow>(*value);
  log.Warning(fmt::format("The saved '{}' holds {}, out of its type's range; using the default", key, *value));
  ++damagedReads;
  return std::nullopt;
}

}  // namespace

bool SaveStore::GetBool(std::string_view key, bool fallback) const {
  std::optional<std::int64_t> value = ReadInteger(key, Type::Bool);
  return value ? *value != 0 : fallback;
}

std::int32_t SaveStore::GetInt(std::string_view key, std::int32_t fallback) const {
  return Narrowed<std::int32_t>(ReadInteger(key, Type::Int), key, log_, damagedReads_).value_or(fallback);
}

std::int64_t SaveStore::GetLong(std::string_view key, std::int64_t fallback) const {
  return ReadInteger(key, Type::Long).value_or(fallback);
}

float SaveStore::GetFloat(std::string_view key, float fallback) const {
  std::optional<std::uint32_t> bits = Narrowed<std::uint32_t>(ReadInteger(key, Type::Float), key, log_, damagedReads_);
  return bits ? std::bit_cast<float>(*bits) : fallback;
}

double SaveStore::GetDouble(std::string_view key, double fallback) const {
  std::optional<std::int64_t> bits = ReadInteger(key, Type::Double);
  return bits ? std::bit_cast<double>(*bits) : fallback;
}

std::string SaveStore::GetString(std::string_view key, std::string_view fallback) const {
  return ReadText(key, Type::String).value_or(std::string(fallback));
}

nlohmann::json SaveStore::GetJson(std::string_view key, const nlohmann::json& fallback) const {
  std::optional<std::string> text = ReadText(key, Type::Json);
  if (!text) return fallback;
  nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!value.is_discarded()) return value;
  log_.Warning(fmt::format("The saved '{}' is not valid JSON; using the default", key));
  ++damagedReads_;
  return fallback;
}

// --- writing ---

void SaveStore::Write(std::string_view key, Type type, std::variant<std::int64_t, std::string_view> value) {
  // A failed batch is lost anyway; running this write would commit it alone, outside the batch.
  if (batchDepth_ > 0 && !batchFailure_.empty()) return;
  if (batchDepth_ == 0) KeepDamagedValues();

  bool written = false;
  {
    Statement upsert = Use(Query::Upsert);
    upsert.Bind(1, key);
    upsert.Bind(2, static_cast<std::int64_t>(type));
    std::visit([&](auto cell) { upsert.Bind(3, cell); }, value);
    written = upsert.Step() == SQLITE_DONE;
  }
  // Outside a batch the write was a commit of its own. The statement is reset first: a backup
  // taken with it still running would wait on it.
  if (written && batchDepth_ == 0) Committed();
  if (written) return;

  const std::string problem = fmt::format("could not save '{}': {}", key, sqlite3_errmsg(db_));
  if (batchDepth_ > 0) {
    log_.Warning("Save store: " + problem);
    FailBatch(problem);
  } else {
    CommitFailed(fmt::format("Save store: {}; the last save is kept, and the next save tries again", problem));
  }
}

void SaveStore::SetBool(std::string_view key, bool value) { Write(key, Type::Bool, std::int64_t{value}); }
void SaveStore::SetInt(std::string_view key, std::int32_t value) { Write(key, Type::Int, std::int64_t{value}); }
void SaveStore::SetLong(std::string_view key, std::int64_t value) { Write(key, Type::Long, value); }
void SaveStore::SetFloat(std::string_view key, float value) {
  Write(key, Type::Float, std::int64_t{std::bit_cast<std::uint32_t>(value)});
}
void SaveStore::SetDouble(std::string_view key, double value) {
  Write(key, Type::Double, std::bit_cast<std::int64_t>(value));
}
void SaveStore::SetString(std::string_view key, std::string_view value) { Write(key, Type::String, value); }

void SaveStore::SetJson(std::string_view key, const nlohmann::json& value) {
  // JSON text must be UTF-8: a stray invalid byte in a name becomes U+FFFD rather than a throw
  // that would lose the whole save.
  const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Write(key, Type::Json, std::string_view(text));
}

// --- transactions ---

void SaveStore::BeginBatch() {
  if (batchDepth_ > 0) {
    ++batchDepth_;  // joins the open batch
    return;
  }
  KeepDamagedValues();
  ++batchDepth_;
  Statement begin = Use(Query::Begin);
  if (begin.Step() != SQLITE_DONE) FailBatch(fmt::format("could not start it: {}", sqlite3_errmsg(db_)));
}

bool SaveStore::EndBatch(bool commit) {
  if (batchDepth_ == 0) return false;
  if (!commit && batchDepth_ > 1) FailBatch("a transaction inside it was dropped uncommitted");
  if (--batchDepth_ > 0) return batchFailure_.empty();

  bool committed = false;
  if (commit && batchFailure_.empty()) {
    Statement statement = Use(Query::Commit);
    committed = statement.Step() == SQLITE_DONE;
    if (!committed) FailBatch(fmt::format("could not commit: {}", sqlite3_errmsg(db_)));
  }
  if (!committed) RollBackIfOpen();
  const std::string failure = std::exchange(batchFailure_, {});
  if (committed) Committed();
  if (commit && !committed)
    CommitFailed(fmt::format("Save not written ({}); nothing of it was kept, and the next save tries again", failure));
  return committed;
}

void SaveStore::Committed() {
  lastCommitFailed_ = false;
  failureTold_ = false;
  if (!onFile_) return;
  // A clock set back counts as time gone by: better one backup too many than none for a day.
  const double now = now_();
  if (lastBackupAt_ && now >= *lastBackupAt_ && now - *lastBackupAt_ < kBackupIntervalSeconds) return;
  Backup();
}

void SaveStore::CommitFailed(const std::string& message) {
  lastCommitFailed_ = true;
  if (failureTold_) {
    log_.Warning(message);
    return;
  }
  log_.TellWarning(message);
  failureTold_ = true;
}

void SaveStore::KeepDamagedValues() {
  if (!onFile_ || damagedReads_ <= damagedReadsKept_) return;
  log_.Line("A saved value could not be used: a backup keeps it before the next save replaces it");
  Backup();
}

bool SaveStore::Backup() {
  // Whether or not it works, the next try waits its interval: a failing backup (a full disk)
  // must not run again on every save.
  lastBackupAt_ = now_();
  damagedReadsKept_ = damagedReads_;
  return WriteBackup(db_, path_, log_);
}

void SaveStore::FailBatch(std::string reason) {
  if (batchFailure_.empty()) batchFailure_ = std::move(reason);
}

void SaveStore::RollBackIfOpen() {
  // SQLite already rolled back by itself after some failures (a full disk, an I/O error).
  if (sqlite3_get_autocommit(db_)) return;
  Statement rollback = Use(Query::Rollback);
  if (rollback.Step() != SQLITE_DONE)
    log_.Warning(fmt::format("Save store: could not roll back: {}", sqlite3_errmsg(db_)));
}

SaveStore::Transaction::Transaction(SaveStore& store) : store_(store) { store_.BeginBatch(); }

SaveStore::Transaction::~Transaction() {
  if (!done_) store_.EndBatch(false);
}

bool SaveStore::Transaction::Commit() {
  if (done_) {
    store_.log_.Warning("Save store: a transaction was committed twice");
    return false;
  }
  done_ = true;
  return store_.EndBatch(true);
}

}  // namespace platform
