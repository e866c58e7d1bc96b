#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/SaveStore.h"
#include "support/GameFixture.h"

/// The real game on a save file of the test's own, which a test can write by hand, play on, and
/// start again from: `Restart` ends the scene (without quitting: a test calls `Quit` when it wants
/// the quit save), reopens the file as the next launch would, and runs the new scene's start
/// steps, so the values right after the load can be read before a frame moves them.
class SavedGameFixture : public GameFixture {
 protected:
  std::filesystem::path folder;
  std::filesystem::path file;
  std::unique_ptr<platform::SaveStore> store;

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("pelloquay-save-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    file = folder / "save.db";
    ReopenStore();
    GameFixture::SetUp();
  }
  void TearDown() override {
    GameFixture::TearDown();
    platform.saveStore = nullptr;
    store.reset();
    std::filesystem::remove_all(folder);
  }

  /// The settings' "Import save" pressed and, when the game asks first (a file waits to be
  /// imported), confirmed. Returns whether every press took.
  bool ImportFromSettings() {
    if (!Press("settings_button") || !PressUnder("settings", "import_save")) return false;
    if (!Shown("confirm_dialog")) return true;
    return PressUnder("confirm_dialog", "confirm_dialog_confirm");
  }

  /// Closes the store and opens the file again, as a new launch of the game does.
  void ReopenStore() {
    platform.saveStore = nullptr;
    store.reset();
    store = platform::SaveStore::Open(file, log);
    platform.saveStore = store.get();
  }

  /// A new launch on the save: the old scene goes, the file is reopened, the new scene is built
  /// and its start steps run (the load among them). The clock goes on from where it is.
  void Restart() {
    scene.reset();
    ReopenStore();
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    scene->RunStartSteps();
  }
};
