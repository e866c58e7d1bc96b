#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "playfield/LevelStruct.h"

/// Turns a level's pixel map into blocks and, now and then, one gem. Each coloured pixel that is
/// not in the game state's broken-block list becomes a block; the level's target value is spread
/// over the blocks, and the hit points placed add up to `gridValue`, the level's value.
///
/// Cells: (x, y) with x the column from the left and y the row from the bottom; map row r lies in
/// grid row (int)gridSizeY − 1 − r. The grid is centred on the world origin, one `blockUnit` per
/// cell. Blocks and gems are created as children of this component's object; the field removes
/// them.
///
/// Order of use: the field sizes the grid (`SetValues` or the three fields) before each
/// `LoadLevel`. The templates are set by the scene assembly. Main thread only.
class Grid : public platform::Component {
 public:
  float gridSizeX = 15.0f;
  float gridSizeY = 50.0f;
  float blockUnit = 1.0f;
  platform::Template blockPrefab;  ///< its object carries a `Block`
  platform::Template gemPrefab;
  std::int32_t gridValue = 0;  ///< hit points placed by the last `LoadLevel`
  LevelStruct currentLevel;

  void SetValues(float gsX, float gsY, float bU);
  /// Places the level's unbroken blocks and rolls once for a gem; returns the blocks placed.
  std::int32_t LoadLevel(const LevelStruct& level);
  void BlockAtPos(int x, int y, const std::string& color, std::int32_t hitPoints, std::pair<int, int> position);
  void GemAtPos(int x, int y);
  /// Rolls for a gem and, on a hit, places it on a random empty cell below the map's top row.
  void AddGem();
  /// Coloured pixels of `currentLevel`, broken ones included.
  std::int32_t GetBlocksInCurrentLevel() const;

  /// The world position of cell (x, y).
  platform::Vec3 CellPosition(int x, int y) const;

 private:
  /// How the level's target value is shared out: every block gets `base`, except `bonusBlocks`
  /// of them (every `stride`-th placed, from the first) that get `bonus` instead.
  struct Distribution {
    std::int32_t base = 1;
    std::int32_t bonus = 0;
    std::int32_t bonusBlocks = 0;
    std::int32_t stride = 0;
  };
  static Distribution Distribute(std::int32_t target, std::int32_t blocks);
  int GridRow(int mapRow) const { return static_cast<int>(gridSizeY) - 1 - mapRow; }
  /// Creates the template at the cell, under this object, scaled to one cell.
  platform::GameObject& PlaceAtCell(const platform::Template& recipe, int x, int y);
};
