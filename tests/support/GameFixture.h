#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/Epoch.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Pointer.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"
#include "platform/ViewMapping.h"
#include "platform/WidgetPress.h"
#include "platform/Widgets.h"
#include "rewards/DailyBonus.h"

/// The real game scene, built headless with a simulated clock, a fixed random seed, silent audio
/// and a captured log, driven the way a player drives it: press the button named "…", tap a block,
/// drag a list, advance N seconds. Every press goes through the scene's pointer in screen pixels,
/// as the window's do.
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
  /// Whether a new game offers the daily bonus at start-up, as a first start does. Off by default,
  /// as for a save holding a claim made today: the modal would keep every tap off the game.
  bool offerDailyBonus = false;
  /// The screen the next `NewGame` lays its scene out for: the reference portrait one unless a
  /// test asks for another.
  platform::Screen screen{1125, 2436};

  void SetUp() override {
    log.StartCapture();
    NewGame();
  }
  /// A fresh scene after one frame, on a platform put back as it was: the clock at its start
  /// time, the random numbers at the fixture's seed, an empty save. Any earlier scene is gone first.
  void NewGame() {
    scene.reset();
    // A new game saves into a store of its own, as a first launch would; a test that sets a save
    // store of its own keeps it.
    if (platform.saveStore == simulated.memoryStore.get()) {
      simulated.memoryStore = platform::SaveStore::OpenInMemory(log);
      platform.saveStore = simulated.memoryStore.get();
    }
    clock.Set(SimulatedPlatform::kStartTime);
    simulated.random.Seed(kSeed);
    scene = std::make_unique<platform::Scene>(platform, screen);
    BuildGameScene(*scene);
    if (!offerDailyBonus && DailyBonus::current != nullptr) DailyBonus::current->dailyBonusClaimed = Epoch::Current();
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
  /// The object named `name` anywhere under the first object named `parent` (a row's button),
  /// found as the bot finds it; objects waiting for destruction (a past render's rows) are passed
  /// over.
  platform::GameObject& Under(const std::string& parent, const std::string& name) {
    if (platform::GameObject* found = platform::FindWidget(*scene, name, &Object(parent))) return *found;
    throw std::runtime_error("no " + name + " under " + parent);
  }
  bool HasUnder(const std::string& parent, const std::string& name) {
    return platform::FindWidget(*scene, name, &Object(parent)) != nullptr;
  }
  /// The screen pixel under a canvas point (1125 units wide, y down) or a world point.
  platform::Vec2 PixelAt(platform::Vec2 canvasPoint) const { return Mapping().CanvasToScreen(canvasPoint); }
  platform::Vec2 PixelAtWorld(platform::Vec2 worldPoint) const { return Mapping().WorldToScreen(worldPoint); }
  /// The middle of the widget as laid out, in canvas units.
  platform::Vec2 CentreOf(const platform::GameObject& widget) const {
    const std::optional<platform::Vec2> centre = platform::WidgetCentre(widget);
    if (!centre) throw std::runtime_error("not a widget: " + widget.name);
    return *centre;
  }
  /// Taps the centre of the widget; returns whether the interface took the tap.
  bool Press(const platform::GameObject& widget) { return PressAt(CentreOf(widget)); }
  bool Press(const std::string& name) { return Press(Object(name)); }
  bool PressUnder(const std::string& parent, const std::string& name) { return Press(Under(parent, name)); }
  /// Taps a point of the canvas; returns whether the interface took the tap.
  bool PressAt(platform::Vec2 canvasPoint) {
    return scene->pointer().Tap(PixelAt(canvasPoint)) == platform::TapOutcome::Interface;
  }
  /// Taps a world point (a block's middle, say): the interface still hears it first.
  platform::TapOutcome TapField(platform::Vec2 worldPoint) { return scene->pointer().Tap(PixelAtWorld(worldPoint)); }
  /// Presses at one canvas point, moves to another in `steps` even moves and releases there.
  platform::TapOutcome Drag(platform::Vec2 fromCanvas, platform::Vec2 toCanvas, int steps = 8) {
    platform::Pointer& pointer = scene->pointer();
    pointer.Press(PixelAt(fromCanvas));
    for (int step = 1; step <= steps; ++step) {
      const float along = static_cast<float>(step) / static_cast<float>(steps);
      pointer.Move(PixelAt(fromCanvas + (toCanvas - fromCanvas) * along));
    }
    return pointer.Release(PixelAt(toCanvas));
  }
  std::string TextOf(const std::string& name) { return Object(name).GetComponent<platform::Text>()->text; }
  /// The camera mapping of the scene's screen, as the pointer uses it.
  platform::ViewMapping Mapping() const { return platform::ViewMapping::ForScreen(scene->screen()); }
};
