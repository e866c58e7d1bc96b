#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/SimulatedPlatform.h"
#include "platform/Scene.h"

/// What the game made of a save file, and what it left on the disk.
struct SaveFileOutcome {
  bool savesToFile = false;  ///< the store writes to the file (else it lives in memory only)
  bool movedAside = false;   ///< the file was judged damaged and moved aside
  bool heldAGame = false;    ///< the store held a saved game when it was opened
  int damagedReads = 0;      ///< values read that could not be used
  int level = 0;             ///< the game state after the load and one frame
  std::int64_t money = 0;
  int gems = 0;
  /// Nothing of the player's file was lost: a file moved aside holds exactly the bytes given,
  /// and a file the store would not write to is left exactly as it was.
  bool originalKept = false;
  /// After the game saved, a store that wrote to the file opens it again as a whole save holding
  /// a game (true when the store did not write to the file).
  bool reopensWhole = false;
  /// The game as it was saved, and as it was loaded again from the file it saved (both empty
  /// when the store did not write to the file): what the game saves, it must load back unchanged
  /// and without a repair.
  std::string savedGame;
  std::string reloadedGame;
  bool reloadRepaired = false;
};

/// The real game scene, built once, loading one save file after another. For each file: the
/// store's checks as a start-up with --save makes them (header, mark, integrity, layout; a
/// damaged file moved aside), the save manager's load of every value into the running game, one
/// frame, a save, and the file opened and loaded once more. Building the scene costs fifty loads, hence one
/// scene for all; each file is loaded whole over it, as a return to the game would. The files go
/// in a folder of this process, emptied before each one. Only one harness may exist at a time.
class SaveFileHarness {
 public:
  SaveFileHarness();
  ~SaveFileHarness();
  SaveFileHarness(const SaveFileHarness&) = delete;
  SaveFileHarness& operator=(const SaveFileHarness&) = delete;

  SaveFileOutcome Load(std::string_view fileBytes);
  platform::Log& log() { return simulated_.log; }

 private:
  /// Opens the file the game saved and loads it into the game again.
  void Reload(const std::filesystem::path& save, SaveFileOutcome& outcome);

  SimulatedPlatform simulated_{1};
  std::unique_ptr<platform::Scene> scene_;
};
