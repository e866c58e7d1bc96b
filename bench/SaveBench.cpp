#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "persistence/GameLoader.h"
#include "persistence/SaveManager.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"

namespace {

/// The whole game on a save file, with every ball kind unlocked: the largest save a player has.
struct SavedGame {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "pelloquay-bench-game-save";
  SimulatedPlatform simulated{99};
  std::unique_ptr<platform::SaveStore> store;
  std::unique_ptr<platform::Scene> scene;

  SavedGame() {
    std::filesystem::remove_all(folder);
    store = platform::SaveStore::Open(folder / "save.db", simulated.log);
    simulated.platform.saveStore = store.get();
    scene = std::make_unique<platform::Scene>(simulated.platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    scene->RunFrame(platform::Time::kFixedStep);
    GameEvents::current->ChangeMoney(1'000'000'000, false);
    for (const char* kind : {"sniper", "scatter", "ping_pong", "wrecking"}) BallList::current->UnlockBall(kind);
  }
  ~SavedGame() {
    scene.reset();
    simulated.platform.saveStore = nullptr;
    store.reset();
    std::filesystem::remove_all(folder);
  }
};

// One save of the whole game: every key in one transaction, synchronous FULL. It runs every 30 s
// and on every finished level, so it must stay well under a frame.
void BM_SaveGameState(benchmark::State& state) {
  SavedGame game;
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::current->SaveGameState());
  state.counters["kinds"] = static_cast<double>(GameState::current->ballState.size());
}
BENCHMARK(BM_SaveGameState)->Unit(benchmark::kMicrosecond);

/// The share `fraction` (0 to 1) of the sorted times at or below which it lies.
double Percentile(std::vector<double> sorted, double fraction) {
  std::sort(sorted.begin(), sorted.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[at];
}

// The same save timed one at a time: a player feels the slow saves, so the median and the 99th
// percentile matter more than the mean. A fixed count of saves, so the p99 rests on as many
// samples in every run.
void BM_SaveGameStatePercentiles(benchmark::State& state) {
  SavedGame game;
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SaveManager::current->SaveGameState());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    milliseconds.push_back(took.count());
  }
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
}
BENCHMARK(BM_SaveGameStatePercentiles)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One load of the whole game into the live components, as the start step runs it.
void BM_LoadGameState(benchmark::State& state) {
  SavedGame game;
  SaveManager::current->SaveGameState();
  for (auto _ : state) GameLoader(*game.store, {}).Load();
}
BENCHMARK(BM_LoadGameState)->Unit(benchmark::kMicrosecond);

}  // namespace
