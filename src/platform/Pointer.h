#pragma once

#include <cstdint>
#include <optional>

#include "platform/Math.h"
#include "platform/ViewMapping.h"

namespace platform {

class ListLayout;
class Scene;

/// What a release came to.
enum class TapOutcome : std::uint8_t {
  None,       ///< not a tap: nothing was pressed, the press became a drag, or it ended off the screen
  Interface,  ///< a widget took the tap (a button, or a panel that keeps taps off the field)
  Field,      ///< a collider on the field took it
  Missed,     ///< a tap that nothing took
};

/// The player's pointer (a mouse or one finger), turning plain events into taps and scrolls.
/// Points are pixels of the scene's screen (`Scene::screen()`: the game's viewport, origin at its
/// top-left corner, y down); a point outside it is ignored, and so is every point while the
/// screen has no area.
///
/// A press that travels no more than `kTapSlop` canvas units before its release is a tap: the
/// interface hears it first (every live, enabled canvas, the last created first) and the field
/// (`Scene::TapWorld`) only when no widget takes it. A press that travels further is a drag: it
/// taps nothing and scrolls the list it started on, the content following the finger, as long as
/// that list is still live in the scene. The wheel scrolls the topmost enabled list under the
/// pointer. One pointer: a press while another is held starts over.
///
/// Owned by its scene, so the window, the headless front-end and the tests all press through
/// the same object. Lists are remembered by their object's id, never by address, so a list
/// destroyed mid-drag is simply not found again.
class Pointer {
 public:
  /// Canvas units a press may travel and still be a tap: about a fingertip's wobble on a phone.
  static constexpr float kTapSlop = 30.0f;
  /// Canvas units a list scrolls per wheel notch.
  static constexpr float kWheelStep = 120.0f;

  explicit Pointer(Scene& scene) : scene_(scene) {}
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  void Press(Vec2 pixel);
  /// Moves the held press; a move with nothing pressed, or off the screen, changes nothing.
  void Move(Vec2 pixel);
  /// Ends the held press; a release off the screen ends it without a tap.
  TapOutcome Release(Vec2 pixel);
  /// Ends the held press without a tap (the window lost the pointer).
  void Cancel() { held_.reset(); }
  /// Scrolls the topmost enabled list under the point by `notches` (positive: away from the
  /// player, which shows what is above). Returns whether a list was under it.
  bool Wheel(float notches, Vec2 pixel);
  /// A press and a release at one point.
  TapOutcome Tap(Vec2 pixel);

  bool Held() const { return held_.has_value(); }
  bool Dragging() const { return held_ && held_->dragged; }

 private:
  struct Hold {
    Vec2 start;  ///< canvas units: they survive a resize mid-press
    Vec2 last;   ///< where the drag last scrolled from
    std::optional<std::uint64_t> listObject;
    bool dragged = false;
  };

  /// The mapping of the scene's screen, or none while it has no area.
  std::optional<ViewMapping> Mapping() const;
  TapOutcome TapAt(Vec2 canvasPoint, Vec2 worldPoint) const;
  ListLayout* TopmostListAt(Vec2 canvasPoint) const;
  ListLayout* LiveList(std::uint64_t objectId) const;

  Scene& scene_;
  std::optional<Hold> held_;
};

}  // namespace platform
