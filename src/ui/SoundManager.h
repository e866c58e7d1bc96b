#pragma once

#include "core/Singleton.h"
#include "platform/Component.h"

namespace platform {
class AudioSource;
class Image;
}  // namespace platform

/// The background music, the click and block-break sounds, the two mute switches the save keeps
/// ("mute_music", "mute_sound") and the two volumes beside them. `SoundManager::current` is set when it is created; its
/// creation step starts the music; the save's switches arrive later through `SetValues`.
/// The sources and the switch image are set by the scene assembly before the creation step; any
/// of them may be missing, which is logged once and otherwise silent.
class SoundManager : public Singleton<SoundManager> {
 public:
  platform::AudioSource* backgroundMusic = nullptr;
  platform::AudioSource* breakSound = nullptr;
  platform::AudioSource* clickSound = nullptr;
  platform::Image* soundButton = nullptr;  ///< shows "button_sound", or "button_sound_off" while muted
  bool muteMusic = false;
  bool muteSound = false;
  /// Loudness in percent, 0 to kMaxVolume, saved as "sound_volume" and "music_volume". A volume
  /// of 0 is silent but not muted: the switches keep their own meaning.
  int soundVolume = kMaxVolume;
  int musicVolume = kMaxVolume;
  static constexpr int kMaxVolume = 100;
  /// What one press of the settings' − or + moves a volume by.
  static constexpr int kVolumeStep = 10;

  void Awake() override;

  /// The switches as loaded from the save; the music follows `mm` and the image `ms`.
  void SetValues(bool mm, bool ms);
  /// The settings' sound switch: flips both switches.
  void Toggle();
  /// Flips the effects switch only; the switch image is left as it is.
  void ToggleSound();
  void ToggleMusic();
  /// The volumes as loaded from the save, kept within 0..kMaxVolume.
  void SetVolumes(int sound, int music);
  /// The settings' − and + (steps of kVolumeStep, negative to lower), stopping at 0 and the top.
  void StepSoundVolume(int steps);
  void StepMusicVolume(int steps);
  void Click();
  void Break();

 private:
  /// Starts the music from its beginning, or stops it.
  void PlayMusic(bool play);
  void ShowSwitchImage();
  /// Hands the volumes to the sources: the music's to the music, the effects' to the others.
  void ApplyVolumes();
  static int ClampVolume(int percent);
  static void PlayUnlessNull(platform::AudioSource* source);
};
