/*
 * Checks how the sound manager's two mute switches drive the music, the click and break effects
 * and the settings' image. SoundScene builds a scene around a silent audio device that counts
 * plays, and the tests press the manager's switches and read back its flags, that count and the
 * image name. Two tables run the same steps over many cases: one for loaded values followed by
 * presses, one for effects under the mute combinations. The remaining tests cover creation, a
 * platform with no audio device, a manager with nothing wired to it, and destroying the music
 * source.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/SoundManager.h"

namespace {

/// The sound manager as the scene assembly builds it: one source per clip, each on its own
/// object, and the settings' switch image.
class SoundScene {
 public:
  // The log and audio device go into the platform before any component exists, because the music
  // starts during the load. The manager is added before its sources, so BeginLoad and EndLoad must
  // bracket the wiring: the manager's check for unset fields then runs after they are filled.
  // Outside such a bracket AddComponent runs that check at once, and the warnings would appear.
  explicit SoundScene(bool withDevice = true) {
    log.SetEchoToStderr(false);
    log.StartCapture();
    platform.log = &log;
    if (withDevice) platform.audio = &audio;

    scene.BeginLoad();
    manager = &scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    manager->backgroundMusic = &AddSource("Music", "sounds/music", true);
    manager->breakSound = &AddSource("Break", "sounds/break", false);
    manager->clickSound = &AddSource("Click", "sounds/click", false);
    manager->soundButton = &scene.CreateObject("SoundButton").AddComponent<platform::Image>();
    scene.EndLoad();
  }

  bool MusicPlaying() const { return manager->backgroundMusic->IsPlaying(); }
  const std::string& SwitchImage() const { return manager->soundButton->picture; }

  // Still a member when withDevice is false, but the platform then has no pointer to it, so its
  // playCount stays 0.
  platform::SilentAudio audio;
  platform::Log log;
  platform::Platform platform;
  // Declared after audio, log and platform so that it is destroyed before them; its components can
  // still reach all three while they go.
  platform::Scene scene{platform};
  SoundManager* manager = nullptr;

 private:
  platform::AudioSource& AddSource(const std::string& name, const std::string& clip, bool loop) {
    auto& source = scene.CreateObject(name).AddComponent<platform::AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
  }
};

TEST(SoundManagerTest, CreationRegistersTheManagerAndStartsTheMusic) {
  SoundScene sound;
  // current is static and outlives a single test's scene, so this shows that creation replaced
  // whatever an earlier test left there.
  EXPECT_EQ(SoundManager::current, sound.manager);
  EXPECT_TRUE(sound.MusicPlaying());
  EXPECT_EQ(sound.audio.playCount, 1);
  EXPECT_TRUE(sound.log.Captured().empty());
}

TEST(SoundManagerTest, EffectsPlayOnTheirOwnSourcesWithoutCuttingTheMusic) {
  SoundScene sound;
  sound.manager->Click();
  sound.manager->Break();
  // One play for the music at creation, then one each for the click and the break.
  EXPECT_EQ(sound.audio.playCount, 3);
  EXPECT_TRUE(sound.MusicPlaying());
  EXPECT_NE(sound.manager->clickSound->SourceId(), sound.manager->backgroundMusic->SourceId());
  EXPECT_NE(sound.manager->breakSound->SourceId(), sound.manager->clickSound->SourceId());
}

// Supplies the last part of each test's name, so names within a table must be unique and hold only
// letters, digits or underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

enum class Switch { Toggle, ToggleSound, ToggleMusic };

// The loaded values go in first, then the presses in order; the last four fields are the state
// expected afterwards.
struct SwitchCase {
  const char* name;
  bool loadedMuteMusic;
  bool loadedMuteSound;
  std::vector<Switch> presses;
  bool muteMusic;
  bool muteSound;
  bool musicPlaying;
  const char* switchImage;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside SwitchCase; without it
// a failure would print the struct's raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SoundSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SoundSwitchTest, SwitchesMusicAndImageFollow) {
  const SwitchCase& c = GetParam();
  SoundScene sound;
  // The music is already playing from creation, so a case that loads muteMusic as true also checks
  // that loading stops running music.
  sound.manager->SetValues(c.loadedMuteMusic, c.loadedMuteSound);
  for (Switch press : c.presses) {
    switch (press) {
      case Switch::Toggle:
        sound.manager->Toggle();
        break;
      case Switch::ToggleSound:
        sound.manager->ToggleSound();
        break;
      case Switch::ToggleMusic:
        sound.manager->ToggleMusic();
        break;
    }
  }

  EXPECT_EQ(sound.manager->muteMusic, c.muteMusic);
  EXPECT_EQ(sound.manager->muteSound, c.muteSound);
  EXPECT_EQ(sound.MusicPlaying(), c.musicPlaying);
  EXPECT_EQ(sound.SwitchImage(), c.switchImage);
}

using enum Switch;
// Toggle flips each flag by itself rather than setting both alike. In MusicMutedAloneThenToggle,
// ToggleMusic gives music muted and sound on; Toggle then gives music on and sound muted, so the
// music plays under the "off" image.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundSwitchTest,
    ::testing::Values(
        // The save's switches: the music follows the music switch, the image the sound switch.
        SwitchCase{"LoadedAllOn", false, false, {}, false, false, true, "button_sound"},
        SwitchCase{"LoadedAllMuted", true, true, {}, true, true, false, "button_sound_off"},
        SwitchCase{"LoadedMusicMuted", true, false, {}, true, false, false, "button_sound"},
        SwitchCase{"LoadedSoundMuted", false, true, {}, false, true, true, "button_sound_off"},
        // The settings' switch flips both.
        SwitchCase{"AllMutedThenToggle", true, true, {Toggle}, false, false, true, "button_sound"},
        SwitchCase{"AllOnThenToggle", false, false, {Toggle}, true, true, false, "button_sound_off"},
        SwitchCase{"ToggleTwice", false, false, {Toggle, Toggle}, false, false, true, "button_sound"},
        SwitchCase{
            "MusicMutedAloneThenToggle", false, false, {ToggleMusic, Toggle}, false, true, true, "button_sound_off"},
        // The single switches; the effects one leaves the image alone.
        SwitchCase{"ToggleSoundKeepsTheImage", false, false, {ToggleSound}, false, true, true, "button_sound"},
        SwitchCase{"ToggleMusicStopsIt", false, false, {ToggleMusic}, true, false, false, "button_sound"},
        SwitchCase{"ToggleMusicTwiceRestartsIt",
                   false,
                   false,
                   {ToggleMusic, ToggleMusic},
                   false,
                   false,
                   true,
                   "button_sound"}),
    CaseName<SwitchCase>);

struct EffectCase {
  const char* name;
  bool muteMusic;
  bool muteSound;
  int effectPlays;  ///< of the click and the break together
};

void PrintTo(const EffectCase& c, std::ostream* out) { *out << c.name; }

class SoundEffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SoundEffectTest, EffectsAreSilentWhileSoundIsMutedWhateverTheMusic) {
  const EffectCase& c = GetParam();
  SoundScene sound;
  sound.manager->SetValues(c.muteMusic, c.muteSound);
  // Creation has already counted the music's first play, so only the difference from here on
  // belongs to the effects.
  const int before = sound.audio.playCount;

  sound.manager->Click();
  sound.manager->Break();
  EXPECT_EQ(sound.audio.playCount - before, c.effectPlays);
  EXPECT_EQ(sound.MusicPlaying(), !c.muteMusic);
}

// All four combinations of the two switches: the count depends on muteSound alone, 2 when it is
// off and 0 when it is on.
INSTANTIATE_TEST_SUITE_P(Cases, SoundEffectTest,
                         ::testing::Values(EffectCase{"AllOn", false, false, 2},
                                           EffectCase{"MusicMuted", true, false, 2},
                                           EffectCase{"SoundMuted", false, true, 0},
                                           EffectCase{"AllMuted", true, true, 0}),
                         CaseName<EffectCase>);

TEST(SoundManagerTest, WithoutAnAudioDeviceEverythingIsQuietAndNothingBreaks) {
  SoundScene sound(/*withDevice=*/false);
  sound.manager->Click();
  sound.manager->Break();
  sound.manager->Toggle();
  // The second press brings both switches back to unmuted, so the silence checked below comes from
  // the absent device and not from muting, while the image still follows the switch.
  sound.manager->Toggle();

  EXPECT_FALSE(sound.MusicPlaying());
  EXPECT_EQ(sound.audio.playCount, 0);
  EXPECT_EQ(sound.SwitchImage(), "button_sound");
}

