/*
 * Checks when a class derived from Singleton sets and clears its static `current` pointer, using
 * real scenes rather than mocks. Probe is the registered type, and Watcher records what it finds
 * in `current` at its own steps. The fixture holds a platform and a scene built over it; tests add
 * probes, destroy them, and run a frame where the destruction has to take effect. Since `current`
 * is static, it is not tied to the fixture's scene and must be cleared by the probe's own removal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

/// Overrides both hooks a subclass would, without calling any base: the registration must not
/// depend on them.
class Probe : public Singleton<Probe> {
 public:
  void Awake() override { awoken = true; }
  void OnDestroy() override {}
  bool awoken = false;
};

/// Notes what `Probe::current` is at its own creation and start steps.
class Watcher : public platform::Component {
 public:
  void Awake() override { atAwake = Probe::current; }
  void Start() override { atStart = Probe::current; }
  Probe* atAwake = nullptr;
  Probe* atStart = nullptr;
};

class SingletonTest : public ::testing::Test {
 protected:
  platform::Platform platform;
  // Declared after `platform` so that it is destroyed first, while the platform it was built over
  // still exists.
  std::unique_ptr<platform::Scene> scene = std::make_unique<platform::Scene>(platform);

  Probe& AddProbe() { return scene->CreateObject("probe").AddComponent<Probe>(); }
  void EndOfFrame() { scene->RunFrame(platform::Time::kFixedStep); }
};

TEST_F(SingletonTest, CurrentIsSetWhenTheEngineAddsTheComponentBeforeAnyCreationOrStartStep) {
  scene->BeginLoad();
  // Created before the probe: its creation step must already see the probe.
  Watcher& watcher = scene->CreateObject("watcher").AddComponent<Watcher>();
  Probe& probe = AddProbe();
  EXPECT_EQ(Probe::current, &probe) << "set while the scene still loads";
  scene->EndLoad();
  EndOfFrame();

  EXPECT_TRUE(probe.awoken);
  EXPECT_EQ(watcher.atAwake, &probe);
  EXPECT_EQ(watcher.atStart, &probe);
}

TEST_F(SingletonTest, ANewerInstanceReplacesTheOlderWhichLeavesItRegisteredWhenItGoes) {
  Probe& older = AddProbe();
  Probe& newer = AddProbe();
  EXPECT_EQ(Probe::current, &newer);

  // The older probe is no longer the registered one, so its removal must not clear `current`: only
  // the instance that `current` points at may do that.
  scene->Destroy(older.Owner());
  EndOfFrame();
  EXPECT_EQ(Probe::current, &newer);

  scene->Destroy(newer.Owner());
  EndOfFrame();
  EXPECT_EQ(Probe::current, nullptr);
}

TEST_F(SingletonTest, EveryWayOfDestroyingTheRegisteredInstanceClearsCurrent) {
  using Destroy = std::function<void(std::unique_ptr<platform::Scene>&, Probe&)>;
  // Each action takes the owning pointer by reference, because the last one destroys the scene
  // itself by resetting it.
  const std::vector<std::pair<std::string, Destroy>> cases{
      {"at the end of the frame",
       [](auto& owner, Probe& probe) {
         owner->Destroy(probe.Owner());
         owner->RunFrame(platform::Time::kFixedStep);
       }},
      {"on a scene replacement", [](auto& owner, Probe&) { owner->Clear(); }},
      {"with its scene", [](auto& owner, Probe&) { owner.reset(); }},
  };
  for (const auto& [name, destroy] : cases) {
    // Each case needs a new scene: the one before may have been emptied or be null.
    scene = std::make_unique<platform::Scene>(platform);
    Probe& probe = AddProbe();
    ASSERT_EQ(Probe::current, &probe) << name;
    destroy(scene, probe);
    EXPECT_EQ(Probe::current, nullptr) << name;
  }
}

}  // namespace
