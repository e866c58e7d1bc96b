// A game killed at any moment leaves a save that opens, passes SQLite's full integrity check,
// holds every key, and is one of the saves its log says it wrote: never half of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// The values a save's log line names; enough to tell one save from the next (the time stamp
/// moves with every save).
struct SaveMark {
  std::int64_t wentOffline = 0;
  std::int64_t money = 0;
  std::int64_t totalEarned = 0;
  bool operator==(const SaveMark&) const = default;
};

std::string Describe(const SaveMark& mark) {
  return "went_offline=" + std::to_string(mark.wentOffline) + " money=" + std::to_string(mark.money) +
         " total_earned=" + std::to_string(mark.totalEarned);
}

/// What one run's log says it saved: every committed save, and the one it was writing when it
/// died, if any.
struct LoggedSaves {
  std::vector<SaveMark> completed;
  std::optional<SaveMark> inFlight;
};

LoggedSaves ReadLog(const fs::path& log) {
  static const std::regex kLine(
      R"((Saving|Saved) game #(\d+): went_offline=(-?\d+) money=(-?\d+) total_earned=(-?\d+))");
  LoggedSaves saves;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, kLine)) continue;
    const SaveMark mark{std::stoll(match[3]), std::stoll(match[4]), std::stoll(match[5])};
    if (match[1] == "Saving") {
      saves.inFlight = mark;
    } else {
      saves.completed.push_back(mark);
      saves.inFlight.reset();
    }
  }
  return saves;
}

// Every key a save writes for a game with one kind of ball.
constexpr const char* kKeys[] = {
    "state_money",
    "state_level",
    "state_prestige_level",
    "state_prestige_points",
    "state_gems",
    "state_owned_balls",
    "state_unlocked_levels",
    "state_went_offline",
    "state_max_idle_time",
    "state_idle_multiplier",
    "state_earning_rate",
    "state_multipliers",
    "state_perk_index",
    "state_next_perk_level",
    "state_previous_perk_level",
    "state_total_earned",
    "perk_claimed_perks",
    "perk_current_perks",
    "bonus_active",
    "bonus_started",
    "state_broken_blocks",
    "state_boosts",
    "state_prestige_perks",
    "state_unlocked_kinds",
    "income_boost_started",
    "daily_bonus_claimed",
    "mute_music",
    "mute_sound",
    "stats_play_steps",
    "stats_levels_completed",
    "stats_blocks_broken",
    "stats_money_earned",
    "stats_prestiges",
    "stats_balls_bought",
    "stats_gems_earned",
    "stats_best_income_rate",
    "stats_income_history",
    "stats_minute_income",
    "state_ballinfo_basic",
};

/// What the save file holds after a kill, read the way the next start would: through SQLite,
/// so a -wal with committed pages counts.
struct SaveOnDisk {
  std::string integrity;
  int keyCount = 0;
  std::vector<std::string> missingKeys;
  SaveMark mark;
};

SaveOnDisk Inspect(const fs::path& save) {
  SaveOnDisk disk;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    disk.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return disk;
  }
  auto firstText = [&](const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return text;
  };
  disk.integrity = firstText("PRAGMA integrity_check");
  const bool hasTable = firstText("SELECT 1 FROM sqlite_schema WHERE name = 'save_values'") == "1";
  if (hasTable) {
    disk.keyCount = std::stoi(firstText("SELECT count(*) FROM save_values"));
    for (const char* key : kKeys) {
      if (firstText(std::string("SELECT 1 FROM save_values WHERE key = '") + key + "'") != "1")
        disk.missingKeys.emplace_back(key);
    }
    auto number = [&](const char* key) {
      const std::string text = firstText(std::string("SELECT value FROM save_values WHERE key = '") + key + "'");
      return text.empty() ? std::int64_t{-1} : std::stoll(text);
    };
    disk.mark = {number("state_went_offline"), number("state_money"), number("state_total_earned")};
  }
  sqlite3_close(db);
  return disk;
}

fs::path GameBesideTheTests() { return fs::read_symlink("/proc/self/exe").parent_path() / "pelloquay"; }

