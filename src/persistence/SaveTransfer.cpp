#include "persistence/SaveTransfer.h"

#include <system_error>

#include "persistence/SaveManager.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SavePaths.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "ui/Toast.h"

namespace fs = std::filesystem;

void SaveTransfer::Export() {
  platform::SaveStore* store = FileStore();
  if (store == nullptr) return;
  if (SaveManager::current != nullptr) SaveManager::current->SaveGameState();
  const fs::path target = ExportPath();
  // The store says why a copy failed in the log; the player needs only the outcome.
  Tell(store->ExportTo(target) ? "Save exported to " + target.string() : "The save could not be exported");
}

void SaveTransfer::Import() {
  platform::SaveStore* store = FileStore();
  if (store == nullptr) return;
  const fs::path source = ImportPath();
  std::error_code error;
  if (!fs::exists(fs::symlink_status(source, error))) {
    Tell("To import a save, put it at " + source.string());
    return;
  }
  // The file the settings import has a fixed name in the save's folder: a link there that leads
  // elsewhere was not put there by the player's choice of file, so it is not followed.
  if (const std::string problem = platform::LeavesItsFolder(source); !problem.empty()) {
    Tell("The save " + source.string() + " is not imported: " + problem);
    return;
  }

  if (SaveManager::current != nullptr) SaveManager::current->SaveGameState();
  if (!store->ImportFrom(source)) {
    Tell("The save could not be imported (the log says why): nothing was changed");
    return;
  }
  if (platform::Log* log = GetPlatform().log)
    log->Tell("Imported the save " + source.string() + ": the game restarts on it");
  // Nothing of the running game may be saved over what was just imported: no quit handling.
  GetScene().RequestRestart();
}

fs::path SaveTransfer::ExportPath() const {
  const platform::SaveStore* store = HasOwner() ? GetPlatform().saveStore : nullptr;
  return store != nullptr && store->savesToFile() ? store->path().parent_path() / kExportName : fs::path();
}

fs::path SaveTransfer::ImportPath() const {
  const platform::SaveStore* store = HasOwner() ? GetPlatform().saveStore : nullptr;
  return store != nullptr && store->savesToFile() ? store->path().parent_path() / kImportName : fs::path();
}

platform::SaveStore* SaveTransfer::FileStore() {
  platform::SaveStore* store = HasOwner() ? GetPlatform().saveStore : nullptr;
  if (store != nullptr && store->savesToFile()) return store;
  Tell("This game is not saved to a file: there is nothing to export or import");
  return nullptr;
}

void SaveTransfer::Tell(const std::string& message) {
  if (platform::Log* log = HasOwner() ? GetPlatform().log : nullptr) log->Line(message);
  if (Toast::current != nullptr) Toast::current->Show(message);
}
