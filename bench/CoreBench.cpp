#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/NumberFormatter.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace {

// The header texts are rewritten on every money change: formatting sits on the income path.
void BM_FormatMoney(benchmark::State& state) {
  std::int64_t amount = 123456789;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberFormatter::format(amount));
    amount += 7919;
  }
}
BENCHMARK(BM_FormatMoney);

// A whole save: about thirty keys in one transaction, with synchronous FULL.
void BM_SaveThirtyKeys(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pelloquay-bench-save";
  std::filesystem::remove_all(folder);
  platform::Log log;
  log.SetEchoToStderr(false);
  auto store = platform::SaveStore::Open(folder / "save.db", log);
  std::int64_t money = 0;
  for (auto _ : state) {
    platform::SaveStore::Transaction transaction(*store);
    for (int key = 0; key < 30; ++key) store->SetLong("key_" + std::to_string(key), money + key);
    transaction.Commit();
    ++money;
  }
  store.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveThirtyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
