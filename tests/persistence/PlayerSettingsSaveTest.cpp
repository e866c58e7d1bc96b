// The player's settings (volumes, reduced effects, fullscreen, the window's size and place) as
// the save keeps them: written, read back after a restart, missing from an older save, damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "persistence/SaveManager.h"
#include "platform/AudioSource.h"
#include "support/SavedGameFixture.h"
#include "ui/DisplaySettings.h"
#include "ui/SoundManager.h"

namespace {

// Searched for in the log after a restart. Values that were saved whole, or are simply missing,
// must not bring it up; a value that had to be corrected must.
constexpr const char* kToldDamaged = "Some saved values could not be read and were reset";

// The defaults here are also what the load is expected to fall back on: the cases below name only
// the fields that differ, and an empty {} expects every default. Changing one here changes what
// those cases demand.
struct Settings {
  bool muteSound = false;
  bool muteMusic = false;
  int soundVolume = 100;
  int musicVolume = 100;
  bool reducedEffects = false;
  bool fullscreen = false;
  WindowPlacement window;
};

// Looks the managers up on each call, so after Restart it reads the loaded ones. The result is
// filled by position, and two neighbours of the same type could be swapped without a compile
// error, so keep the order of Settings.
Settings Live() {
  const SoundManager& sound = *SoundManager::current;
  const DisplaySettings& display = *DisplaySettings::current;
  return {sound.muteSound,        sound.muteMusic,    sound.soundVolume, sound.musicVolume,
          display.reducedEffects, display.fullscreen, display.window};
}

// Compares field by field, so a failure names the setting. A field added to Settings is checked
// only once it has a line here too.
void ExpectSame(const Settings& expected, const Settings& actual) {
  EXPECT_EQ(actual.muteSound, expected.muteSound);
  EXPECT_EQ(actual.muteMusic, expected.muteMusic);
  EXPECT_EQ(actual.soundVolume, expected.soundVolume);
  EXPECT_EQ(actual.musicVolume, expected.musicVolume);
  EXPECT_EQ(actual.reducedEffects, expected.reducedEffects);
  EXPECT_EQ(actual.fullscreen, expected.fullscreen);
  EXPECT_EQ(actual.window, expected.window);
}

struct RoundTrip {
  const char* name;
  Settings settings;
};

class PlayerSettingsRoundTripTest : public SavedGameFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PlayerSettingsRoundTripTest, WhatThePlayerSetIsThereAfterARestart) {
  const Settings& chosen = GetParam().settings;
  SoundManager& sound = *SoundManager::current;
  // The two setters take their arguments in opposite order: SetValues has music first, SetVolumes
  // has sound first. The Between case, with unequal switches and volumes 30 and 70, would show a
  // mix-up.
  sound.SetValues(chosen.muteMusic, chosen.muteSound);
  sound.SetVolumes(chosen.soundVolume, chosen.musicVolume);
  DisplaySettings::current->SetReducedEffects(chosen.reducedEffects);
  DisplaySettings::current->fullscreen = chosen.fullscreen;
  DisplaySettings::current->window = chosen.window;
  // Fullscreen and window were set as plain fields, with no setter that could store them, so the
  // save made at quitting has to pick them up.
  scene->Quit();

  Restart();
  ExpectSame(chosen, Live());
  EXPECT_FALSE(log.Contains(kToldDamaged));
  // The loudness reaches the sources, not only the fields.
  const SoundManager& loaded = *SoundManager::current;
  // The source's scale is 0 to 1, so a volume of 30 is expected as exactly 30 / 100.0f. Muting
  // must leave this number alone: FullVolumeAllMuted still expects 1.0 from both sources.
  EXPECT_EQ(audio.VolumeOf(loaded.breakSound->SourceId()), static_cast<float>(chosen.soundVolume) / 100.0f);
  EXPECT_EQ(audio.VolumeOf(loaded.backgroundMusic->SourceId()), static_cast<float>(chosen.musicVolume) / 100.0f);
}

