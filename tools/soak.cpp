// The soak: the whole game, headless, with the bot playing and the field kept at the ball limit,
// for hours of game time on the simulated clock, as fast as the machine allows. Built with the
// sanitizers by scripts/soak.sh, which is how it is meant to be run.
//
//   soak HOURS FOLDER [SEED]
//
// FOLDER receives the save (save.db, a real file store with its backups), the game's log
// (soak.log) and, for a moment each minute, the files of the reload check. Every game minute the
// game is saved through its save manager and the save is loaded into a fresh game (see
// ReloadCheck.h), which must hold every saved value unchanged. Every game hour one line reports
// the peak memory of that hour (see MemoryProbe.h for what each figure means).
//
// The load: the bot plays as it does with --bot, and every game second the soak adds, free, one
// ball of the kinds owned in turn until the field holds the most balls the rules allow (the base
// limit plus the prestige perk), less one place for each kind still locked: the bot needs room
// under the limit to unlock a kind, so it still reaches all five. The field is full within a
// minute of the start and of every prestige (which resets the world to one ball).
//
// It fails (exit code 1) when a save is not written, a reload differs or warns, the game logs a
// warning, a sanitizer reports (the sanitizers end the program themselves), or in any hour after
// the first two either memory figure rises above the peak of those two by more than its bound
// (kInUseBound, kResidentBound): a leak.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Bot.h"
#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/Constants.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "persistence/SaveManager.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "soak/MemoryProbe.h"
#include "soak/ReloadCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::Screen kScreen{1125, 2436};
constexpr double kMiB = 1024.0 * 1024.0;
/// Hours whose peak is the baseline of the leak bound: start-up, the first levels and the first
/// prestige fill caches that then stay.
constexpr int kWarmUpHours = 2;

/// How far a figure may rise above its warm-up peak in a later hour.
struct Bound {
  double percent;
  double mebibytes;
};
/// The program's allocations: 24 game hours under the sanitizers went from 1.3 MiB to 1.7 MiB as
/// prestige perks took the field from 50 balls to 70. A leak of a kilobyte per game minute would
/// cross this bound within a day of game time; one per save or per second, within hours.
constexpr Bound kInUseBound{60.0, 1.0};
/// The resident set: under the sanitizers it holds the quarantine of freed blocks, full (256 MiB)
/// within the warm-up; the same run then rose from 452 MiB to 497 MiB.
constexpr Bound kResidentBound{25.0, 32.0};

struct SoakOptions {
  double hours = 0.0;
  fs::path folder;
  std::uint64_t seed = 1;
};

/// The peaks of one game hour.
struct HourFigures {
  int hour = 0;
  double wallSeconds = 0.0;  ///< since the soak began, at the end of the hour
  std::size_t residentPeak = 0;
  std::size_t residentHighWater = 0;
  std::size_t inUsePeak = 0;
  int balls = 0;
  int ballLimit = 0;
  std::size_t objects = 0;
  int prestigeLevel = 0;
  int level = 0;
  long savesChecked = 0;
  long errors = 0;
};

bool ParseNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, SoakOptions& options) {
  if (argc < 3 || argc > 4) return false;
  if (!ParseNumber(argv[1], options.hours) || !(options.hours > 0.0 && options.hours <= 1000.0)) return false;
  options.folder = argv[2];
  if (argc > 3) {
    const std::string_view seed = argv[3];
    const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), options.seed);
    if (error != std::errc() || end != seed.data() + seed.size()) return false;
  }
  return true;
}

class Soak {
 public:
  explicit Soak(const SoakOptions& options) : options_(options), simulated_(options.seed) {}

  int Run() {
    if (!OpenSave()) return 1;
    BuildGame();
    const auto minutes = static_cast<long>(options_.hours * 60.0 + 0.5);
    for (long minute = 1; minute <= minutes; ++minute) {
      PlayMinute();
      SaveAndCheck(minute);
      if (minute % 60 == 0 || minute == minutes) EndHour(minute);
    }
    scene_->Quit();
    TakeWarnings();
    scene_.reset();
    return Verdict();
  }

 private:
  // --- Setting up

  bool OpenSave() {
    std::error_code error;
    fs::create_directories(options_.folder, error);
    if (!simulated_.log.OpenFile((options_.folder / "soak.log").string())) return false;
    simulated_.log.StartCapture();
    store_ = platform::SaveStore::Open(options_.folder / "save.db", simulated_.log,
                                       [this] { return simulated_.clock.UtcSeconds(); });
    if (!store_->savesToFile()) {
      std::fprintf(stderr, "soak: %s is not a save file the game can write\n", (options_.folder / "save.db").c_str());
      return false;
    }
    simulated_.platform.saveStore = store_.get();
    return true;
  }