/// Starts a long headless run on the save and kills it with SIGKILL after `delay`.
void RunAndKill(const fs::path& save, const fs::path& log, int run, std::chrono::microseconds delay) {
  const std::string game = GameBesideTheTests().string();
  const std::string seed = std::to_string(run);
  std::vector<std::string> arguments = {
      game,     "--headless",  "--quiet", "--seconds", "10000000", "--seed", seed, "--assets", PELLOQUAY_SOURCE_ASSETS,
      "--save", save.string(), "--log",   log.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, game.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

/// One save killed under `kills` runs in a row, each run starting from what the last one left.
/// Returns how many saves the chain's runs finished, so the test can tell that kills came
/// while the game was saving, not only before its first save.
int KillChain(const fs::path& folder, int chain, int kills) {
  fs::create_directories(folder);
  const fs::path save = folder / "save.db";
  std::mt19937 random(static_cast<std::uint32_t>(chain));
  // Up to a third of a second: the start, the load, and a few dozen periodic saves.
  std::uniform_int_distribution<int> delayMicros(1'000, 330'000);

  std::vector<SaveMark> completed;  // over every run of the chain, oldest first
  for (int run = 0; run < kills; ++run) {
    const fs::path log = folder / ("run-" + std::to_string(run) + ".log");
    const std::chrono::microseconds delay(delayMicros(random));
    RunAndKill(save, log, run, delay);

    const LoggedSaves logged = ReadLog(log);
    completed.insert(completed.end(), logged.completed.begin(), logged.completed.end());
    const std::string where = "chain " + std::to_string(chain) + ", run " + std::to_string(run) + ", killed after " +
                              std::to_string(delay.count()) + " us";
    const SaveOnDisk disk = Inspect(save);
    if (disk.integrity != "ok") {
      ADD_FAILURE() << where << ": " << disk.integrity;
      break;
    }
    const std::optional<SaveMark> held = disk.keyCount == 0 ? std::nullopt : std::optional(disk.mark);
    if (held) {
      EXPECT_TRUE(disk.missingKeys.empty()) << where << ": missing " << disk.missingKeys.front();
    }

    // The last finished save or the one before it ("nothing" before the first), or the one
    // being written when the kill came: its commit may have landed before its "Saved" line.
    std::vector<std::optional<SaveMark>> allowed;
    allowed.push_back(completed.empty() ? std::nullopt : std::optional(completed.back()));
    allowed.push_back(completed.size() < 2 ? std::nullopt : std::optional(completed[completed.size() - 2]));
    if (logged.inFlight) allowed.push_back(logged.inFlight);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), held), allowed.end())
        << where << ": the save holds " << (held ? Describe(*held) : "nothing") << ", the last finished save was "
        << (completed.empty() ? "none" : Describe(completed.back()));
    // A save that landed without its "Saved" line is the one the next run starts from.
    if (logged.inFlight && held == logged.inFlight) completed.push_back(*logged.inFlight);
    if (::testing::Test::HasFailure()) break;
  }
  return static_cast<int>(completed.size());
}

TEST(CrashKillTest, AGameKilledAtAnyMomentLeavesAWholeSaveThatItsLogReports) {
  ASSERT_TRUE(fs::exists(GameBesideTheTests())) << "the game is not built beside the tests";
  // 200 kills by default, in four chains at once; PELLOQUAY_CRASH_KILLS asks for more.
  const char* asked = std::getenv("PELLOQUAY_CRASH_KILLS");
  const int kills = asked ? std::max(4, std::atoi(asked)) : 200;
  constexpr int kChains = 4;

  const fs::path folder = fs::temp_directory_path() / ("pelloquay-crash-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  std::vector<std::thread> chains;
  std::vector<int> finishedSaves(kChains, 0);
  for (int chain = 0; chain < kChains; ++chain) {
    chains.emplace_back(
        [&, chain] { finishedSaves[chain] = KillChain(folder / std::to_string(chain), chain, kills / kChains); });
  }
  for (std::thread& chain : chains) chain.join();
  // Most runs live long enough for dozens of periodic saves: far more saves than kills shows the
  // kills fell among saves, which is what the test is for.
  for (int chain = 0; chain < kChains; ++chain) EXPECT_GT(finishedSaves[chain], kills / kChains) << "chain " << chain;
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace
