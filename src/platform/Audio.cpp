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

}  // namespace platform