// Windows are given as x, y, width, height, and {} is a window that was never placed.
// LargestValues puts x and y at the two ends of the 32-bit range, so a position may be any
// integer.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerSettingsRoundTripTest,
    ::testing::Values(RoundTrip{"Silent", {false, false, 0, 0, false, false, {}}},
                      RoundTrip{"FullVolumeAllMuted", {true, true, 100, 100, false, false, {}}},
                      RoundTrip{"Between", {true, false, 30, 70, true, false, {640, 120, 424, 918}}},
                      // A second display left of the main one has negative coordinates.
                      RoundTrip{"CalmFullscreenOnTheLeftDisplay",
                                {false, true, 100, 10, true, true, {-1800, -40, 700, 1500}}},
                      RoundTrip{"LargestValues",
                                {false,
                                 false,
                                 100,
                                 100,
                                 true,
                                 true,
                                 {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max(), 1}}}),
    [](const ::testing::TestParamInfo<RoundTrip>& param) { return std::string(param.param.name); });

using PlayerSettingsLoadTest = SavedGameFixture;

// The scene goes first, so that the running game cannot save over the keys written by hand.
// Volumes missing from the store must load as 100, not as 0, and missing keys do not count as
// damage.
TEST_F(PlayerSettingsLoadTest, ASaveFromBeforeTheSettingsLoadsTheirDefaultsAndItsOwnSwitches) {
  scene.reset();
  store->SetLong("state_money", 42);
  store->SetBool("mute_music", true);
  Restart();
  ExpectSame({.muteSound = false, .muteMusic = true, .window = {}}, Live());
  EXPECT_FALSE(DisplaySettings::current->window.Known());
  EXPECT_FALSE(log.Contains(kToldDamaged));
}

// The expected settings are complete, not just the damaged field, so a repair that spills over
// into another setting fails the case.
struct Damage {
  const char* name;
  std::function<void(platform::SaveStore&)> write;
  Settings loaded;
};

class PlayerSettingsDamageTest : public SavedGameFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(PlayerSettingsDamageTest, AValueOutOfItsRangeIsPutRightAndThePlayerToldOnce) {
  scene.reset();
  store->SetLong("state_money", 42);
  GetParam().write(*store);
  Restart();
  ExpectSame(GetParam().loaded, Live());
  EXPECT_TRUE(log.Contains(kToldDamaged));
}

INSTANTIATE_TEST_SUITE_P(Saves, PlayerSettingsDamageTest,
                         ::testing::Values(Damage{"VolumesPastBothEnds",
                                                  [](platform::SaveStore& s) {
                                                    // A number outside 0 to 100 goes to the nearer end:
                                                    // 250 becomes 100 and -5 becomes 0. The music volume
                                                    // tells this apart from a reset, which would give
                                                    // 100.
                                                    s.SetInt("sound_volume", 250);
                                                    s.SetInt("music_volume", -5);
                                                  },
                                                  {.soundVolume = 100, .musicVolume = 0, .window = {}}},
                                           Damage{"ANegativeWindowSizeForgetsThePlace",
                                                  [](platform::SaveStore& s) {
                                                    // The width of -424 spoils the whole placement: x
                                                    // and height are dropped with it, though each is
                                                    // usable alone. Fullscreen does not depend on the
                                                    // window and stays on.
                                                    s.SetInt("window_x", 300);
                                                    s.SetInt("window_width", -424);
                                                    s.SetInt("window_height", 918);
                                                    s.SetBool("fullscreen", true);
                                                  },
                                                  {.fullscreen = true, .window = {}}},
                                           Damage{"AVolumeOfTheWrongType",
                                                  [](platform::SaveStore& s) {
                                                    // A list has no nearest volume, so here the default
                                                    // of 100 is used.
                                                    s.SetJson("sound_volume", nlohmann::json::array());
                                                  },
                                                  {}}),
                         [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

}  // namespace
