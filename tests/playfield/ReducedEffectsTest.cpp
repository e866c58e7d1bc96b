#include <gtest/gtest.h>

#include <string>

#include "PlayfieldFixture.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "playfield/Block.h"
#include "ui/DisplaySettings.h"
#include "ui/PulsatingButton.h"

namespace {

using platform::Vec3;

constexpr Vec3 kButtonScale{2.0f, 2.0f, 1.0f};

/// Blocks and a pulsing button beside the settings, with reduced effects on or off.
class ReducedEffectsTest : public PlayfieldFixture, public ::testing::WithParamInterface<bool> {
 protected:
  ReducedEffectsTest() {
    settings = &scene.CreateObject("display_settings").AddComponent<DisplaySettings>();
    platform::GameObject& widget = scene.CreateObject("perks_button");
    widget.SetLocalScale(kButtonScale);
    button = &widget.AddComponent<PulsatingButton>();
    button->scaleRate = 0.001f;  // 20 frames from one end of the pulse to the other
    Frames(1);
  }

  std::size_t Bursts() const { return scene.FindComponents<platform::ParticleBurst>().size(); }
  std::size_t Routines() { return scene.routines().RunningCount(); }

  DisplaySettings* settings = nullptr;
  PulsatingButton* button = nullptr;
};

TEST_P(ReducedEffectsTest, HitsBreaksAndAPulseStartNoEffectWhileTheSettingIsOn) {
  const bool reduced = GetParam();
  settings->SetReducedEffects(reduced);
  SetBoost("tap_effectiveness", 1.0f);
  const std::size_t routinesBefore = Routines();

  // Hit: a shake is a routine of the block.
  Block& hit = PlaceBlock(5);
  hit.OnTap();
  EXPECT_EQ(Routines(), routinesBefore + (reduced ? 0u : 1u));
  Frames(1);
  EXPECT_EQ(hit.visualObject->Position() == hit._startPos, reduced) << "the shake moves what is drawn";

  // Break: the effect carries the particle burst.
  Block& broken = PlaceBlock(1, {3.0f, 2.0f, 1.0f});
  broken.OnTap();
  EXPECT_EQ(Bursts(), reduced ? 0u : 1u);

  // Pulse: wanted either way, so it runs again once the setting goes off.
  button->StartShaking();
  EXPECT_TRUE(button->isShaking);
  Frames(2);
  EXPECT_EQ(button->Owner().LocalScale() == kButtonScale, reduced);
}

TEST_P(ReducedEffectsTest, WithTheSettingOnTheEffectsDrawNoRandomNumbers) {
  const bool reduced = GetParam();
  settings->SetReducedEffects(reduced);
  SetBoost("tap_effectiveness", 1.0f);
  platform::Random untouched = random;  // the generator as it stands before the effects

  // Unpaid, as a bomb breaks it: the payment's own gem draw is not an effect.
  PlaceBlock(5).OnTap();
  PlaceBlock(1, {3.0f, 2.0f, 1.0f}).DestoryBlock(false);
  Frames(3);
  EXPECT_EQ(random.Range(0, 1 << 30) == untouched.Range(0, 1 << 30), reduced);
}

INSTANTIATE_TEST_SUITE_P(Setting, ReducedEffectsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Reduced" : "Full");
                         });

using ReducedEffectsSwitchTest = ReducedEffectsTest;

TEST_F(ReducedEffectsSwitchTest, SwitchedOnMidPulseTheButtonRestsAtItsStartScaleAndPulsesAgainWhenOff) {
  button->StartShaking();
  Frames(3);
  ASSERT_NE(button->Owner().LocalScale(), kButtonScale);

  settings->SetReducedEffects(true);
  EXPECT_EQ(button->Owner().LocalScale(), kButtonScale);
  EXPECT_EQ(Routines(), 0u);
  Frames(3);
  EXPECT_EQ(button->Owner().LocalScale(), kButtonScale);

  settings->SetReducedEffects(false);
  Frames(3);
  EXPECT_NE(button->Owner().LocalScale(), kButtonScale) << "the pulse the perks asked for runs again";

  // One that was stopped meanwhile stays still.
  button->StopShaking();
  settings->SetReducedEffects(true);
  settings->SetReducedEffects(false);
  Frames(3);
  EXPECT_EQ(button->Owner().LocalScale(), kButtonScale);
  EXPECT_EQ(Routines(), 0u);
}

}  // namespace
