#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {

/// One voice of the scene's audio: plays its clip ("sounds/click") on its own source of the
/// platform's audio device, so starting one source never cuts another short.
/// Does nothing when the platform has no audio device. A destroyed source stops what it plays.
class AudioSource : public Component {
 public:
  AudioSource();

  std::string clip;  ///< resource name of the clip, set by the scene assembly
  bool loop = false;

  /// Starts the clip from its beginning, replacing what this source played.
  void Play();
  void Stop();
  bool IsPlaying() const;
  /// From 0 to 1 (clamped); applies at once and to every later `Play`.
  void SetVolume(float volume);
  /// The device channel of this source, unique among every source created in the process.
  int SourceId() const { return sourceId_; }

  void OnDestroy() override;

 private:
  int sourceId_;
};

}  // namespace platform
