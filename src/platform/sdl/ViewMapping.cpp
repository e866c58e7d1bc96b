/*
 * Fits the game's viewport into the output and converts points between world, canvas and pixel
 * coordinates. LetterboxViewport yields the rectangle; a ViewMapping holding such a rectangle
 * derives its scales from it on each call, world units from the height and canvas units from the
 * width. Nothing is cached, so a new viewport takes effect at once.
 */
#include "platform/sdl/ViewMapping.h"

#include <cstdint>

#include "platform/Widgets.h"

namespace platform {

SDL_Rect LetterboxViewport(int outputWidth, int outputHeight, Screen aspect) {
  if (aspect.width <= 0 || aspect.height <= 0) aspect = Screen{};
  if (outputWidth <= 0 || outputHeight <= 0) return {0, 0, 0, 0};

  // Integer cross-multiplication: the viewport must not drift by a pixel between frames.
  const std::int64_t w = outputWidth;
  const std::int64_t h = outputHeight;
  SDL_Rect viewport{0, 0, outputWidth, outputHeight};
  // An output wider than the aspect keeps its full height and loses width; otherwise the height
  // shrinks. Adding half the divisor rounds to the nearest pixel: 1920 x 1080 at 9:16 gives (9720
  // + 8) / 16 = 608 wide, starting at x = 656.
  if (w * aspect.height > h * aspect.width) {
    viewport.w = static_cast<int>((h * aspect.width + aspect.height / 2) / aspect.height);
  } else {
    viewport.h = static_cast<int>((w * aspect.height + aspect.width / 2) / aspect.width);
  }
  viewport.x = (outputWidth - viewport.w) / 2;
  viewport.y = (outputHeight - viewport.h) / 2;
  return viewport;
}

float ViewMapping::PixelsPerWorldUnit() const { return static_cast<float>(viewport.h) / kCameraHeight; }

float ViewMapping::PixelsPerCanvasUnit() const { return static_cast<float>(viewport.w) / Canvas::kReferenceWidth; }

float ViewMapping::WorldWidth() const {
  if (viewport.h <= 0) return 0.0f;
  return kCameraHeight * static_cast<float>(viewport.w) / static_cast<float>(viewport.h);
}

// The world origin lands in the viewport's middle, and y is subtracted because pixels count
// downwards. In a 450 x 800 viewport a unit is 40 pixels, so (1, 2) becomes (265, 320).
SDL_FPoint ViewMapping::WorldToViewport(Vec2 world) const {
  const float ppu = PixelsPerWorldUnit();
  return {static_cast<float>(viewport.w) / 2.0f + world.x * ppu, static_cast<float>(viewport.h) / 2.0f - world.y * ppu};
}

SDL_FRect ViewMapping::CanvasToViewport(const Rect& canvasRect) const {
  const float scale = PixelsPerCanvasUnit();
  return {canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale, canvasRect.height * scale};
}

// The right and bottom edges are exclusive: with x = 0 and w = 100, 99.5 is inside and 100 is not.
bool ViewMapping::ContainsOutputPixel(float x, float y) const {
  return x >= static_cast<float>(viewport.x) && x < static_cast<float>(viewport.x + viewport.w) &&
         y >= static_cast<float>(viewport.y) && y < static_cast<float>(viewport.y + viewport.h);
}

Vec2 ViewMapping::OutputPixelToCanvas(float x, float y) const {
  if (viewport.w <= 0) return {};
  const float unitsPerPixel = Canvas::kReferenceWidth / static_cast<float>(viewport.w);
  return {(x - static_cast<float>(viewport.x)) * unitsPerPixel, (y - static_cast<float>(viewport.y)) * unitsPerPixel};
}

// Undoes WorldToViewport after taking off the viewport's corner. A viewport without height has no
// scale to divide by, so it yields the default Vec2.
Vec2 ViewMapping::OutputPixelToWorld(float x, float y) const {
  const float ppu = PixelsPerWorldUnit();
  if (ppu <= 0.0f) return {};
  return {(x - static_cast<float>(viewport.x)) / ppu - WorldWidth() / 2.0f,
          kCameraHeight / 2.0f - (y - static_cast<float>(viewport.y)) / ppu};
}

}  // namespace platform