  void BuildGame() {
    scene_ = std::make_unique<platform::Scene>(simulated_.platform, kScreen);
    scene_->SetDrawn(false);
    BuildGameScene(*scene_);
    AddBot(*scene_);
    scene_->RunStartSteps();
    started_ = std::chrono::steady_clock::now();
    std::printf("soak: %.2f game hours, seed %llu, %s; memory in MiB, peaks of each game hour\n", options_.hours,
                static_cast<unsigned long long>(options_.seed),
                MemorySample::kUnderAsan ? "under AddressSanitizer (in use: the program's live allocations, "
                                           "without redzones or quarantine)"
                                         : "without AddressSanitizer (in use: glibc's allocated chunks)");
    std::printf("%5s %9s %7s %8s %9s %11s %9s %6s %8s %6s %6s\n", "hour", "wall_s", "balls", "objects", "resident",
                "high_water", "in_use", "level", "prestige", "saves", "errors");
    std::fflush(stdout);
  }

  // --- Playing

  void PlayMinute() {
    for (int second = 0; second < 60; ++second) {
      FillTheField();
      scene_->RunFor(1.0);
      Sample();
    }
    TakeWarnings();
  }

  /// One free ball a game second while the field holds fewer than the limit less one place for
  /// each kind still locked (the bot needs room under the limit to unlock one), the kinds owned
  /// taken in turn, so the field fills within a minute and holds every kind the bot has.
  void FillTheField() {
    GameState* state = GameState::current;
    if (state == nullptr || GameEvents::current == nullptr || state->ballState.empty()) return;
    const auto locked = static_cast<int>(Constants::BALL_VALUES.size() - state->ballState.size());
    if (state->ownedBalls >= state->GetMaxBalls() - std::max(locked, 0)) return;
    auto kind = state->ballState.begin();
    std::advance(kind, static_cast<std::ptrdiff_t>(nextKind_++ % state->ballState.size()));
    GameEvents::current->IncreaseNumberOfBalls(kind->first);
  }

  void Sample() {
    const MemorySample now = MemorySample::Now();
    hour_.residentPeak = std::max(hour_.residentPeak, now.residentBytes);
    hour_.residentHighWater = now.residentPeakBytes;
    hour_.inUsePeak = std::max(hour_.inUsePeak, now.inUseBytes);
  }

  /// Every warning the game logged since the last look is an error of the soak; the capture is
  /// then emptied, so it never holds more than a minute of lines.
  void TakeWarnings() {
    for (const platform::Log::Entry& entry : simulated_.log.Captured()) {
      if (entry.warning) Error("the game warned: " + entry.text);
    }
    simulated_.log.StartCapture();
  }

  // --- Saving and checking

  void SaveAndCheck(long minute) {
    if (SaveManager::current == nullptr || !SaveManager::current->SaveGameState()) {
      Error("minute " + std::to_string(minute) + ": the save was not written");
      return;
    }
    const fs::path checkFolder = options_.folder / "reload-check";
    std::error_code error;
    fs::remove_all(checkFolder, error);
    fs::create_directories(checkFolder, error);
    const ReloadCheck::Files files{checkFolder / "saved.db", checkFolder / "running.db", checkFolder / "reloaded.db"};
    if (!store_->ExportTo(files.saved)) {
      Error("minute " + std::to_string(minute) + ": the save could not be copied for its check");
      return;
    }
    const ReloadCheck::Outcome outcome =
        ReloadCheck::Run(files, simulated_.clock.UtcSeconds(), options_.seed,
                         [this](const fs::path& file) { return WriteRunningGameInChild(file); });
    for (const std::string& problem : outcome.problems) Error("minute " + std::to_string(minute) + ": " + problem);
    // Removed before the next copy, so no journal of an earlier check can meet a later file.
    fs::remove_all(checkFolder, error);
    ++savesChecked_;
    if (outcome.same) ++savesIdentical_;
  }

  /// In the reload check's child only (see ReloadCheck.h): this copy of the game written into an
  /// empty file. Its lines go nowhere, as the soak's log file is shared with the parent.
  bool WriteRunningGameInChild(const fs::path& file) {
    simulated_.log.OpenFile("/dev/null");
    std::unique_ptr<platform::SaveStore> store =
        platform::SaveStore::Open(file, simulated_.log, [this] { return simulated_.clock.UtcSeconds(); });
    simulated_.platform.saveStore = store.get();
    const bool written =
        store->savesToFile() && SaveManager::current != nullptr && SaveManager::current->SaveGameState();
    simulated_.platform.saveStore = nullptr;
    return written;
  }

