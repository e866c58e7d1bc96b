// A run over several levels: the input is up to ten level maps, split at NUL bytes, that replace
// the first pictures of the catalogue of a new game played for a few seconds a picture.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "inputs/CatalogueInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CatalogueHarness harness;
  const CatalogueOutcome outcome = harness.Play(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzCheck(outcome.level >= 1 && outcome.levelsCompleted >= 0 && outcome.money >= 0, "the game state stays in range");
  FuzzCheck(outcome.money == outcome.totalEarned, "no money comes from anywhere but earnings");
  return 0;
}
