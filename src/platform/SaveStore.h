#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace platform {

class Log;

/// The typed key-value save store: one SQLite file with one table of (key, type, value) rows.
/// Lists and records are JSON text inside their row. Every `Transaction` is one SQLite
/// transaction (WAL journal, synchronous FULL), so a crash mid-save never leaves half a save.
/// Keys are always bound as parameters. A value is read with the type it was written with; a
/// read of a missing key, or of a key stored under another type, returns the given default.
class SaveStore {
 public:
  /// Opens (creating when needed) the file. A file that is not a readable store is never
  /// overwritten: it is moved aside (with its -wal and -shm files) under a new name that the
  /// result reports, and a fresh store is opened in its place.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file, Log& log);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  /// Where a damaged file was moved at opening, if one was.
  const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
  const std::filesystem::path& path() const { return path_; }
  /// Whether the file held any saved key when it was opened (a new or moved-aside file did not).
  bool existedAtOpen() const { return existedAtOpen_; }

  bool HasKey(std::string_view key) const;

  bool GetBool(std::string_view key, bool fallback) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
  std::int64_t GetLong(std::string_view key, std::int64_t fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  double GetDouble(std::string_view key, double fallback) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;
  /// Lists and records, as the JSON they were written as.
  nlohmann::json GetJson(std::string_view key, const nlohmann::json& fallback) const;

  /// A batch of writes committed together. Writes outside a transaction commit one by one.
  class Transaction {
   public:
    explicit Transaction(SaveStore& store);
    ~Transaction();  ///< rolls back unless committed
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

  /// A consistent copy of the store in another file, through SQLite's backup API.
  bool BackupTo(const std::filesystem::path& file) const;

 private:
  SaveStore(sqlite3* db, std::filesystem::path path, Log& log);
  class Statement;
  enum class Type : int;
  void Write(std::string_view key, Type type, const std::string& text);
  std::optional<std::string> Read(std::string_view key, Type type) const;

  sqlite3* db_;
  std::filesystem::path path_;
  Log& log_;
  std::optional<std::filesystem::path> movedAside_;
  bool existedAtOpen_ = false;
};

}  // namespace platform
