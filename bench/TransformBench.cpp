#include <benchmark/benchmark.h>

#include "platform/Scene.h"

namespace {

/// A chain of `depth` objects, each under the one before, every one moved off its parent and
/// scaled, as widgets under panels and blocks under the field are.
struct Chain {
  platform::Platform platform;
  platform::Scene scene{platform};
  platform::GameObject* root = nullptr;
  platform::GameObject* leaf = nullptr;

  explicit Chain(int depth) {
    platform::GameObject* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
      platform::GameObject& object = scene.CreateObject("link", parent);
      object.SetLocalPosition({0.5f, 0.25f, 0.0f});
      object.SetLocalScale({1.01f, 0.99f, 1.0f});
      if (root == nullptr) root = &object;
      parent = leaf = &object;
    }
  }
};

// The world position of the deepest object while nothing moves: one cached read at any depth.
void BM_WorldPositionUnchanged(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(chain.leaf->Position());
}
BENCHMARK(BM_WorldPositionUnchanged)->Arg(1)->Arg(4)->Arg(16);

// The same read after the top of the chain moved: the whole chain is composed again, once per
// object (it was once per object per parent before the cache, growing with the square of depth).
void BM_WorldPositionAfterTheTopMoved(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  float x = 0.0f;
  for (auto _ : state) {
    chain.root->SetLocalPosition({x, 0.0f, 0.0f});
    x += 0.001f;
    benchmark::DoNotOptimize(chain.leaf->Position());
  }
}
BENCHMARK(BM_WorldPositionAfterTheTopMoved)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
