#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SaveComparison.h"
#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/Constants.h"
#include "persistence/SaveManager.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"

/// Whether a save file loads into a fresh game that holds every value of the running game.
///
/// The check runs in a child process, a copy of the soak made by fork(): the game's parts reach
/// one another through one registered instance per class, so a second game in the same process
/// would take the running one's place. The child first writes its copy of the running game,
/// through the game's own save manager, into an empty file ("running"). It then builds a fresh
/// game on a platform of its own, with the clock at the moment of the save, loads the save through
/// the game's loader (the start steps of a new scene) and writes that game into a second empty
/// file ("reloaded"). The running and reloaded files must agree row for row, and the save must
/// hold every row of the running file. The child leaves with _exit: it never destroys or saves the
/// copy of the running game, and the soak itself is not touched.
namespace ReloadCheck {

/// Where the child writes: the caller makes the folder and removes it afterwards.
struct Files {
  std::filesystem::path saved;  ///< a copy of the running game's save, made by the caller
  std::filesystem::path running;
  std::filesystem::path reloaded;
};

struct Outcome {
  bool same = false;
  std::vector<std::string> problems;
};

/// Writes the child's copy of the running game into an empty file store at the path; returns
/// whether it was written.
using WriteRunningGame = std::function<bool(const std::filesystem::path&)>;

/// Whether the reload read a start time (Unix seconds) of the running game as 0, and `ranOut`:
/// its timed bonus is over.
inline bool ReadsAsNeverStarted(const SaveComparison::StoredValue& running, const SaveComparison::StoredValue& reloaded,
                                bool ranOut) {
  return running.sqliteType == SQLITE_INTEGER && reloaded.sqliteType == SQLITE_INTEGER && reloaded.integer == 0 &&
         ranOut;
}

/// What a load changes on purpose, so a reload may differ there from the running game. A timed
/// bonus that has run out keeps its start time in the running game (its end only switches it off)
/// but loads as never started: the income boost once no second is left, the ad bonus once its end
/// is past (at its very end it still loads as running). The permanent ad bonus (-1) never runs out.
inline const std::vector<SaveComparison::Allowance> kLoadRepairs{
    {"income_boost_started",
     [](const SaveComparison::StoredValue& running, const SaveComparison::StoredValue& reloaded, double now) {
       const std::int64_t left = running.integer + Constants::INCOME_BOOST_LIFETIME - static_cast<std::int64_t>(now);
       return ReadsAsNeverStarted(running, reloaded, left <= 0);
     }},
    {"bonus_started",
     [](const SaveComparison::StoredValue& running, const SaveComparison::StoredValue& reloaded, double now) {
       const std::int64_t left = running.integer + Constants::AD_BONUS_LIFETIME - static_cast<std::int64_t>(now);
       return ReadsAsNeverStarted(running, reloaded, running.integer != -1 && left < 0);
     }},
};

// Exit codes of the child; anything else (a sanitizer report, a signal) is a crash.
inline constexpr int kSame = 0;
inline constexpr int kDiffer = 3;
inline constexpr int kNotChecked = 4;

inline void Say(const std::string& line) { std::fprintf(stderr, "reload check: %s\n", line.c_str()); }

/// The fresh game loaded from `files.saved`, written into `files.reloaded`. Returns the load's
/// warnings, or a reason when it could not be written.
inline std::vector<std::string> LoadAndWriteAgain(const Files& files, double clockSeconds, std::uint64_t seed) {
  SimulatedPlatform fresh{seed};
  fresh.log.StartCapture();
  fresh.clock.Set(clockSeconds);
  auto now = [&fresh] { return fresh.clock.UtcSeconds(); };
  std::unique_ptr<platform::SaveStore> source = platform::SaveStore::Open(files.saved, fresh.log, now);
  fresh.platform.saveStore = source.get();
  platform::Scene scene(fresh.platform, platform::Screen{1125, 2436});
  scene.SetDrawn(false);
  BuildGameScene(scene);
  scene.RunStartSteps();  // the game state's start step loads the save

  std::unique_ptr<platform::SaveStore> target = platform::SaveStore::Open(files.reloaded, fresh.log, now);
  fresh.platform.saveStore = target.get();
  std::vector<std::string> problems;
  if (SaveManager::current == nullptr || !SaveManager::current->SaveGameState()) {
    problems.push_back("the reloaded game could not be written");
  }
  for (const platform::Log::Entry& entry : fresh.log.Captured()) {
    if (entry.warning) problems.push_back("the load warned: " + entry.text);
  }
  return problems;
}

/// The child's side: never returns.
[[noreturn]] inline void RunInChild(const Files& files, double clockSeconds, std::uint64_t seed,
                                    const WriteRunningGame& writeRunningGame) {
  int code = kSame;
  auto fail = [&code](int why, const std::string& line) {
    Say(line);
    if (code == kSame) code = why;
  };
  if (!writeRunningGame(files.running)) fail(kNotChecked, "the running game could not be written");
  for (const std::string& problem : LoadAndWriteAgain(files, clockSeconds, seed)) fail(kDiffer, problem);

  std::string problem;
  const auto saved = SaveComparison::ReadRows(files.saved, problem);
  const auto running = SaveComparison::ReadRows(files.running, problem);
  const auto reloaded = SaveComparison::ReadRows(files.reloaded, problem);
  if (!saved || !running || !reloaded) {
    fail(kNotChecked, problem);
  } else {
    for (const std::string& line : SaveComparison::Differences(*running, *saved, true)) {
      fail(kDiffer, "running game against its save: " + line);
    }
    for (const std::string& line :
         SaveComparison::Differences(*running, *reloaded, false, kLoadRepairs, clockSeconds)) {
      fail(kDiffer, "running game against the reloaded one: " + line);
    }
  }
  std::fflush(stderr);
  _exit(code);
}

/// Checks `files.saved` in a child process.
inline Outcome Run(const Files& files, double clockSeconds, std::uint64_t seed,
                   const WriteRunningGame& writeRunningGame) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) RunInChild(files, clockSeconds, seed, writeRunningGame);

  Outcome outcome;
  int status = 0;
  if (child < 0) {
    outcome.problems.push_back("fork failed");
  } else if (waitpid(child, &status, 0) != child) {
    outcome.problems.push_back("waitpid failed");
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kSame) {
    outcome.same = true;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kDiffer) {
    outcome.problems.push_back("the save does not reload to the running game (keys above)");
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kNotChecked) {
    outcome.problems.push_back("the files could not be compared (reason above)");
  } else {
    outcome.problems.push_back("the reloading child crashed (status " + std::to_string(status) + ")");
  }
  return outcome;
}

}  // namespace ReloadCheck
