#pragma once

#include <string>
#include <unordered_map>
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
  /// The source's loudness from 0 (silent) to 1 (the clip as recorded), clamped; it holds for what
  /// the source plays now and for every clip it starts later. A source never set plays at 1.
  virtual void SetVolume(int sourceId, float volume) = 0;
};

/// Audio that makes no sound but keeps the playing state, so game code and tests behave the same.
/// A one-shot clip takes no time here: it counts in playCount and is over at once, while a looping
/// clip plays until stopped or replaced.
class SilentAudio final : public AudioDevice {
 public:
  void Play(int sourceId, const std::string& clip, bool loop) override;
  void Stop(int sourceId) override;
  bool IsPlaying(int sourceId) const override;
  void SetVolume(int sourceId, float volume) override;
  /// The loudness the source was last given, 1 when never set.
  float VolumeOf(int sourceId) const;
  int playCount = 0;  ///< clips started so far, for tests

 private:
  std::vector<int> looping_;  ///< sources with a looping clip; one-shot clips end at once
  std::unordered_map<int, float> volumes_;
};

/// A loudness kept within 0..1; NaN counts as 0.
float ClampVolume(float volume);

}  // namespace platform
