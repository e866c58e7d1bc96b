#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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

// One load of the whole game into the live components, as the start step runs it.
void BM_LoadGameState(benchmark::State& state) {
  SavedGame game;
  SaveManager::current->SaveGameState();
  for (auto _ : state) GameLoader(*game.store, {}).Load();
}
BENCHMARK(BM_LoadGameState)->Unit(benchmark::kMicrosecond);

}  // namespace
