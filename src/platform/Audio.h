#pragma once

#include <string>
#include <vector>

namespace platform {

/// Plays named sound clips ("sounds/click"). The SDL backend mixes them; the silent backend
/// (headless, tests, a machine with no audio device) only remembers what is playing.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts the clip on the given channel of the source, replacing what it played.
  virtual void Play(int sourceId, const std::string& clip, bool loop) = 0;
  virtual void Stop(int sourceId) = 0;
  virtual bool IsPlaying(int sourceId) const = 0;
};

/// Audio that makes no sound but keeps the playing state, so game code and tests behave the same.
/// A one-shot clip takes no time here: it counts in playCount and is over at once, while a looping
/// clip plays until stopped or replaced.
class SilentAudio final : public AudioDevice {
 public:
  void Play(int sourceId, const std::string& clip, bool loop) override;
  void Stop(int sourceId) override;
  bool IsPlaying(int sourceId) const override;
  int playCount = 0;  ///< clips started so far, for tests

 private:
  std::vector<int> looping_;  ///< sources with a looping clip; one-shot clips end at once
};

}  // namespace platform
