/*
 * Fits an aspect ratio into an output using integers, then converts points between output, screen,
 * world and canvas coordinates from the viewport alone. Screen pixels are the hub: each conversion
 * here starts or ends in them. World scale follows the viewport's height and canvas scale its
 * width, while the viewport's corner matters only to and from output pixels.
 */
#include "platform/ViewMapping.h"

#include <cstdint>

#include "platform/Widgets.h"

namespace platform {

PixelRect LetterboxViewport(int outputWidth, int outputHeight, Screen aspect) {
  if (aspect.width <= 0 || aspect.height <= 0) aspect = Screen{};
  if (outputWidth <= 0 || outputHeight <= 0) return {0, 0, 0, 0};

  // Integer cross-multiplication: the viewport must not drift by a pixel between frames.
  const std::int64_t w = outputWidth;
  const std::int64_t h = outputHeight;
  PixelRect viewport{0, 0, outputWidth, outputHeight};
  // A 1920x1080 output with a 9:16 aspect compares 30720 with 9720, so the full height stays and
  // the width becomes (9720 + 8) / 16 = 608, rounded from 607.5.
  if (w * aspect.height > h * aspect.width) {
    viewport.width = static_cast<int>((h * aspect.width + aspect.height / 2) / aspect.height);
  } else {
    viewport.height = static_cast<int>((w * aspect.height + aspect.width / 2) / aspect.width);
  }
  // Halving truncates, so an odd spare pixel falls on the right or bottom.
  viewport.x = (outputWidth - viewport.width) / 2;
  viewport.y = (outputHeight - viewport.height) / 2;
  return viewport;
}

float ViewMapping::PixelsPerWorldUnit() const { return static_cast<float>(viewport.height) / kCameraHeight; }

float ViewMapping::PixelsPerCanvasUnit() const { return static_cast<float>(viewport.width) / Canvas::kReferenceWidth; }

float ViewMapping::WorldWidth() const {
  if (viewport.height <= 0) return 0.0f;
  return kCameraHeight * static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
}

Vec2 ViewMapping::WorldToScreen(Vec2 world) const {
  const float ppu = PixelsPerWorldUnit();
  // World y is subtracted because it points up: y = 10 lands on pixel row 0.
  return {static_cast<float>(viewport.width) / 2.0f + world.x * ppu,
          static_cast<float>(viewport.height) / 2.0f - world.y * ppu};
}

Vec2 ViewMapping::ScreenToWorld(Vec2 pixel) const {
  const float ppu = PixelsPerWorldUnit();
  // A viewport with no height has zero scale, which the divisions below cannot take.
  if (!(ppu > 0.0f)) return {};
  return {pixel.x / ppu - WorldWidth() / 2.0f, kCameraHeight / 2.0f - pixel.y / ppu};
}

Vec2 ViewMapping::CanvasToScreen(Vec2 canvasPoint) const {
  const float scale = PixelsPerCanvasUnit();
  return {canvasPoint.x * scale, canvasPoint.y * scale};
}

Rect ViewMapping::CanvasToScreen(const Rect& canvasRect) const {
  const float scale = PixelsPerCanvasUnit();
  return {canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale, canvasRect.height * scale};
}

Vec2 ViewMapping::ScreenToCanvas(Vec2 pixel) const {
  if (viewport.width <= 0) return {};
  const float unitsPerPixel = Canvas::kReferenceWidth / static_cast<float>(viewport.width);
  return {pixel.x * unitsPerPixel, pixel.y * unitsPerPixel};
}

bool ViewMapping::ContainsScreenPixel(Vec2 pixel) const {
  // The far edges are excluded: a width of 100 accepts 99.5 but not 100.
  return pixel.x >= 0.0f && pixel.x < static_cast<float>(viewport.width) && pixel.y >= 0.0f &&
         pixel.y < static_cast<float>(viewport.height);
}

Vec2 ViewMapping::OutputToScreen(Vec2 outputPixel) const {
  return {outputPixel.x - static_cast<float>(viewport.x), outputPixel.y - static_cast<float>(viewport.y)};
}

Vec2 ViewMapping::ScreenToOutput(Vec2 pixel) const {
  return {pixel.x + static_cast<float>(viewport.x), pixel.y + static_cast<float>(viewport.y)};
}

}  // namespace platform
