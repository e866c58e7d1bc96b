#pragma once

#include "platform/Math.h"
#include "platform/Platform.h"

namespace platform {

/// A rectangle of whole pixels: x, y is the top-left corner, y down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The largest rectangle of the given aspect centred in an output of `outputWidth` x
/// `outputHeight` pixels; the rest of the output is the letterbox. A non-positive aspect counts
/// as the reference portrait screen.
PixelRect LetterboxViewport(int outputWidth, int outputHeight, Screen aspect = Screen{});

/// The one camera mapping, shared by the field, the renderer, the pointer and the tests. Three
/// spaces, all drawn in the same viewport:
///   - screen pixels: the scene's `Screen`, from the viewport's top-left corner, y down (what is
///     drawn once the renderer's viewport is set to it, and what the pointer takes);
///   - world units: a camera `kCameraHeight` tall centred on the origin, y up, as wide as the
///     viewport's aspect gives;
///   - canvas units: `Canvas::kReferenceWidth` across the viewport, y down, from its corner.
/// "Output pixels" are those of the whole render target, letterbox included (where a window's
/// input arrives); they differ from screen pixels by the viewport's corner.
/// A viewport with no area maps everything to the origin and contains no pixel.
struct ViewMapping {
  static constexpr float kCameraHeight = 20.0f;

  PixelRect viewport{0, 0, Screen{}.width, Screen{}.height};

  /// The mapping for a scene's screen: the viewport at the output's corner.
  static ViewMapping ForScreen(Screen screen) { return {PixelRect{0, 0, screen.width, screen.height}}; }

  float PixelsPerWorldUnit() const;
  float PixelsPerCanvasUnit() const;
  /// The camera's width in world units, from the viewport's aspect.
  float WorldWidth() const;

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 pixel) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  Rect CanvasToScreen(const Rect& canvasRect) const;
  Vec2 ScreenToCanvas(Vec2 pixel) const;
  Vec2 WorldToCanvas(Vec2 world) const { return ScreenToCanvas(WorldToScreen(world)); }
  Vec2 CanvasToWorld(Vec2 canvasPoint) const { return ScreenToWorld(CanvasToScreen(canvasPoint)); }

  /// Whether the screen pixel lies inside the viewport (NaN does not).
  bool ContainsScreenPixel(Vec2 pixel) const;
  Vec2 OutputToScreen(Vec2 outputPixel) const;
  Vec2 ScreenToOutput(Vec2 pixel) const;
};

}  // namespace platform
