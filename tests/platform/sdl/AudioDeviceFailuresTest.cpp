#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "support/ServiceFailureFixture.h"
#include "ui/SoundManager.h"

namespace {

constexpr const char* kNoDevice = "No audio device: playing silently";

/// Which audio the game gets, as the window's front-end would hand it over.
enum class Device {
  None,       ///< no audio device in the bundle at all
  Silent,     ///< the silent stand-in (a headless run)
  SdlDummy,   ///< SDL's dummy driver: it opens and mixes into nothing
  SdlFailing  ///< an open that fails (a driver that is not there): the game falls back to silence
};

struct AudioCase {
  const char* name;
  Device device;
  // The outcome.
  int toldNoDevice;  ///< times the player heard there is no audio device
  bool musicPlays;   ///< whether the device reports the music playing
};

void PrintTo(const AudioCase& row, std::ostream* out) { *out << row.name; }

/// The whole game on the audio device the case names, opened before the game starts and closed
/// after it, with the process's choice of SDL driver put back.
class AudioDeviceFailureTest : public ServiceFailureFixture, public ::testing::WithParamInterface<AudioCase> {
 protected:
  std::string savedDriver;
  bool hadDriver = false;
  std::unique_ptr<platform::AudioDevice> device;
  int toldAtOpen = 0;  ///< counted before the game's start begins a new capture

  void SetUp() override {
    log.StartCapture();
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER")) {
      hadDriver = true;
      savedDriver = chosen;
    }
    switch (GetParam().device) {
      case Device::None:
        platform.audio = nullptr;
        break;
      case Device::Silent:
        break;  // the fixture's own
      case Device::SdlDummy:
      case Device::SdlFailing:
        setenv("SDL_AUDIODRIVER", GetParam().device == Device::SdlDummy ? "dummy" : "no_such_driver", 1);
        device = platform::SdlAudio::Open(resources, log);
        if (device == nullptr) device = std::make_unique<platform::SilentAudio>();
        platform.audio = device.get();
        break;
    }
    toldAtOpen = PlayerLines(kNoDevice);
    ServiceFailureFixture::SetUp();
  }
  void TearDown() override {
    ServiceFailureFixture::TearDown();  // the scene goes before its device
    device.reset();
    platform.audio = &audio;
    if (hadDriver) {
      setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  int PlayerLines(const std::string& text) const {
    int count = 0;
    for (const platform::Log::Entry& entry : log.Captured()) {
      count += entry.level == platform::Log::Level::Player && entry.text == text;
    }
    return count;
  }
  bool MusicPlays() const { return SoundManager::current->backgroundMusic->IsPlaying(); }
};

TEST_P(AudioDeviceFailureTest, TheGamePlaysItsSoundsOrPlaysSilentlyAndTheSwitchStillWorks) {
  const AudioCase& row = GetParam();
  EXPECT_EQ(toldAtOpen, row.toldNoDevice);
  EXPECT_TRUE(StillSteps()) << "blocks break with their sound, or without";
  EXPECT_EQ(MusicPlays(), row.musicPlays);

  // The sound switch in the settings turns both off and on again, device or not.
  ASSERT_TRUE(Press("settings_button"));
  ASSERT_TRUE(Press(Under("settings", "sound_switch")));
  EXPECT_TRUE(SoundManager::current->muteSound);
  EXPECT_FALSE(MusicPlays());
  ASSERT_TRUE(Press(Under("settings", "sound_switch")));
  EXPECT_FALSE(SoundManager::current->muteSound);
  EXPECT_EQ(MusicPlays(), row.musicPlays);

  // The music still playing when its scene goes: it stops with it, and the next game's plays.
  NewGame();
  EXPECT_EQ(MusicPlays(), row.musicPlays);
  EXPECT_TRUE(StillSteps());
  EXPECT_EQ(PlayerLines(kNoDevice), 0) << "told once, at the open";
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioDeviceFailureTest,
                         ::testing::Values(AudioCase{"NoDeviceAtAll", Device::None, 0, false},
                                           AudioCase{"Silent", Device::Silent, 0, true},
                                           AudioCase{"SdlDummyDriver", Device::SdlDummy, 0, true},
                                           AudioCase{"SdlOpenFails", Device::SdlFailing, 1, true}),
                         [](const ::testing::TestParamInfo<AudioCase>& row) { return std::string(row.param.name); });

}  // namespace
