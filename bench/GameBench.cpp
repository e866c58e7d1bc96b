#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "platform/Scene.h"

namespace {

// One second of game time (50 fixed steps and frames) with the field full of balls: how fast the
// headless fast-forward plays.
void BM_OneSecondOfPlay(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  for (auto _ : state) game.scene.RunFor(1.0);
  state.counters["game_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneSecondOfPlay)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
