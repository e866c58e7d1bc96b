#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Platform.h"

namespace platform {

class GameObject;

/// The root of the interface. Widgets are objects under the canvas's object; the canvas is laid
/// out for a reference width of 1125 units and as many units of height as the screen's aspect
/// gives, scaled to the screen width (one unit is screen width / 1125 pixels).
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1125.0f;

  /// The canvas rectangle in canvas units for the scene's screen.
  Rect Bounds() const;
  /// Canvas units per pixel.
  float UnitsPerPixel() const;
  /// The widget's rectangle in canvas units, with its own and its parents' layout applied
  /// (list rows stacked and scrolled, each scale applied about its widget's centre, so a scaled
  /// widget takes its children with it). This is the one layout the renderer and the hit tests
  /// share. A widget not under this canvas is laid out from its topmost ancestor, placed in
  /// `Bounds()`.
  Rect RectOf(const GameObject& widget) const;
  /// The interactable button under the point, or nullptr. Only the topmost tap-blocking widget
  /// counts (drawing order: parents before children, earlier siblings before later ones), so a
  /// panel or a dimmed button over a button shadows it; rows outside their list are clipped away.
  class Button* ButtonAt(Vec2 canvasPoint) const;
  /// Whether any active widget that blocks taps (an enabled button, or an image with
  /// `raycastTarget`) lies under the point and inside its lists, so the tap must not reach the
  /// field.
  bool BlocksTap(Vec2 canvasPoint) const;
  /// Clicks what is under the point; returns whether the interface took the tap, as it stood
  /// before the click (a button that closes its panel still keeps the tap from the field).
  bool Click(Vec2 canvasPoint) const;

 private:
  /// The scene's screen, or the default one (with one warning) while it has no area.
  Screen CheckedScreen() const;
  /// The topmost live widget under the point that blocks taps, or nullptr.
  const GameObject* TopmostBlockerAt(Vec2 canvasPoint) const;

  mutable bool warnedUnusableScreen_ = false;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

/// A line (or wrapped lines) of text inside the widget's rectangle.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;  ///< canvas units
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool wrap = false;
};

/// A filled rectangle, or a picture resource stretched (or fitted) over the rectangle.
class Image : public Component {
 public:
  Color color = Color::White();
  std::string picture;  ///< resource name under the assets folder; empty: a plain rectangle
  bool preserveAspect = false;
  bool raycastTarget = true;  ///< blocks taps from reaching the field below
  float cornerRadius = 0.0f;  ///< canvas units; rounded corners for panels and buttons
  /// The image is drawn at `color.a` times this, at most opaque: a box whose alpha game code
  /// drives (a fade) can read stronger than the value it is given without changing its timing.
  float alphaScale = 1.0f;
};

/// A clickable widget. Listeners run in the order added when an active, interactable button is
/// clicked. The renderer dims a non-interactable button's image.
class Button : public Component {
 public:
  bool interactable = true;
  using Listener = std::function<void()>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  /// Runs the listeners if the button is interactable and its object active; returns whether it
  /// did. Listeners may remove listeners or destroy the button: they run on a copy.
  bool Click();

 private:
  std::vector<Listener> listeners_;
};

/// A horizontal bar filled to value / maximum.
class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  Color background = Color::Rgba8(40, 40, 60);
  Color fill = Color::Rgba8(255, 200, 60);
  /// The filled fraction, clamped to [0, 1]; 0 when the range is empty.
  float Fraction() const;
};

/// Stacks the active children of its object top to bottom and scrolls them; children outside the
/// list's rectangle are clipped by the renderer and cannot be tapped. A row keeps its own
/// horizontal placement and height; the stack decides its top. Disabled, it stacks nothing.
///
/// With more than one column the rows fill lines from left to right, `columns` to a line: each
/// row is placed in its own equal share of the list's width as if that share were the list, and
/// a line is as tall as its tallest row.
class ListLayout : public Component {
 public:
  float spacing = 16.0f;
  float padding = 16.0f;
  int columns = 1;      ///< rows side by side in a line; below 1 counts as 1
  float scroll = 0.0f;  ///< canvas units scrolled down, from 0 to `MaxScroll()`; used as set

  /// Height of all rows with their spacing and padding.
  float ContentHeight() const;
  float MaxScroll() const;
  /// Scrolls down by `delta` (up when negative), kept within [0, MaxScroll()].
  void ScrollBy(float delta);
};

}  // namespace platform