TEST(SoundManagerTest, MissingSourcesAreLoggedAndTheSwitchesStillWork) {
  platform::SilentAudio audio;
  platform::Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  platform::Platform platform;
  platform.audio = &audio;
  platform.log = &log;
  platform::Scene scene{platform};
  // Created without BeginLoad, so the warnings are already in the log on the next line, before any
  // frame has run.
  SoundManager& manager = scene.CreateObject("SoundManager").AddComponent<SoundManager>();

  EXPECT_TRUE(log.Contains("Warning: SoundManager: no backgroundMusic set"));
  EXPECT_TRUE(log.Contains("Warning: SoundManager: no soundButton set"));
  manager.SetValues(true, true);
  // Turns both loaded mutes off again, so Click and Break are not stopped by muteSound and really
  // meet the unset sources.
  manager.Toggle();
  manager.Click();
  manager.Break();
  EXPECT_FALSE(manager.muteSound);
  EXPECT_EQ(audio.playCount, 0);
}

TEST(SoundManagerTest, ADestroyedMusicSourceStopsPlaying) {
  SoundScene sound;
  // The id is copied first because the source must not be used once destroyed; the check at the
  // end asks the audio device directly. The frame in between lets the destruction take effect.
  const int musicId = sound.manager->backgroundMusic->SourceId();
  sound.scene.Destroy(sound.manager->backgroundMusic->Owner());
  sound.scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_FALSE(sound.audio.IsPlaying(musicId));
}

}  // namespace
