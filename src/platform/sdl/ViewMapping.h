#pragma once

#include <SDL.h>

#include "platform/Math.h"
#include "platform/Platform.h"

namespace platform {

/// The largest rectangle of the given aspect centred in an output of `outputWidth` x
/// `outputHeight` pixels; the rest of the output is the letterbox. A non-positive aspect counts
/// as the reference portrait screen.
SDL_Rect LetterboxViewport(int outputWidth, int outputHeight, Screen aspect = Screen{});

/// How the game's viewport maps the world camera and the canvas to pixels. The camera is
/// `kCameraHeight` world units tall, centred on the origin, y up; the canvas is
/// `Canvas::kReferenceWidth` units wide, y down, from the viewport's top-left corner.
/// "Viewport pixels" are relative to the viewport's corner (what is drawn once SDL's viewport is
/// set to it); "output pixels" are those of the whole render target (where input arrives).
struct ViewMapping {
  static constexpr float kCameraHeight = 20.0f;

  SDL_Rect viewport{0, 0, 1, 1};

  float PixelsPerWorldUnit() const;
  float PixelsPerCanvasUnit() const;
  /// The camera's width in world units, from the viewport's aspect.
  float WorldWidth() const;

  SDL_FPoint WorldToViewport(Vec2 world) const;
  SDL_FRect CanvasToViewport(const Rect& canvasRect) const;

  bool ContainsOutputPixel(float x, float y) const;
  Vec2 OutputPixelToCanvas(float x, float y) const;
  Vec2 OutputPixelToWorld(float x, float y) const;
};

}  // namespace platform
