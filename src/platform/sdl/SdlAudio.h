#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class Log;
class Resources;

/// Audio through SDL_mixer. Clips are resources ("sounds/click", found as given, or with ".wav"
/// or ".ogg"), loaded on first use and kept. Each source plays on a mixer channel of its own, so
/// one sound never cuts another short; a channel goes back to the pool once its sound has ended,
/// and the pool grows when every channel is busy. A missing or damaged clip is logged once and
/// then ignored.
///
/// A long looping clip (a file over `kStreamFromBytes`: the music) is streamed from its file
/// instead: a piece of several minutes would take tens of megabytes as a whole chunk. SDL_mixer
/// streams one piece at a time, so a second such source takes the stream over from the first.
///
/// SDL_mixer has one output for the whole process: at most one SdlAudio is open at a time, and it
/// must be destroyed before SDL is shut down. Borrows the resources and log.
class SdlAudio final : public AudioDevice {
 public:
  /// The device, or nullptr when none can be opened: the player is told once, "No audio device:
  /// playing silently", the reason goes to the log as a diagnostic, and the caller plays through
  /// SilentAudio. The audio driver's own messages during the open go to the log, not to stderr.
  static std::unique_ptr<SdlAudio> Open(Resources& resources, Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(int sourceId, const std::string& clip, bool loop) override;
  void Stop(int sourceId) override;
  bool IsPlaying(int sourceId) const override;
  void SetVolume(int sourceId, float volume) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };
  struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
  };
  static constexpr int kNoSource = -1;
  static constexpr std::uintmax_t kStreamFromBytes = 1024 * 1024;

  SdlAudio(Resources& resources, Log& log);
  /// The clip, loaded now if need be; nullptr when it cannot be had (reported the first time).
  Mix_Chunk* Clip(const std::string& name);
  Mix_Chunk* LoadClip(const std::string& name);
  /// Whether a looping clip is long enough to be streamed; decided once per clip. A clip that
  /// cannot be found is remembered as missing among the chunks, so it is reported only once.
  bool Streamed(const std::string& clip);
  /// Streams the clip in a loop for the source; a clip that cannot be opened is reported once.
  void PlayStream(int sourceId, const std::string& clip);
  float VolumeOf(int sourceId) const;
  /// The source's channel if it still holds one; -1 otherwise.
  int ChannelOf(int sourceId) const;
  /// The source's channel, or a free one given to it now; -1 when the pool cannot grow.
  int ClaimChannel(int sourceId);
  /// Gives the channel the source's loudness; a channel keeps the last one it was given.
  void ApplyVolume(int sourceId, int channel);

  Resources& resources_;
  Log& log_;
  std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> clips_;
  std::unordered_map<int, int> channelOfSource_;
  std::vector<int> sourceOfChannel_;  ///< kNoSource for a channel nobody holds
  /// Kept per source, not per channel: a source may be given another channel at its next clip.
  std::unordered_map<int, float> volumeOfSource_;
  bool poolFullReported_ = false;
  /// The streamed piece, the clip it was opened from, and the source it plays for.
  std::unique_ptr<Mix_Music, MusicDeleter> stream_;
  std::string streamClip_;
  int streamSource_ = kNoSource;
  std::unordered_map<std::string, bool> streamed_;
  std::unordered_map<std::string, bool> unreadableStreams_;
};

}  // namespace platform
