/*
 * Turns two mute switches and two volume percentages into calls on the audio sources and a picture
 * on the sound button. Muting the music acts at once by stopping its source, while the effects
 * switch is only read when a click or break is about to play. Volumes pass through `SetVolumes`,
 * which clamps them before the sources get them, muted or not.
 */
#include "ui/SoundManager.h"

#include <algorithm>
#include <string>

#include "platform/AudioSource.h"
#include "platform/Widgets.h"

void SoundManager::Awake() {
  auto reportMissing = [this](const void* field, const std::string& name) {
    if (field != nullptr) return;
    Warn("SoundManager: no " + name + " set; it stays silent");
  };
  reportMissing(backgroundMusic, "backgroundMusic");
  reportMissing(breakSound, "breakSound");
  reportMissing(clickSound, "clickSound");
  reportMissing(soundButton, "soundButton");

  // Set before the first `Play`, so the music starts at its stored loudness.
  ApplyVolumes();
  PlayUnlessNull(backgroundMusic);
}

void SoundManager::SetValues(bool mm, bool ms) {
  muteMusic = mm;
  muteSound = ms;
  PlayMusic(!mm);
  ShowSwitchImage();
}

void SoundManager::Toggle() {
  // The old mute state doubles as the new play state: music that was muted starts, music that was
  // not stops.
  const bool musicWasMuted = muteMusic;
  muteSound = !muteSound;
  muteMusic = !muteMusic;
  PlayMusic(musicWasMuted);
  ShowSwitchImage();
}

void SoundManager::ToggleSound() { muteSound = !muteSound; }

void SoundManager::ToggleMusic() {
  const bool musicWasMuted = muteMusic;
  muteMusic = !muteMusic;
  PlayMusic(musicWasMuted);
}

void SoundManager::SetVolumes(int sound, int music) {
  soundVolume = ClampVolume(sound);
  musicVolume = ClampVolume(music);
  ApplyVolumes();
}

// The sum may leave the range, as `SetVolumes` clamps it: 95 plus one step is 105, kept as 100.
void SoundManager::StepSoundVolume(int steps) { SetVolumes(soundVolume + steps * kVolumeStep, musicVolume); }

void SoundManager::StepMusicVolume(int steps) { SetVolumes(soundVolume, musicVolume + steps * kVolumeStep); }

void SoundManager::Click() {
  if (!muteSound) PlayUnlessNull(clickSound);
}

void SoundManager::Break() {
  if (!muteSound) PlayUnlessNull(breakSound);
}

void SoundManager::PlayMusic(bool play) {
  if (backgroundMusic == nullptr) return;
  if (play) {
    backgroundMusic->Play();
  } else {
    backgroundMusic->Stop();
  }
}

void SoundManager::ShowSwitchImage() {
  if (soundButton != nullptr) soundButton->picture = muteSound ? "button_sound_off" : "button_sound";
}

void SoundManager::PlayUnlessNull(platform::AudioSource* source) {
  if (source != nullptr) source->Play();
}

void SoundManager::ApplyVolumes() {
  // Both casts avoid integer division, which would turn 70 percent into 0 instead of 0.7.
  auto fraction = [](int percent) { return static_cast<float>(percent) / static_cast<float>(kMaxVolume); };
  if (backgroundMusic != nullptr) backgroundMusic->SetVolume(fraction(musicVolume));
  if (clickSound != nullptr) clickSound->SetVolume(fraction(soundVolume));
  if (breakSound != nullptr) breakSound->SetVolume(fraction(soundVolume));
}

int SoundManager::ClampVolume(int percent) { return std::clamp(percent, 0, kMaxVolume); }
