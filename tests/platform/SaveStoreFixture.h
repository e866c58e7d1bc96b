#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace platform {

namespace savetest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline fs::path WithSuffix(fs::path file, const char* suffix) { return file += suffix; }

/// Runs SQL on the file through a connection of its own, the way another program (or a player
/// with a database browser) would touch the save.
inline void Tamper(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

/// The first column of the first row of a query, through a connection of its own.
inline std::string Scalar(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string result;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
    result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

/// A scratch folder of the test's own, a captured log and a clock the test moves.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / ("pelloquay-save-" + std::string(test->test_suite_name()) + "-" +
                                          std::string(test->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    log.SetEchoToStderr(false);
    log.StartCapture();
  }

  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }

  std::unique_ptr<SaveStore> Open(const fs::path& file) {
    return SaveStore::Open(file, log, [this] { return now; });
  }

  std::size_t Warnings() const {
    const std::vector<Log::Entry> entries = log.Captured();
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.warning; }));
  }

  /// Warnings told to the player (shown on the terminal), not only logged.
  std::size_t ToldWarnings() const {
    const std::vector<Log::Entry> entries = log.Captured();
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                  [](auto& e) { return e.warning && e.level == Log::Level::Player; }));
  }

  /// Everything logged, one line each, for a failure's message.
  std::string LogText() const {
    std::string text;
    for (const Log::Entry& entry : log.Captured()) text += entry.text + "\n";
    return text;
  }

  fs::path folder;
  fs::path file() const { return folder / "save.db"; }
  fs::path backup(int n) const { return WithSuffix(file(), (".backup-" + std::to_string(n)).c_str()); }
  Log log;
  double now = 1'800'000'000.0;
};

}  // namespace savetest

}  // namespace platform
