#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms: short enough that a tap's click feels instant
constexpr int kFirstChannels = 16;
// More simultaneous sounds than this is noise, not music; past it a new sound is dropped.
constexpr int kMaxChannels = 256;

std::atomic<bool> deviceOpen{false};

// ALSA prints its own errors on stderr (a machine without a sound card gets a screenful while the
// device is opened) unless given a handler. We hand it one for the open that writes them into the
// log as diagnostics. ALSA is found through SDL's loader, which already holds it when SDL chose
// the ALSA driver, so the game needs neither ALSA's headers nor a link to it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

Log* alsaLog = nullptr;  // the log of the open in progress; only one SdlAudio opens at a time

void LogAlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
  if (alsaLog == nullptr) return;
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  std::string text = std::string("ALSA: ") + message + " (" + (function != nullptr ? function : "?") + " at " +
                     (file != nullptr ? file : "?") + ":" + std::to_string(line) + ")";
  if (error != 0) text += std::string(": ") + std::strerror(error < 0 ? -error : error);
  alsaLog->Line(text);
}

/// While it lives, ALSA's messages go to the log instead of stderr (when SDL plays through ALSA).
class AlsaMessagesToLog {
 public:
  explicit AlsaMessagesToLog(Log& log) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "alsa") != 0) return;
    library_ = SDL_LoadObject("libasound.so.2");
    if (library_ == nullptr) return;
    setHandler_ = reinterpret_cast<AlsaSetErrorHandler>(SDL_LoadFunction(library_, "snd_lib_error_set_handler"));
    if (setHandler_ == nullptr) return;
    alsaLog = &log;
    setHandler_(&LogAlsaError);
  }
  ~AlsaMessagesToLog() {
    if (setHandler_ != nullptr) setHandler_(nullptr);  // ALSA's own handler again
    alsaLog = nullptr;
    if (library_ != nullptr) SDL_UnloadObject(library_);
  }
  AlsaMessagesToLog(const AlsaMessagesToLog&) = delete;
  AlsaMessagesToLog& operator=(const AlsaMessagesToLog&) = delete;

 private:
  void* library_ = nullptr;
  AlsaSetErrorHandler setHandler_ = nullptr;
};

/// The reason goes to the full log; the player hears once, in one line, that the game is silent.
void ReportNoDevice(Log& log, const std::string& reason) {
  log.Warning("Audio device not opened: " + reason);
  log.Tell("No audio device: playing silently");
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(Resources& resources, Log& log) {
  if (deviceOpen.exchange(true)) {
    ReportNoDevice(log, "SDL_mixer is already open in this process");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportNoDevice(log, SDL_GetError());
    deviceOpen = false;
    return nullptr;
  }
  bool opened = false;
  {
    const AlsaMessagesToLog quietAlsa(log);
    opened = Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0;
  }
  if (!opened) {
    ReportNoDevice(log, Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
    return nullptr;
  }
  // Ogg clips need the decoder; without it, WAV clips still play and an Ogg one is reported.
  Mix_Init(MIX_INIT_OGG);
  return std::unique_ptr<SdlAudio>(new SdlAudio(resources, log));
}

SdlAudio::SdlAudio(Resources& resources, Log& log) : resources_(resources), log_(log) {
  sourceOfChannel_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), kNoSource);
}

SdlAudio::~SdlAudio() {
  // Nothing may still be mixing a chunk or streaming a piece when it is freed.
  Mix_HaltMusic();
  stream_.reset();
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

void SdlAudio::Play(int sourceId, const std::string& clip, bool loop) {
  if (loop && Streamed(clip)) {
    PlayStream(sourceId, clip);
    return;
  }
  Mix_Chunk* chunk = Clip(clip);
  if (chunk == nullptr) return;
  const int channel = ClaimChannel(sourceId);
  if (channel < 0) return;
  ApplyVolume(sourceId, channel);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    log_.Warning("Sound could not be played: " + clip + " (" + Mix_GetError() + ")");
  }
}

