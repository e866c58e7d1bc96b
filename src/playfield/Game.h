#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventChannel.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "playfield/LevelStruct.h"
#include "playfield/Levels.h"

namespace platform {
class GameObject;
}
class Grid;

/// The play field: it sizes itself between the header and the bottom bar, walls itself in,
/// starts the level the game state names, puts every owned ball into play, and ends the level
/// when its last block breaks (paying the completion bonus through the game state) to start the
/// next one in the same frame. A level with no block to place ends at once and the next picture
/// is tried, each unlocked picture at most once; when none has a block the field stays empty.
///
/// Order of use: `Awake` indexes the ball templates; the start step runs
/// after the game state's (it reads the loaded level and roster), subscribes `AddBall` to the
/// bus, then sizes the field, adds the walls and starts the level. Main thread only;
/// `NextLevel` may run from inside a block's contact handling.
class Game : public Singleton<Game> {
 public:
  platform::Template wallPrefab;
  std::vector<platform::Template> ballPrefabList;  ///< one per kind, tagged with its kind
  OrderedMap<std::string, platform::Template> ballPrefabs;
  platform::GameObject* topPanel = nullptr;     ///< the panel above the field (its height is taken off)
  platform::GameObject* bottomPanel = nullptr;  ///< the panel below the field
  platform::GameObject* gridObject = nullptr;   ///< carries the `Grid`
  Grid* grid = nullptr;
  float gridSizeX = 15.0f;
  float gridSizeY = 50.0f;
  float heightInUnits = 0.0f;
  float screenWidthInUnits = 0.0f;
  Levels levels;
  LevelStruct currentLevel;
  std::int32_t blocks = 0;  ///< blocks left in the level being played
  /// Blocks destroyed since the field was made, by balls and bombs alike, across levels and
  /// prestiges; a run's own count for the balance recorder, never saved.
  std::int64_t blocksBroken = 0;
  float blockUnit = 0.0f;
  /// Redraws of a ball's starting cell before giving up on finding an empty one.
  int maxBallCellDraws = 200;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetSizes();
  void AddWalls();
  /// Plays the level the game state names, or the first one after it that has a block to
  /// place; a bounded loop, never a recursion through `NextLevel`.
  void StartLevel();
  void NextLevel();
  platform::Routine DelayedNextLevel();
  /// A block destroyed by damage pays its value as income; the last one ends the level.
  void BlockDestroyed(std::int32_t value);
  /// The bomb: every block breaks at once and pays plainly; the next level follows 0.8 s later.
  /// A call during that pause does nothing: a second level change would skip a level.
  void BlowUpLevel();
  /// Whether the field is in the pause between a bomb and the next level.
  bool IsChangingLevel() const { return changingLevel_; }
  void AddBall(const std::string& kind);
  void RemoveBall(const std::string& kind);
  void DestroyObjects();
  void DestroyBlocks();
  void Reset();

  /// The pixel map's text for a catalogue file name ("duck.json" reads LevelMaps/duck), or an
  /// empty text (logged, naming the file) when the resource is missing or over 1 MB.
  std::string JsonFileToString(const std::string& path) const;
  /// The level's pixel map rows; an empty map (logged, naming the file) when it cannot be read.
  std::vector<std::vector<std::string>> LoadPixels(const LevelStruct& level) const;
  /// The rows, or nothing (logged, naming the file) when the map is missing or unreadable: a valid
  /// map with no rows is an empty list, not nothing. Rows and columns beyond the grid are cropped
  /// (one warning), keeping the map's top-left. No exception leaves it.
  std::optional<std::vector<std::vector<std::string>>> ReadPixels(const LevelStruct& level) const;

 private:
  struct Cell {
    int x;
    int y;
  };
  /// The screen in pixels, canvas units per pixel and the two panels' heights in canvas units.
  struct Measures {
    float w, h, s, top, bottom;
  };
  Measures Measure() const;
  /// Cuts the map's rows to the grid's rows and its rows to the grid's columns, keeping the
  /// top-left; says so once when anything was cut.
  void CropToGrid(const LevelStruct& level, std::vector<std::vector<std::string>>& rows) const;
  /// One warning for all the map's pixels that are neither empty nor an HTML colour.
  void ReportBadColours(const LevelStruct& level, const std::vector<std::vector<std::string>>& rows) const;
  /// Loads the level the game state names and places its blocks; returns how many it placed.
  std::int32_t PlaceLevel();
  /// Clears the balls and gems and reports the level's value to the game state, which moves on
  /// to the next level.
  void EndLevel();
  /// Whether a ball may start on the cell: its pixel is empty or lies outside the map.
  bool IsOpen(Cell cell) const;
  /// A random open cell for a new ball; after `maxBallCellDraws` coloured ones, a checked
  /// fallback (logged). A cell beyond the picture is open and counted in `ballsOutsidePicture_`.
  Cell DrawBallCell();
  /// The picture played when a level's own map cannot be read.
  static std::vector<std::vector<std::string>> StandInPixels();

  Subscription ballsSubscription_;
  bool changingLevel_ = false;  ///< set by `BlowUpLevel` until its next level starts
  /// Balls placed on a cell the picture does not reach since the last level started; the level's
  /// start says how many of its balls did, in one line.
  int ballsOutsidePicture_ = 0;
};
