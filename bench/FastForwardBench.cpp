#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Scene.h"

namespace {

constexpr std::array<const char*, 5> kAllKinds{"basic", "sniper", "scatter", "ping_pong", "wrecking"};

/// The whole game headless, as the fast-forward plays it, with `balls` balls spread evenly over
/// `kinds` kinds (the first `kinds` of the shop's order). The money that pays the unlocks is
/// given, not earned, so every run starts from the same field.
struct FastForwardGame {
  SimulatedPlatform simulated{99};
  platform::Scene scene{simulated.platform, platform::Screen{1125, 2436}};

  FastForwardGame(int balls, int kinds) {
    // As the headless front-end plays it: nothing draws the scene.
    scene.SetDrawn(false);
    BuildGameScene(scene);
    scene.RunFrame(platform::Time::kFixedStep);
    GameEvents::current->ChangeMoney(1'000'000'000, false);
    for (int kind = 1; kind < kinds; ++kind) BallList::current->UnlockBall(kAllKinds[static_cast<std::size_t>(kind)]);
    // The start gave one basic ball and every unlock one of its kind.
    for (int ball = kinds; ball < balls; ++ball) {
      GameEvents::current->IncreaseNumberOfBalls(kAllKinds[static_cast<std::size_t>(ball % kinds)]);
    }
  }
};

// One second of game time (50 fixed steps and frames) with every kind on the field: how many
// times real time the headless fast-forward plays on one core.
void BM_FastForwardAllKinds(benchmark::State& state) {
  FastForwardGame game(static_cast<int>(state.range(0)), static_cast<int>(kAllKinds.size()));
  for (auto _ : state) game.scene.RunFor(1.0);
  state.counters["balls"] = static_cast<double>(GameState::current->ownedBalls);
  state.counters["times_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FastForwardAllKinds)->Arg(200)->Unit(benchmark::kMillisecond);

/// Bytes the allocator has handed out and not had back, in every arena and in mapped blocks.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The game's own heap with 500 balls on the field: what the platform, the scene and the game
// hold after ten game seconds of play (the peak of the samples taken after each second), over
// what the process held before the platform was made.
void BM_HeapAt500Balls(benchmark::State& state) {
  std::size_t peak = 0;
  std::size_t settled = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    auto game = std::make_unique<FastForwardGame>(500, 1);
    for (int second = 0; second < 10; ++second) {
      game->scene.RunFor(1.0);
      peak = std::max(peak, HeapInUse() - before);
    }
    settled = HeapInUse() - before;
    state.counters["balls"] = static_cast<double>(GameState::current->ownedBalls);
    game.reset();
  }
  state.counters["heap_peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["heap_after_10s_MB"] = static_cast<double>(settled) / (1024.0 * 1024.0);
}
BENCHMARK(BM_HeapAt500Balls)->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to the first frame in one process: the platform bundle, the scene built, its
// start steps (the save loaded, every panel drawn) and one frame.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto simulated = std::make_unique<SimulatedPlatform>(99);
    auto scene = std::make_unique<platform::Scene>(simulated->platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    scene->RunFrame(platform::Time::kFixedStep);
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    scene.reset();
    simulated.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
