#pragma once

#include <filesystem>
#include <string>

#include "platform/Component.h"

namespace platform {
class SaveStore;
}

/// The settings' "Export save" and "Import save": a copy of the save written beside it for the
/// player to keep or move, and a save the player put beside it taken in place of the game. The
/// files have fixed names in the save's folder, which the toast names, since the desktop has no
/// file picker here. An import replaces the running game: the scene asks to be built anew, and
/// the new game loads the imported save (the store has kept a backup of the one it replaced).
/// Main thread only; needs the save manager and a save store on a file.
class SaveTransfer : public platform::Component {
 public:
  static constexpr const char* kExportName = "pelloquay-export.db";
  static constexpr const char* kImportName = "pelloquay-import.db";

  /// Saves the game, then copies the save to the export file.
  void Export();
  /// Saves the game (so the backup the store keeps is the game as it stands), then replaces the
  /// save with the import file once the store has checked it, and restarts the game on it.
  void Import();

  /// Where the two files are, or empty when the game is not saved to a file.
  std::filesystem::path ExportPath() const;
  std::filesystem::path ImportPath() const;

 private:
  /// The save store when it writes to a file; otherwise null, and the player has been told.
  platform::SaveStore* FileStore();
  void Tell(const std::string& message);
};
