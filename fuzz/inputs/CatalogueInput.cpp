/*
 * Plays a new headless game over a catalogue whose leading level maps come from the caller's
 * bytes, and reports where it ended. The bytes are cut at NULs into maps, the maps are written
 * over the first pictures in the scratch assets, and a fresh platform and scene then play and blow
 * up one picture per map. The assets folder outlives each run, so every run sets all its
 * replaceable slots again.
 */
#include "inputs/CatalogueInput.h"

#include <memory>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/GameState.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "playfield/Game.h"
#include "playfield/Levels.h"

namespace {

/// Half a second of play, then the bomb's pause and a step more: the next picture has started.
constexpr double kPlaySeconds = 0.5;
constexpr double kPauseSeconds = 0.82;

// The views point into `bytes`, which must outlive them. A piece is pushed before the end is
// tested, so empty input gives one empty map and "a\0" gives "a" and an empty one.
std::vector<std::string_view> SplitAtNul(std::string_view bytes) {
  std::vector<std::string_view> maps;
  std::size_t start = 0;
  while (maps.size() < CatalogueHarness::kMaxMaps) {
    const std::size_t at = bytes.find('\0', start);
    maps.push_back(bytes.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return maps;
}

}  // namespace

CatalogueOutcome CatalogueHarness::Play(std::string_view bytes) { return PlayMaps(SplitAtNul(bytes)); }

CatalogueOutcome CatalogueHarness::PlayMaps(const std::vector<std::string_view>& maps) {
  // The catalogue: the first pictures replaced, the rest as shipped.
  const std::vector<std::string_view>& names = Levels::DisplayNames();
  for (std::size_t i = 0; i < kMaxMaps; ++i) {
    const std::string stem = Levels::Stem(names[i]);
    if (i < maps.size()) {
      assets_.WriteMap(stem, maps[i]);
    } else {
      // Undoes what an earlier input with more maps left here, so the outcome does not depend on
      // the inputs before it.
      assets_.RestoreMap(stem);
    }
  }

  // A new game on it, played picture by picture.
  SimulatedPlatform simulated{1};
  platform::Resources resources(assets_.root(), &simulated.log);
  simulated.platform.resources = &resources;
  simulated.log.StartCapture();
  CatalogueOutcome outcome;
  outcome.mapsReplaced = static_cast<int>(std::min(maps.size(), kMaxMaps));
  {
    platform::Scene scene(simulated.platform, platform::Screen{1125, 2436});
    BuildGameScene(scene);
    scene.RunFrame(platform::Time::kFixedStep);
    for (std::size_t i = 0; i < maps.size(); ++i) {
      scene.RunFor(kPlaySeconds);
      // A picture that is already giving way to the next gets no second bomb.
      if (Game::current != nullptr && !Game::current->IsChangingLevel()) Game::current->BlowUpLevel();
      scene.RunFor(kPauseSeconds);
    }
    // The results are copied out while the scene that the singletons belong to is still alive.
    outcome.level = GameState::current->level;
    outcome.levelsCompleted = GameState::current->levelsCompleted;
    outcome.money = GameState::current->money;
    outcome.totalEarned = GameState::current->totalEarned;
    outcome.blocks = Game::current->blocks;
    scene.Quit();
  }
  for (const platform::Log::Entry& entry : simulated.log.Captured()) {
    if (entry.warning) outcome.warnings.push_back(entry.text);
  }
  return outcome;
}
