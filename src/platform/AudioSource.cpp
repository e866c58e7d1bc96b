#include "platform/AudioSource.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"

namespace platform {

namespace {

// Ids are never reused, even after a source is destroyed: a device may still be finishing the
// old source's clip, and a new source must not inherit (or stop) it.
int NextSourceId() {
  static int next = 1;
  return next++;
}

}  // namespace

AudioSource::AudioSource() : sourceId_(NextSourceId()) {}

void AudioSource::Play() {
  if (AudioDevice* device = GetPlatform().audio) device->Play(sourceId_, clip, loop);
}

void AudioSource::Stop() {
  if (AudioDevice* device = GetPlatform().audio) device->Stop(sourceId_);
}

bool AudioSource::IsPlaying() const {
  const AudioDevice* device = GetPlatform().audio;
  return device != nullptr && device->IsPlaying(sourceId_);
}

void AudioSource::SetVolume(float volume) {
  if (AudioDevice* device = GetPlatform().audio) device->SetVolume(sourceId_, volume);
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
