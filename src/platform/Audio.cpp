#include "platform/Audio.h"

#include <algorithm>

namespace platform {

void SilentAudio::Play(int sourceId, const std::string& /*clip*/, bool loop) {
  ++playCount;
  // Starting a clip replaces whatever the source played, a loop included.
  Stop(sourceId);
  if (loop) looping_.push_back(sourceId);
}

void SilentAudio::Stop(int sourceId) { std::erase(looping_, sourceId); }

bool SilentAudio::IsPlaying(int sourceId) const {
  return std::find(looping_.begin(), looping_.end(), sourceId) != looping_.end();
}

void SilentAudio::SetVolume(int sourceId, float volume) { volumes_[sourceId] = ClampVolume(volume); }

float SilentAudio::VolumeOf(int sourceId) const {
  const auto found = volumes_.find(sourceId);
  return found == volumes_.end() ? 1.0f : found->second;
}

float ClampVolume(float volume) {
  // A NaN compares false both ways and would reach the mixer as garbage: it counts as silence.
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

}  // namespace platform
