#include <benchmark/benchmark.h>

#include "app/GameScene.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"

namespace {

/// The whole game headless, as the fast-forward runs it, with a given number of basic balls.
struct HeadlessGame {
  platform::Log log;
  platform::SimulatedClock clock{1'800'000'000.0};
  platform::Random random{99};
  platform::Resources resources{PELLOQUAY_SOURCE_ASSETS, &log};
  platform::SilentAudio audio;
  platform::MainThreadQueue mainThread;
  platform::LoggingUrlOpener links;
  platform::Platform platform{.clock = &clock,
                              .random = &random,
                              .log = &log,
                              .resources = &resources,
                              .audio = &audio,
                              .mainThread = &mainThread,
                              .urlOpener = &links};
  platform::Scene scene{platform, platform::Screen{1125, 2436}};

  explicit HeadlessGame(int balls) {
    log.SetEchoToStderr(false);
    Epoch::UseClock(&clock);
    BuildGameScene(scene);
    scene.RunFrame(platform::Time::kFixedStep);
    for (int i = 1; i < balls; ++i) GameEvents::current->IncreaseNumberOfBalls("basic");
  }
  ~HeadlessGame() { Epoch::UseClock(nullptr); }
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