void SdlAudio::Stop(int sourceId) {
  if (sourceId == streamSource_) {
    Mix_HaltMusic();
    streamSource_ = kNoSource;
  }
  const int channel = ChannelOf(sourceId);
  if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::IsPlaying(int sourceId) const {
  if (sourceId == streamSource_ && Mix_PlayingMusic() != 0) return true;
  const int channel = ChannelOf(sourceId);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::SetVolume(int sourceId, float volume) {
  volumeOfSource_[sourceId] = ClampVolume(volume);
  if (sourceId == streamSource_) Mix_VolumeMusic(static_cast<int>(std::lround(VolumeOf(sourceId) * MIX_MAX_VOLUME)));
  const int channel = ChannelOf(sourceId);
  if (channel >= 0) ApplyVolume(sourceId, channel);
}

float SdlAudio::VolumeOf(int sourceId) const {
  const auto found = volumeOfSource_.find(sourceId);
  return found == volumeOfSource_.end() ? 1.0f : found->second;
}

void SdlAudio::ApplyVolume(int sourceId, int channel) {
  Mix_Volume(channel, static_cast<int>(std::lround(VolumeOf(sourceId) * MIX_MAX_VOLUME)));
}

bool SdlAudio::Streamed(const std::string& clip) {
  if (const auto known = streamed_.find(clip); known != streamed_.end()) return known->second;
  bool streamed = false;
  if (clips_.count(clip) == 0) {
    const std::optional<std::filesystem::path> path = resources_.FindFile(clip, {".wav", ".ogg"}, "Sound");
    std::error_code error;
    if (!path) {
      clips_.emplace(clip, nullptr);
    } else {
      const std::uintmax_t bytes = std::filesystem::file_size(*path, error);
      streamed = !error && bytes > kStreamFromBytes;
    }
  }
  streamed_[clip] = streamed;
  return streamed;
}

void SdlAudio::PlayStream(int sourceId, const std::string& clip) {
  if (stream_ == nullptr || streamClip_ != clip) {
    Mix_HaltMusic();
    stream_.reset();
    streamClip_.clear();
    if (unreadableStreams_.count(clip) != 0) return;
    // Looked up again rather than kept: the first look only measured the file.
    const std::optional<std::filesystem::path> path = resources_.FindFile(clip, {".wav", ".ogg"}, "Sound");
    if (path) stream_.reset(Mix_LoadMUS(path->string().c_str()));
    if (stream_ == nullptr) {
      if (path) log_.Warning("Sound could not be read: " + path->string() + " (" + Mix_GetError() + ")");
      unreadableStreams_[clip] = true;
      return;
    }
    streamClip_ = clip;
  }
  streamSource_ = sourceId;
  Mix_VolumeMusic(static_cast<int>(std::lround(VolumeOf(sourceId) * MIX_MAX_VOLUME)));
  if (Mix_PlayMusic(stream_.get(), -1) < 0) {
    log_.Warning("Sound could not be played: " + clip + " (" + Mix_GetError() + ")");
  }
}

int SdlAudio::ChannelOf(int sourceId) const {
  const auto found = channelOfSource_.find(sourceId);
  return found == channelOfSource_.end() ? -1 : found->second;
}

int SdlAudio::ClaimChannel(int sourceId) {
  const int held = ChannelOf(sourceId);
  if (held >= 0) return held;

  // A channel whose sound has ended is free again; the source that held it has nothing playing.
  int channel = -1;
  for (std::size_t i = 0; i < sourceOfChannel_.size(); ++i) {
    if (sourceOfChannel_[i] == kNoSource || Mix_Playing(static_cast<int>(i)) == 0) {
      channel = static_cast<int>(i);
      break;
    }
  }
  if (channel < 0) {
    const int count = static_cast<int>(sourceOfChannel_.size());
    if (count >= kMaxChannels) {
      if (!poolFullReported_) log_.Warning("Too many sounds at once: a new sound is dropped");
      poolFullReported_ = true;
      return -1;
    }
    const int grown = Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
    sourceOfChannel_.resize(static_cast<std::size_t>(grown), kNoSource);
    if (grown <= count) return -1;
    channel = count;
  }

  if (sourceOfChannel_[channel] != kNoSource) channelOfSource_.erase(sourceOfChannel_[channel]);
  sourceOfChannel_[channel] = sourceId;
  channelOfSource_[sourceId] = channel;
  return channel;
}

Mix_Chunk* SdlAudio::Clip(const std::string& name) {
  if (const auto found = clips_.find(name); found != clips_.end()) return found->second.get();
  // A clip that cannot be had is remembered as missing, so it is reported once.
  return clips_.emplace(name, LoadClip(name)).first->second.get();
}

Mix_Chunk* SdlAudio::LoadClip(const std::string& name) {
  // Resources refuses and reports a name that leads out of the assets folder, or a missing clip.
  const std::optional<std::filesystem::path> path = resources_.FindFile(name, {".wav", ".ogg"}, "Sound");
  if (!path) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path->string().c_str());
  if (chunk == nullptr) log_.Warning("Sound could not be read: " + path->string() + " (" + Mix_GetError() + ")");
  return chunk;
}

}  // namespace platform
