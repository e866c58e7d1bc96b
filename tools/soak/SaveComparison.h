#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Every row of two save files, key by key: which keys one holds and the other does not, and
/// which hold another type or value. It knows nothing of what the keys mean, only the store's one
/// table of (key, type, value), so a key the game adds is compared without a change here.
namespace SaveComparison {

/// One stored value exactly as SQLite holds it: an integer, a real (compared bit for bit) or text.
struct StoredValue {
  int storeType = 0;  ///< the store's own type column
  int sqliteType = SQLITE_NULL;
  std::int64_t integer = 0;
  std::string text;  ///< text and blobs byte for byte; a real as its bits in hexadecimal

  bool operator==(const StoredValue&) const = default;
  std::string Shown() const {
    switch (sqliteType) {
      case SQLITE_INTEGER:
        return std::to_string(integer);
      case SQLITE_FLOAT:
        return "real bits " + text;
      case SQLITE_NULL:
        return "null";
      default:
        return text.size() > 200 ? text.substr(0, 200) + "…" : text;
    }
  }
};

using Rows = std::map<std::string, StoredValue>;

/// A difference a load makes on purpose, for one key: `allows` says whether this pair of values is
/// that difference.
struct Allowance {
  std::string_view key;
  bool (*allows)(const StoredValue& saved, const StoredValue& reloaded, double now);
};

inline std::string HexBits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
  return hex;
}

inline StoredValue ReadValue(sqlite3_stmt* row) {
  StoredValue value;
  value.storeType = sqlite3_column_int(row, 1);
  value.sqliteType = sqlite3_column_type(row, 2);
  if (value.sqliteType == SQLITE_INTEGER) value.integer = sqlite3_column_int64(row, 2);
  if (value.sqliteType == SQLITE_FLOAT) value.text = HexBits(sqlite3_column_double(row, 2));
  if (value.sqliteType == SQLITE_TEXT || value.sqliteType == SQLITE_BLOB) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
    value.text.assign(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
  }
  return value;
}

/// Every row of the file, or none with `problem` set when it cannot be read.
inline std::optional<Rows> ReadRows(const std::filesystem::path& file, std::string& problem) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    problem = file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_stmt* row = nullptr;
  std::optional<Rows> rows;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM save_values", -1, &row, nullptr) == SQLITE_OK) {
    rows.emplace();
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
      (*rows)[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] = ReadValue(row);
    }
    if (code != SQLITE_DONE) rows.reset();
  }
  if (!rows) problem = file.string() + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(row);
  sqlite3_close(db);
  return rows;
}

inline bool Allowed(const std::vector<Allowance>& allowances, const std::string& key, const StoredValue& saved,
                    const StoredValue& reloaded, double now) {
  for (const Allowance& allowance : allowances) {
    if (allowance.key == key && allowance.allows(saved, reloaded, now)) return true;
  }
  return false;
}

/// One line per key that differs between `expected` and `actual`, naming the key and both sides,
/// leaving out the differences the allowances take (at the moment `now` of the load); empty when
/// the files agree. `actual` may hold keys `expected` lacks only when `extraKeysAllowed` (a save
/// keeps the records of kinds a prestige took out of the roster, which the game no longer writes).
inline std::vector<std::string> Differences(const Rows& expected, const Rows& actual, bool extraKeysAllowed = false,
                                            const std::vector<Allowance>& allowances = {}, double now = 0.0) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : expected) {
    const auto other = actual.find(key);
    if (other == actual.end()) {
      lines.push_back(key + ": " + value.Shown() + ", missing from the other file");
    } else if (!(other->second == value) && !Allowed(allowances, key, value, other->second, now)) {
      lines.push_back(key + ": " + value.Shown() + " (type " + std::to_string(value.storeType) +
                      "), in the other file " + other->second.Shown() + " (type " +
                      std::to_string(other->second.storeType) + ")");
    }
  }
  if (extraKeysAllowed) return lines;
  for (const auto& [key, value] : actual) {
    if (expected.find(key) == expected.end()) lines.push_back(key + ": only in the other file, " + value.Shown());
  }
  return lines;
}

}  // namespace SaveComparison
