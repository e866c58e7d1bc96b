#include "inputs/SaveFileInput.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameScene.h"
#include "core/GameState.h"
#include "persistence/SaveManager.h"
#include "platform/SaveStore.h"
#include "platform/Time.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The folder of this process's save, emptied: nothing of the last file (its -wal, its lock, its
/// moved-aside copy, its backups) may change how this one is judged.
fs::path FreshFolder() {
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-save-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

double StartTime() { return SimulatedPlatform::kStartTime; }

/// The game's summary without the measured income rate, which a load does not set.
std::string SavedFigures() {
  nlohmann::json figures = nlohmann::json::parse(GameState::current->SummaryJson(0.0));
  figures.erase("moneyPerSec");
  return figures.dump();
}

}  // namespace

SaveFileHarness::SaveFileHarness() {
  scene_ = std::make_unique<platform::Scene>(simulated_.platform, platform::Screen{1125, 2436});
  BuildGameScene(*scene_);
  scene_->RunFrame(platform::Time::kFixedStep);
}

SaveFileHarness::~SaveFileHarness() {
  scene_.reset();
  std::error_code ignored;
  fs::remove_all(fs::temp_directory_path() / ("pelloquay-save-fuzz-" + std::to_string(::getpid())), ignored);
}

SaveFileOutcome SaveFileHarness::Load(std::string_view fileBytes) {
  const fs::path save = FreshFolder() / "save.db";
  std::ofstream(save, std::ios::binary).write(fileBytes.data(), static_cast<std::streamsize>(fileBytes.size()));

  // The store judges the file, the game loads from it, plays a frame and saves.
  SaveFileOutcome outcome;
  {
    const std::unique_ptr<platform::SaveStore> store = platform::SaveStore::Open(save, simulated_.log, StartTime);
    outcome.savesToFile = store->savesToFile();
    outcome.movedAside = store->movedAside().has_value();
    outcome.heldAGame = store->existedAtOpen();
    if (outcome.movedAside) outcome.originalKept = ReadWhole(*store->movedAside()) == fileBytes;
    if (!store->inUseByAnotherCopy()) {
      simulated_.platform.saveStore = store.get();
      SaveManager::current->LoadGameState();
      scene_->RunFrame(platform::Time::kFixedStep);
      outcome.level = GameState::current->level;
      outcome.money = GameState::current->money;
      outcome.gems = GameState::current->gems;
      if (SaveManager::current->SaveGameState() && outcome.savesToFile) outcome.savedGame = SavedFigures();
      // The scene never sees a store that is gone.
      simulated_.platform.saveStore = simulated_.memoryStore.get();
    }
    outcome.damagedReads = store->damagedReads();
  }

  // What is on the disk afterwards.
  if (!outcome.savesToFile) {
    outcome.originalKept = ReadWhole(save) == fileBytes;
    outcome.reopensWhole = true;
  } else {
    if (!outcome.movedAside) outcome.originalKept = true;  // the player's file is the one the game plays
    Reload(save, outcome);
  }
  return outcome;
}

void SaveFileHarness::Reload(const fs::path& save, SaveFileOutcome& outcome) {
  const auto reopened = platform::SaveStore::Open(save, simulated_.log, StartTime);
  outcome.reopensWhole = reopened->savesToFile() && !reopened->movedAside() && reopened->HoldsAnyKey();
  if (!outcome.reopensWhole || outcome.savedGame.empty()) return;

  simulated_.log.StartCapture();
  simulated_.platform.saveStore = reopened.get();
  SaveManager::current->LoadGameState();
  simulated_.platform.saveStore = simulated_.memoryStore.get();
  outcome.reloadedGame = SavedFigures();
  outcome.reloadRepaired = reopened->damagedReads() > 0 || simulated_.log.Contains("could not be read and were reset");
}
