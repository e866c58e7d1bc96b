#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <chrono>

#include "HeadlessGame.h"
#include "RawBox2dWorld.h"
#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// One game second per batch: long enough that the two clock reads around it do not count, short
// enough that the copied world still looks like the game's (blocks break, levels change).
constexpr int kStepsPerBatch = 50;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The game's fixed step (one headless frame of exactly one step: fixed updates, the physics step,
// contacts, per-frame updates, routines, due destruction) against a bare Box2D step of a copy of
// the same world. Before each batch the copy is taken afresh from the game and stepped once
// untimed, so its contacts exist as the game's do; both sides then run a batch in turn.
void BM_FixedStepAgainstBox2d(benchmark::State& state) {
  // The new balls take their places and speeds before anything is copied or timed.
  HeadlessGame game(static_cast<int>(state.range(0)), 1.0);
  RawBox2dWorld raw;
  double gameSeconds = 0.0;
  double rawSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    raw.CopyFrom(game.scene);
    raw.Step();
    state.ResumeTiming();

    const Clock::time_point gameStart = Clock::now();
    for (int i = 0; i < kStepsPerBatch; ++i) game.scene.RunFrame(platform::Time::kFixedStep);
    gameSeconds += SecondsSince(gameStart);

    const Clock::time_point rawStart = Clock::now();
    for (int i = 0; i < kStepsPerBatch; ++i) raw.Step();
    rawSeconds += SecondsSince(rawStart);
  }

  const double steps = static_cast<double>(state.iterations()) * kStepsPerBatch;
  state.counters["game_us"] = gameSeconds / steps * 1e6;
  state.counters["box2d_us"] = rawSeconds / steps * 1e6;
  state.counters["balls"] = static_cast<double>(state.range(0));
  state.counters["ratio"] = rawSeconds > 0.0 ? gameSeconds / rawSeconds : 0.0;
  // The game's world also holds the bodies of inactive objects, which Box2D skips in islands but
  // still walks in its per-body passes; the copy holds only the live ones.
  state.counters["bodies"] = raw.BodyCount();
  state.counters["game_bodies"] = static_cast<double>(game.scene.physics().BodyCount());
}
BENCHMARK(BM_FixedStepAgainstBox2d)->Arg(1)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

// What one of the packaged Box2D's profile clock reads costs on this machine: its b2Timer calls
// gettimeofday, a vDSO call when the clock source is the TSC (a system call with other sources).
// The program replaces that timer (src/platform/Box2dTimer.cpp); this is the cost it avoids, seven
// times per island and about nine times more per step.
void BM_Box2dClockRead(benchmark::State& state) {
  timeval now{};
  for (auto _ : state) {
    gettimeofday(&now, nullptr);
    benchmark::DoNotOptimize(now);
  }
}
BENCHMARK(BM_Box2dClockRead);

}  // namespace
