#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

/// The short message box: `Show` fades a black box and white text in, holds them for a second
/// and fades them out. Every part of the game that tells the player something goes through
/// `Toast::current`, which is set when the toast is created and cleared when it goes.
/// `container` and `text` are set by the scene assembly before the creation step; the widgets
/// are looked up on them there. The toast's object survives scene replacement.
class Toast : public Singleton<Toast> {
 public:
  platform::GameObject* container = nullptr;  ///< the message box, active while a message shows
  platform::GameObject* text = nullptr;       ///< holds the message's text widget
  platform::Image* containerImage = nullptr;  ///< looked up on `container` in Awake
  platform::Text* textMesh = nullptr;         ///< looked up on `text` in Awake

  void Awake() override;

  /// Shows the message and starts its own fade sequence. A sequence already running goes on:
  /// the first one to end hides the box, even if a later message is still fading.
  void Show(const std::string& message);

 private:
  platform::Routine FadeIn();
  platform::Routine FadeOut();
  /// The box is black at alpha `level`, the text white at twice that (at most opaque).
  void SetAlphas(float level);
};
