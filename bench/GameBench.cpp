#include <benchmark/benchmark.h>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "platform/Scene.h"

namespace {

/// The whole game headless, as the fast-forward runs it, with a given number of basic balls.
struct HeadlessGame {
  SimulatedPlatform simulated{99};
  platform::Scene scene{simulated.platform, platform::Screen{1125, 2436}};

  explicit HeadlessGame(int balls) {
    BuildGameScene(scene);
    scene.RunFrame(platform::Time::kFixedStep);
    for (int i = 1; i < balls; ++i) GameEvents::current->IncreaseNumberOfBalls("basic");
  }
};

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
