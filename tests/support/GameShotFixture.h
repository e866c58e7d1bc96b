#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Widgets.h"
#include "platform/sdl/Screenshot.h"
#include "support/GameFixture.h"
#include "support/Shot.h"

/// The real game, drawn off-screen as the window would draw it, for tests that look at the
/// pictures: each one is written into a scratch folder of the test's own, removed after it.
class GameShotFixture : public GameFixture {
 protected:
  std::filesystem::path shotFolder =
      std::filesystem::temp_directory_path() / ("pelloquay-game-shots-" + std::to_string(::getpid()));

  void SetUp() override {
    std::filesystem::create_directories(shotFolder);
    GameFixture::SetUp();
  }
  void TearDown() override {
    std::filesystem::remove_all(shotFolder);
    GameFixture::TearDown();
  }

  /// The scene drawn at its own screen's size, under this name in the scratch folder.
  Shot Take(const platform::Scene& what, const std::string& name) {
    const std::string path = (shotFolder / name).string();
    EXPECT_TRUE(platform::WriteScreenshot(what, resources, log, path, what.screen().width, what.screen().height));
    return Shot(path);
  }
  Shot Take(const std::string& name) { return Take(*scene, name); }
  /// Where the widget is laid out, in canvas units, which are the picture's pixels at the
  /// reference width.
  platform::Rect CanvasRectOf(const platform::GameObject& widget) const {
    return scene->FindComponent<platform::Canvas>()->RectOf(widget);
  }
};
