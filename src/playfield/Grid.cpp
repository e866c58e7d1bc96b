#include "playfield/Grid.h"

#include <algorithm>
#include <vector>

#include "core/Constants.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "playfield/Block.h"
#include "progression/BoostManager.h"

namespace {

/// The largest number of bonus blocks a level's remainder is split into.
constexpr std::int32_t kMostBonusBlocks = 15;

bool IsEmpty(const std::string& pixel) { return pixel == kEmptyPixel; }

}  // namespace

void Grid::SetValues(float gsX, float gsY, float bU) {
  gridSizeX = gsX;
  gridSizeY = gsY;
  blockUnit = bU;
}

// ---------------------------------------------------------------------------------------------
// Levels

Grid::Distribution Grid::Distribute(std::int32_t target, std::int32_t blocks) {
  Distribution shares;
  // Small levels never hand out blocks of 0 hit points: every block is worth at least 1.
  shares.base = std::max(blocks != 0 ? target / blocks : 0, 1);
  // In 64 bits: a damaged save can make the target hugely negative.
  const std::int64_t wide = static_cast<std::int64_t>(target) - static_cast<std::int64_t>(shares.base) * blocks;
  if (wide < 1) return shares;
  const auto remainder = static_cast<std::int32_t>(wide);  // at most the target

  // The remainder goes to a few blocks in equal parts: as many as 15 when it divides evenly.
  std::int32_t parts = kMostBonusBlocks;
  while (remainder % parts != 0) --parts;
  shares.bonusBlocks = parts;
  shares.bonus = remainder / parts;
  shares.stride = blocks / parts;
  return shares;
}

std::int32_t Grid::LoadLevel(const LevelStruct& level) {
  gridValue = 0;
  currentLevel = level;
  if (GameState::current == nullptr) {
    Warn("Grid: no game state; the level is left empty");
    return 0;
  }
  const GameState& state = *GameState::current;

  // The share-out counts every coloured pixel, broken or not, so a reloaded level keeps the
  // per-block values of a fresh one.
  Distribution shares = Distribute(state.getLevelTargetValue(state.level), GetBlocksInCurrentLevel());
  std::vector<std::pair<int, int>> broken = state.brokenBlocks;
  std::sort(broken.begin(), broken.end());

  std::int32_t count = 0;
  for (std::size_t r = 0; r < level.pixels.size(); ++r) {
    const std::vector<std::string>& row = level.pixels[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::pair<int, int> cell{static_cast<int>(c), static_cast<int>(r)};
      if (IsEmpty(row[c]) || std::binary_search(broken.begin(), broken.end(), cell)) continue;

      // The bonus blocks are counted over the blocks placed, so after a reload they fall on
      // other blocks and some may not be handed out at all.
      std::int32_t hp = shares.base;
      if (shares.bonusBlocks >= 1 && shares.stride > 0 && count % shares.stride == 0) {
        hp = shares.bonus;
        shares.bonusBlocks -= 1;
      }
      BlockAtPos(cell.first, GridRow(cell.second), row[c], hp, cell);
      count += 1;
    }
  }

  AddGem();
  return count;
}

std::int32_t Grid::GetBlocksInCurrentLevel() const {
  std::int32_t coloured = 0;
  for (const std::vector<std::string>& row : currentLevel.pixels) {
    coloured += static_cast<std::int32_t>(
        std::count_if(row.begin(), row.end(), [](const std::string& pixel) { return !IsEmpty(pixel); }));
  }
  return coloured;
}

// ---------------------------------------------------------------------------------------------
// Placing

platform::Vec3 Grid::CellPosition(int x, int y) const {
  const float cellX = gridSizeX * -0.5f * blockUnit + blockUnit * static_cast<float>(x);
  const float cellY = blockUnit * static_cast<float>(y) + blockUnit * (gridSizeY * -0.5f);
  return {cellX, cellY, 1.0f};
}

platform::GameObject& Grid::PlaceAtCell(const platform::Template& recipe, int x, int y) {
  platform::GameObject& object = GetScene().Instantiate(recipe, CellPosition(x, y), &Owner());
  object.localRotation = 0.0f;
  object.SetLocalScale({blockUnit, blockUnit, blockUnit});
  return object;
}

void Grid::BlockAtPos(int x, int y, const std::string& color, std::int32_t hitPoints, std::pair<int, int> position) {
  platform::GameObject& object = PlaceAtCell(blockPrefab, x, y);
  Block* block = object.GetComponent<Block>();
  if (block == nullptr) {
    Warn("Grid: the block template '" + blockPrefab.name + "' has no Block; the pixel at (" +
         std::to_string(position.first) + ", " + std::to_string(position.second) + ") is left out");
    GetScene().Destroy(object);
    return;
  }
  block->SetHitPoints(hitPoints);
  block->SetColor(color);
  block->position = position;
  gridValue += hitPoints;
}

void Grid::GemAtPos(int x, int y) { PlaceAtCell(gemPrefab, x, y); }

void Grid::AddGem() {
  // The roll.
  const float boost = BoostManager::current != nullptr ? BoostManager::current->ValueOf("gem_chance") : 0.0f;
  const float multiplier = GameState::current != nullptr ? GameState::current->multipliers.gemChance : 0.0f;
  const float chance = Constants::GEM_CHANCE + multiplier + boost;
  platform::Random* random = GetPlatform().random;
  if (random == nullptr) {
    Warn("Grid: the platform has no random numbers; no gem is placed");
    return;
  }
  if (random->Range(0.0f, 1.0f) > chance) return;

  // The candidates: empty pixels of the map, its top row excepted.
  std::vector<std::pair<int, int>> cells;
  for (std::size_t r = 1; r < currentLevel.pixels.size(); ++r) {
    const std::vector<std::string>& row = currentLevel.pixels[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (IsEmpty(row[c])) cells.emplace_back(static_cast<int>(c), GridRow(static_cast<int>(r)));
    }
  }
  if (cells.empty()) return;

  const auto& [x, y] = cells[static_cast<std::size_t>(random->Range(0, static_cast<int>(cells.size())))];
  GemAtPos(x, y);
}
