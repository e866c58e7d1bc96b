#pragma once

#include <cstddef>
#include <deque>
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
///
/// One message shows at a time: a message that comes while another shows waits its turn, and
/// each then shows for its whole time. So that a burst cannot hold the screen for long, a message
/// that repeats the last one shown or waiting is not shown again, and at most `kMostWaiting` wait:
/// a newer one pushes the oldest waiting one out (the log keeps what was left out).
class Toast : public Singleton<Toast> {
 public:
  static constexpr std::size_t kMostWaiting = 3;

  platform::GameObject* container = nullptr;  ///< the message box, active while a message shows
  platform::GameObject* text = nullptr;       ///< holds the message's text widget
  platform::Image* containerImage = nullptr;  ///< looked up on `container` in Awake
  platform::Text* textMesh = nullptr;         ///< looked up on `text` in Awake

  void Awake() override;

  /// Shows the message now when none shows, else puts it in line (see the class comment).
  void Show(const std::string& message);

  /// The messages in line behind the one on show, the next first.
  const std::deque<std::string>& Waiting() const { return waiting_; }
  /// Whether a message is on show or waiting.
  bool Busy() const { return showing_; }

 private:
  /// Runs the message `Begin` put up, then each waiting one in turn, until none waits.
  platform::Routine ShowInTurn();
  /// Puts the message in the box, transparent, and shows the box.
  void Begin(const std::string& message);
  platform::Routine FadeIn();
  platform::Routine FadeOut();
  /// The box is black at alpha `level`, the text white at twice that (at most opaque).
  void SetAlphas(float level);
  void LeaveOut(const std::string& message, const char* why);

  bool showing_ = false;
  std::string onShow_;
  std::deque<std::string> waiting_;
};
