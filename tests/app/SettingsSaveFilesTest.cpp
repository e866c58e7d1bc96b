// The settings' "Export save" and "Import save", pressed in the whole game on a save file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameState.h"
#include "persistence/SaveTransfer.h"
#include "platform/Keyboard.h"
#include "platform/SaveStore.h"
#include "support/SavedGameFixture.h"

namespace {

namespace fs = std::filesystem;

/// The game on a save in a folder of the test's own, where the export and import files go too.
class SettingsSaveFilesTest : public SavedGameFixture {
 protected:
  bool PressInSettings(const std::string& button) { return Press("settings_button") && PressUnder("settings", button); }

  /// A save of this game holding only some money: every other key takes its default.
  void WriteSaveWithMoney(const fs::path& path, std::int64_t money) {
    auto other = platform::SaveStore::Open(path, log);
    other->SetLong("state_money", money);
  }

  /// What the window does when the scene asks for a restart: a new scene on the same store, with
  /// no quit handling for the old one.
  void RebuildOnTheSameStore() {
    scene.reset();
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    scene->RunStartSteps();
  }
};

TEST_F(SettingsSaveFilesTest, ExportWritesTheGameAsItStandsBesideTheSave) {
  GameState::current->money = 4321;
  ASSERT_TRUE(PressInSettings("export_save"));

  const fs::path exported = folder / SaveTransfer::kExportName;
  ASSERT_TRUE(fs::exists(exported));
  auto copy = platform::SaveStore::Open(exported, log);
  EXPECT_EQ(copy->GetLong("state_money", -1), 4321) << "the game is saved before it is copied";
  EXPECT_TRUE(log.Contains("Save exported to " + exported.string()));
}

TEST_F(SettingsSaveFilesTest, ImportReplacesTheGameAndTheNextGameLoadsIt) {
  WriteSaveWithMoney(folder / SaveTransfer::kImportName, 777);
  GameState::current->money = 5;

  ASSERT_TRUE(ImportFromSettings());
  EXPECT_TRUE(scene->restartRequested());
  RebuildOnTheSameStore();
  EXPECT_EQ(GameState::current->money, 777);
  auto backup = platform::SaveStore::Open(folder / "save.db.backup-1", log);
  EXPECT_EQ(backup->GetLong("state_money", -1), 5) << "the replaced game is kept";
}

TEST_F(SettingsSaveFilesTest, ImportAsksFirstAndCancelOrEscKeepsTheGame) {
  WriteSaveWithMoney(folder / SaveTransfer::kImportName, 777);
  GameState::current->money = 5;
  for (const std::string answer : {"cancel", "esc"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(PressInSettings("import_save"));
    ASSERT_TRUE(Shown("confirm_dialog"));
    EXPECT_EQ(TextOf("confirm_dialog_title"), "Import save?");
    EXPECT_NE(TextOf("confirm_dialog_detail").find(SaveTransfer::kImportName), std::string::npos);
    // The question is modal: the settings under it take no tap.
    EXPECT_TRUE(PressUnder("settings", "close"));
    EXPECT_TRUE(Shown("settings"));

    if (answer == "cancel") {
      ASSERT_TRUE(PressUnder("confirm_dialog", "confirm_dialog_cancel"));
    } else {
      ASSERT_TRUE(scene->keyboard().Press(platform::Key::Escape));
    }
    EXPECT_FALSE(Shown("confirm_dialog"));
    EXPECT_TRUE(Shown("settings")) << "the answer closes the question only";
    EXPECT_FALSE(scene->restartRequested());
    EXPECT_FALSE(fs::exists(folder / "save.db.backup-1")) << "nothing was saved over or copied";
    EXPECT_EQ(GameState::current->money, 5);
    ASSERT_TRUE(PressUnder("settings", "close"));
  }

  // Confirmed, it imports as the button did before it asked.
  ASSERT_TRUE(ImportFromSettings());
  EXPECT_TRUE(scene->restartRequested());
}

TEST_F(SettingsSaveFilesTest, AnImportThatIsMissingOrNotASaveChangesNothing) {
  struct Case {
    const char* name;
    const char* fileContent;  // null: no file at all
    const char* told;
  };
  const Case cases[] = {
      {"no file", nullptr, "To import a save, put it at "},
      {"not a save", "hello", "The save could not be imported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path source = folder / SaveTransfer::kImportName;
    fs::remove(source);
    if (c.fileContent) std::ofstream(source) << c.fileContent;
    GameState::current->money = 99;

    ASSERT_TRUE(ImportFromSettings());
    EXPECT_FALSE(scene->restartRequested());
    EXPECT_TRUE(log.Contains(c.told));
    EXPECT_EQ(GameState::current->money, 99);
    Press("close");
  }
}

}  // namespace
