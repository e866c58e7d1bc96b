#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/Epoch.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"
#include "platform/Widgets.h"

/// The real game scene, built headless with a simulated clock, a fixed random seed, silent audio
/// and a captured log, driven the way a player drives it: press the button named "…", advance N
/// seconds.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 1234;

  SimulatedPlatform simulated{kSeed};
  platform::Log& log = simulated.log;
  platform::SimulatedClock& clock = simulated.clock;
  platform::Resources& resources = simulated.resources;
  platform::SilentAudio& audio = simulated.audio;
  platform::LoggingUrlOpener& links = simulated.links;
  platform::Platform& platform = simulated.platform;
  std::unique_ptr<platform::Scene> scene;

  void SetUp() override {
    log.StartCapture();
    NewGame();
  }
  /// A fresh scene after one frame, on a platform put back as it was: the clock at its start
  /// time and the random numbers at the fixture's seed. Any earlier scene is gone first.
  void NewGame() {
    scene.reset();
    clock.Set(SimulatedPlatform::kStartTime);
    simulated.random.Seed(kSeed);
    scene = std::make_unique<platform::Scene>(platform, platform::Screen{1125, 2436});
    BuildGameScene(*scene);
    Frames(1);
  }
  void TearDown() override { scene.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->RunFrame(platform::Time::kFixedStep);
  }
  void Seconds(double seconds) { scene->RunFor(seconds); }

  /// The first object of that name, shown or hidden.
  platform::GameObject& Object(const std::string& name) {
    for (const auto& object : scene->Objects()) {
      if (object->name == name && !object->IsDestroyed()) return *object;
    }
    throw std::runtime_error("no object named " + name);
  }
  bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }
  /// Taps the centre of the named widget, through the canvas's own hit test.
  bool Press(platform::GameObject& widget) {
    auto* canvas = scene->FindComponent<platform::Canvas>();
    const platform::Rect rect = canvas->RectOf(widget);
    return canvas->Click({rect.x + rect.width / 2, rect.y + rect.height / 2});
  }
  bool Press(const std::string& name) { return Press(Object(name)); }
  /// Taps a point of the canvas (1125 units wide, y down).
  bool PressAt(platform::Vec2 canvasPoint) { return scene->FindComponent<platform::Canvas>()->Click(canvasPoint); }
  std::string TextOf(const std::string& name) { return Object(name).GetComponent<platform::Text>()->text; }
};
