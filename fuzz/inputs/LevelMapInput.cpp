/*
 * Holds one game scene open and feeds it map texts one at a time: each read overwrites the same
 * scratch map, has the current game read it through its own reader and measures the rows that come
 * back.
 */
#include "inputs/LevelMapInput.h"

#include <algorithm>

#include "app/GameScene.h"
#include "platform/Time.h"
#include "playfield/Game.h"

namespace {

constexpr const char* kStem = "fuzzed";

}  // namespace

LevelMapHarness::LevelMapHarness() : resources_(assets_.root(), &simulated_.log) {
  // Set before the scene is made, so that building it already finds the scratch assets.
  simulated_.platform.resources = &resources_;
  scene_ = std::make_unique<platform::Scene>(simulated_.platform, platform::Screen{1125, 2436});
  BuildGameScene(*scene_);
  scene_->RunFrame(platform::Time::kFixedStep);
}

// The scene goes before the platform and the assets it reads.
LevelMapHarness::~LevelMapHarness() { scene_.reset(); }

LevelMapOutcome LevelMapHarness::Read(std::string_view mapText) {
  assets_.WriteMap(kStem, mapText);
  const Game& game = *Game::current;
  const LevelStruct level("Fuzzed", std::string(kStem) + "_generated", std::string(kStem) + ".json");

  LevelMapOutcome outcome;
  outcome.gridRows = static_cast<std::int32_t>(game.gridSizeY);
  outcome.gridColumns = static_cast<std::int32_t>(game.gridSizeX);
  // For a refused map `readable` stays false and both sizes stay 0, while the grid is still
  // reported.
  if (const auto rows = game.ReadPixels(level)) {
    outcome.readable = true;
    outcome.rows = rows->size();
    for (const auto& row : *rows) outcome.widestRow = std::max(outcome.widestRow, row.size());
  }
  return outcome;
}
