// The settings' sound, music, reduced-effects and fullscreen rows, pressed as a player presses
// them, and what of them the next start finds.
#include <gtest/gtest.h>

#include <string>

#include "platform/AudioSource.h"
#include "platform/Widgets.h"
#include "support/SavedGameFixture.h"
#include "ui/DisplaySettings.h"
#include "ui/SoundManager.h"

namespace {

class SettingsPanelTest : public SavedGameFixture {
 protected:
  // The base builds the game, so it must run before the button can be pressed. A failed assertion
  // here makes GoogleTest skip the test body.
  void SetUp() override {
    SavedGameFixture::SetUp();
    ASSERT_TRUE(Press("settings_button"));
  }
  // Stops at the first press that finds no taker. The frame runs once, after the last press, so a
  // caption read straight afterwards is up to date.
  bool PressIn(const std::string& button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      if (!PressUnder("settings", button)) return false;
    }
    Frames(1);  // the panel shows what changed on its next frame
    return true;
  }
  // Looks the button up under the settings first, then its caption by the button's own name,
  // because several buttons have a child called "caption".
  std::string Caption(const std::string& button) {
    return Under(Under("settings", button).name, "caption").GetComponent<platform::Text>()->text;
  }
  std::string ShownText(const std::string& label) {
    return Under("settings", label).GetComponent<platform::Text>()->text;
  }
  bool Lit(const std::string& button) {
    return Under("settings", button).GetComponent<platform::Button>()->interactable;
  }
  // Asks the audio side what the source plays at, so a test sees the volume that reached the sound
  // and not just the stored setting.
  float VolumeOf(const platform::AudioSource* source) const { return audio.VolumeOf(source->SourceId()); }
};

TEST_F(SettingsPanelTest, TheVolumesStepByTenStopAtTheEndsAndReachTheSounds) {
  EXPECT_EQ(ShownText("effects_volume_value"), "100%");
  EXPECT_FALSE(Lit("effects_volume_raise")) << "already at the top";

  // Three steps of ten from 100 leave 70, which reaches the sources as 0.7.
  ASSERT_TRUE(PressIn("effects_volume_lower", 3));
  EXPECT_EQ(ShownText("effects_volume_value"), "70%");
  EXPECT_TRUE(Lit("effects_volume_raise"));
  EXPECT_FLOAT_EQ(VolumeOf(SoundManager::current->breakSound), 0.7f);
  EXPECT_FLOAT_EQ(VolumeOf(SoundManager::current->clickSound), 0.7f);
  EXPECT_FLOAT_EQ(VolumeOf(SoundManager::current->backgroundMusic), 1.0f) << "the music keeps its own";

  // Ten presses already reach 0. The two extra ones would give -20 if the value did not stop at
  // the end.
  ASSERT_TRUE(PressIn("music_volume_lower", 12));
  EXPECT_EQ(ShownText("music_volume_value"), "0%");
  EXPECT_FALSE(Lit("music_volume_lower")) << "nothing below silence";
  EXPECT_EQ(VolumeOf(SoundManager::current->backgroundMusic), 0.0f);
  EXPECT_FALSE(SoundManager::current->muteMusic) << "silent is not muted";
}

TEST_F(SettingsPanelTest, EachSwitchFlipsItsOwnSettingAndShowsIt) {
  ASSERT_TRUE(PressIn("effects_switch"));
  EXPECT_TRUE(SoundManager::current->muteSound);
  EXPECT_FALSE(SoundManager::current->muteMusic);
  EXPECT_EQ(Caption("effects_switch"), "Off");
  EXPECT_EQ(Under("settings", "sound_icon").GetComponent<platform::Image>()->picture, "button_sound_off");

  ASSERT_TRUE(PressIn("music_switch"));
  EXPECT_TRUE(SoundManager::current->muteMusic);
  // A muted track stops playing, whereas at volume 0 only its level drops and the mute flag stays
  // clear.
  EXPECT_FALSE(SoundManager::current->backgroundMusic->IsPlaying());
  // The sound switch of old still flips both, whatever the single switches did.
  ASSERT_TRUE(PressIn("sound_switch"));
  // Both were muted by the two presses above, so one press of the shared switch clears both.
  EXPECT_FALSE(SoundManager::current->muteSound);
  EXPECT_FALSE(SoundManager::current->muteMusic);
  EXPECT_EQ(Caption("music_switch"), "On");

  EXPECT_EQ(Caption("reduced_effects_switch"), "Off");
  ASSERT_TRUE(PressIn("reduced_effects_switch"));
  EXPECT_TRUE(DisplaySettings::current->reducedEffects);
  EXPECT_EQ(Caption("reduced_effects_switch"), "On");
  ASSERT_TRUE(PressIn("fullscreen_switch"));
  EXPECT_TRUE(DisplaySettings::current->fullscreen);
  EXPECT_EQ(Caption("fullscreen_switch"), "On");
}

TEST_F(SettingsPanelTest, WhatWasSetInThePanelIsThereAtTheNextStart) {
  ASSERT_TRUE(PressIn("effects_volume_lower", 2));
  ASSERT_TRUE(PressIn("music_switch"));
  ASSERT_TRUE(PressIn("reduced_effects_switch"));
  // The test makes no save call of its own: what the restarted game finds was kept by the presses
  // or by this quit.
  scene->Quit();

  Restart();
  // The setting is kept in whole percent, 100 less two steps of ten, while the audio side works
  // with fractions of 1.
  EXPECT_EQ(SoundManager::current->soundVolume, 80);
  EXPECT_TRUE(SoundManager::current->muteMusic);
  EXPECT_FALSE(SoundManager::current->backgroundMusic->IsPlaying());
  EXPECT_TRUE(DisplaySettings::current->reducedEffects);
  // The restarted game has its panel closed, as the press in SetUp reached only the first game.
  // The frame lets the panel write its captions before they are read.
  ASSERT_TRUE(Press("settings_button"));
  Frames(1);
  EXPECT_EQ(ShownText("effects_volume_value"), "80%");
  EXPECT_EQ(Caption("reduced_effects_switch"), "On");
}

}  // namespace
