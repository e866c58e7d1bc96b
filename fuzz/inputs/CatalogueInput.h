#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/ScratchAssets.h"

/// How far a new game got over a catalogue whose first pictures were replaced.
struct CatalogueOutcome {
  int mapsReplaced = 0;
  int level = 0;  ///< the level played at the end
  int levelsCompleted = 0;
  std::int64_t money = 0;
  /// Money earned; nothing is bought in these runs, so all of it is still there.
  std::int64_t totalEarned = 0;
  std::int32_t blocks = 0;            ///< blocks left on the field at the end
  std::vector<std::string> warnings;  ///< every warning of the run, in order
};

/// A new game played headless over a catalogue whose first pictures are level maps of the
/// caller's: for each map, half a second of play, then a bomb and the pause after it, so that
/// every replaced picture comes round in a few seconds of game time, on the simulated clock with
/// a fixed seed. The assets folder is made once and reused; each `Play` builds a new game.
class CatalogueHarness {
 public:
  /// The most pictures replaced: the ten a new game has unlocked.
  static constexpr std::size_t kMaxMaps = 10;

  CatalogueHarness() = default;

  /// Plays the maps in `bytes`, split at every NUL byte; maps past the tenth are ignored.
  CatalogueOutcome Play(std::string_view bytes);
  /// Plays the given maps as the first pictures of the catalogue.
  CatalogueOutcome PlayMaps(const std::vector<std::string_view>& maps);

 private:
  ScratchAssets assets_{"catalogue-fuzz"};
};
