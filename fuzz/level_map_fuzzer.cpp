// The field's reader of level map files (LevelMaps/*.json).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "inputs/LevelMapInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built at the first input and kept for the rest of the process, so later inputs are read by the
  // same harness and pay nothing for its construction.
  static LevelMapHarness harness;
  const LevelMapOutcome outcome = harness.Read(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzCheck(outcome.rows <= static_cast<std::size_t>(outcome.gridRows), "no map is taller than the grid");
  FuzzCheck(outcome.widestRow <= static_cast<std::size_t>(outcome.gridColumns), "no map is wider than the grid");
  return 0;
}
