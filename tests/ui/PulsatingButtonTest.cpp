#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Scene.h"
#include "ui/PulsatingButton.h"

namespace {

using platform::Time;
using platform::Vec3;

/// Runs a call once inside the next frame's per-frame pass, the way the perks manager starts and
/// stops the pulse from its own code.
class DuringFrame : public platform::Component {
 public:
  std::function<void()> call;
  void Update() override {
    if (call) std::exchange(call, {})();
  }
};

// A rate of 1/256 keeps every scale exact in float, so the turns are tested exactly.
constexpr float kRate = 1.0f / 256.0f;
constexpr Vec3 kStart{2.0f, 3.0f, 1.0f};

Vec3 StepsFromStart(int steps) {
  const float offset = static_cast<float>(steps) * kRate;
  return {kStart.x + offset, kStart.y + offset, kStart.z + offset};
}

class PulsatingButtonTest : public ::testing::Test {
 protected:
  PulsatingButtonTest() {
    platform::GameObject& widget = scene.CreateObject("PerksButton");
    widget.SetLocalScale(kStart);
    pulse = &widget.AddComponent<PulsatingButton>();
    pulse->scaleRate = kRate;
    driver = &scene.CreateObject("Driver").AddComponent<DuringFrame>();
    scene.RunFrame(Time::kFixedStep);
  }

  void Frame(std::function<void()> call = {}) {
    driver->call = std::move(call);
    scene.RunFrame(Time::kFixedStep);
  }
  Vec3 Scale() const { return pulse->Owner().LocalScale(); }

  platform::Platform platform;
  platform::Scene scene{platform};
  PulsatingButton* pulse = nullptr;
  DuringFrame* driver = nullptr;
};

TEST(PulsatingButtonDefaultsTest, TheStartScaleIsTakenAtCreationAndTheRateIsTiny) {
  platform::Platform platform;
  platform::Scene scene{platform};
  platform::GameObject& widget = scene.CreateObject("Button");
  widget.SetLocalScale({0.5f, 0.75f, 1.0f});
  PulsatingButton& pulse = widget.AddComponent<PulsatingButton>();
  widget.SetLocalScale({9.0f, 9.0f, 9.0f});

  EXPECT_EQ(pulse._startScale, (Vec3{0.5f, 0.75f, 1.0f}));
  EXPECT_FLOAT_EQ(pulse.scaleRate, 1e-6f);
  EXPECT_FALSE(pulse.isShaking);
}

TEST_F(PulsatingButtonTest, GrowsByTheRateEachFrameAndTurnsAtOnePercentAndAtTheStart) {
  // x turns once it reaches 1.01 times the start (2.02, passed at 6 steps) and once it is back
  // at the start; y and z move by the same amount and never decide anything.
  const std::vector<int> expectedSteps{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3};

  Frame([this] { pulse->StartShaking(); });
  std::vector<int> steps;
  for (std::size_t frame = 0; frame < expectedSteps.size(); ++frame) {
    steps.push_back(static_cast<int>(std::lround((Scale().x - kStart.x) / kRate)));
    EXPECT_EQ(Scale(), StepsFromStart(steps.back())) << "after frame " << frame;
    Frame();
  }
  EXPECT_EQ(steps, expectedSteps);
  EXPECT_TRUE(pulse->isShaking);
}

TEST_F(PulsatingButtonTest, StartingTwiceRunsOnePulse) {
  Frame([this] {
    pulse->StartShaking();
    pulse->StartShaking();
  });
  // Each start takes its first step at once; the first pulse then stops where it is.
  EXPECT_EQ(Scale(), StepsFromStart(2));
  EXPECT_EQ(scene.routines().RunningCount(), 1u);

  Frame();
  EXPECT_EQ(Scale(), StepsFromStart(3)) << "one step per frame, not one per start";
  Frame();
  EXPECT_EQ(Scale(), StepsFromStart(4));
}

TEST_F(PulsatingButtonTest, StoppingRestoresTheStartScaleOnTheNextFrame) {
  Frame([this] { pulse->StartShaking(); });
  Frame();
  Frame();
  ASSERT_EQ(Scale(), StepsFromStart(3));

  pulse->StopShaking();
  EXPECT_FALSE(pulse->isShaking);
  EXPECT_EQ(Scale(), StepsFromStart(3)) << "the pulse only notices on its next frame";
  Frame();
  EXPECT_EQ(Scale(), kStart);
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
  Frame();
  EXPECT_EQ(Scale(), kStart);
}

TEST_F(PulsatingButtonTest, TheDirectionCarriesOverToTheNextRun) {
  Frame([this] { pulse->StartShaking(); });
  for (int frame = 0; frame < 7; ++frame) Frame();  // past the top turn, on the way down
  ASSERT_LT(pulse->scaleRate, 0.0f);
  Frame([this] { pulse->StopShaking(); });
  ASSERT_EQ(Scale(), kStart);

  Frame([this] { pulse->StartShaking(); });
  EXPECT_EQ(Scale(), StepsFromStart(-1)) << "the new run begins by shrinking";
  EXPECT_GT(pulse->scaleRate, 0.0f) << "and turns at once, being below the start";
}

}  // namespace