  // --- Reporting

  void EndHour(long minute) {
    const GameState* state = GameState::current;
    hour_.hour = static_cast<int>((minute + 59) / 60);
    hour_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    hour_.balls = state != nullptr ? state->ownedBalls : 0;
    hour_.ballLimit = state != nullptr ? state->GetMaxBalls() : 0;
    hour_.objects = scene_->Objects().size();
    hour_.level = state != nullptr ? state->level : 0;
    hour_.prestigeLevel = state != nullptr ? state->prestigeLevel : 0;
    hour_.savesChecked = savesChecked_;
    hour_.errors = errors_;
    const std::string balls = std::to_string(hour_.balls) + "/" + std::to_string(hour_.ballLimit);
    std::printf("%5d %9.0f %7s %8zu %9.1f %11.1f %9.1f %6d %8d %6ld %6ld\n", hour_.hour, hour_.wallSeconds,
                balls.c_str(), hour_.objects, hour_.residentPeak / kMiB, hour_.residentHighWater / kMiB,
                hour_.inUsePeak / kMiB, hour_.level, hour_.prestigeLevel, hour_.savesChecked, hour_.errors);
    std::fflush(stdout);
    hours_.push_back(hour_);
    hour_ = HourFigures{};
  }

  /// The leak bound: no hour after the warm-up holds more than the warm-up's peak, plus the slack,
  /// of either figure.
  bool WithinTheBounds() const {
    if (hours_.size() <= static_cast<std::size_t>(kWarmUpHours)) {
      std::printf("soak: memory bounds not checked: no game hour after the first %d\n", kWarmUpHours);
      return true;
    }
    const bool inUse = WithinTheBound("in use", &HourFigures::inUsePeak, kInUseBound);
    const bool resident = WithinTheBound("resident", &HourFigures::residentPeak, kResidentBound);
    return inUse && resident;
  }

  bool WithinTheBound(const char* name, std::size_t HourFigures::*figure, const Bound& slack) const {
    std::size_t baseline = 0;
    for (int i = 0; i < kWarmUpHours; ++i) baseline = std::max(baseline, hours_[static_cast<std::size_t>(i)].*figure);
    const double bound = static_cast<double>(baseline) * (1.0 + slack.percent / 100.0) + slack.mebibytes * kMiB;
    bool within = true;
    for (std::size_t i = kWarmUpHours; i < hours_.size(); ++i) {
      if (static_cast<double>(hours_[i].*figure) <= bound) continue;
      std::printf("soak: LEAK? hour %d: %.1f MiB %s, above the bound of %.1f MiB\n", hours_[i].hour,
                  hours_[i].*figure / kMiB, name, bound / kMiB);
      within = false;
    }
    std::printf("soak: %s bound %.1f MiB (the first %d hours' peak %.1f MiB + %.0f%% + %.0f MiB): %s\n", name,
                bound / kMiB, kWarmUpHours, baseline / kMiB, slack.percent, slack.mebibytes,
                within ? "held" : "EXCEEDED");
    return within;
  }

  int Verdict() {
    const bool within = WithinTheBounds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::printf("soak: %ld saves written and reloaded identically of %ld checked, %ld errors, %.0f s of wall time\n",
                savesIdentical_, savesChecked_, errors_, wall);
    std::fflush(stdout);
    return errors_ == 0 && within ? 0 : 1;
  }

  void Error(const std::string& what) {
    ++errors_;
    std::fprintf(stderr, "soak: ERROR %s\n", what.c_str());
  }

  SoakOptions options_;
  SimulatedPlatform simulated_;
  std::unique_ptr<platform::SaveStore> store_;
  std::unique_ptr<platform::Scene> scene_;
  std::chrono::steady_clock::time_point started_;
  std::size_t nextKind_ = 0;
  HourFigures hour_;
  std::vector<HourFigures> hours_;
  long savesChecked_ = 0;
  long savesIdentical_ = 0;
  long errors_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: soak HOURS FOLDER [SEED]\n"
                 "  HOURS of game time above 0 (at most 1000); FOLDER gets the save and the log\n");
    return 2;
  }
  // The soak is long: it must not share a save or a half-written check with an earlier one.
  std::error_code error;
  for (const char* name : {"save.db", "save.db-wal", "save.db-shm", "save.db.backup-1", "save.db.backup-2",
                           "save.db.backup-3", "reload-check"}) {
    fs::remove_all(options.folder / name, error);
  }
  return Soak(options).Run();
}
