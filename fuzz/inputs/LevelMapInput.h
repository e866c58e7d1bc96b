#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/SimulatedPlatform.h"
#include "inputs/ScratchAssets.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

/// What the field's reader made of one level map.
struct LevelMapOutcome {
  bool readable = false;      ///< the reader took it; else its level is played on the stand-in picture
  std::size_t rows = 0;       ///< rows kept, after cropping to the grid
  std::size_t widestRow = 0;  ///< pixels in the widest row kept
  std::int32_t gridRows = 0;  ///< the field's grid, which nothing kept may exceed
  std::int32_t gridColumns = 0;
};

/// The real game scene, built once, whose field reads one level map file after another through
/// its own reader (the file's size check, the JSON parse, the crop to the grid, the colour check).
/// Playing the maps is the catalogue harness's part: placing a picture's blocks costs a hundred
/// times its reading. Owns its platform and its assets folder; the game's singletons point at its
/// scene while it lives, so only one may exist at a time.
class LevelMapHarness {
 public:
  LevelMapHarness();
  ~LevelMapHarness();
  LevelMapHarness(const LevelMapHarness&) = delete;
  LevelMapHarness& operator=(const LevelMapHarness&) = delete;

  /// Reads `mapText` as a level map file.
  LevelMapOutcome Read(std::string_view mapText);
  platform::Log& log() { return simulated_.log; }

 private:
  ScratchAssets assets_{"map-fuzz"};
  SimulatedPlatform simulated_{1};
  platform::Resources resources_;
  std::unique_ptr<platform::Scene> scene_;
};
