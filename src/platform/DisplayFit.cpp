#include "platform/DisplayFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

std::int64_t OverlapArea(const PixelRect& a, const PixelRect& b) {
  // 64 bits: a damaged save may hold coordinates near the int limits.
  const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
  const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return 0;
  return (right - left) * (bottom - top);
}

/// The start of a span of `length` kept inside [start, start + room): at `start` when it does not fit.
int KeepInside(int position, int length, int start, int room) {
  const std::int64_t last = std::int64_t{start} + room - length;
  if (last <= start) return start;
  return static_cast<int>(std::clamp<std::int64_t>(position, start, last));
}

}  // namespace

PixelRect FitOnDisplays(const PixelRect& saved, const std::vector<PixelRect>& displays, int minimumWidth,
                        int minimumHeight) {
  if (displays.empty()) return saved;

  // The display the window was mostly on; the main one when it was on none of them.
  std::size_t chosen = 0;
  std::int64_t bestArea = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const std::int64_t area = OverlapArea(saved, displays[i]);
    if (area > bestArea) {
      bestArea = area;
      chosen = i;
    }
  }
  const PixelRect& display = displays[chosen];

  PixelRect fitted;
  fitted.width = std::max(minimumWidth, std::min(saved.width, display.width));
  fitted.height = std::max(minimumHeight, std::min(saved.height, display.height));
  if (bestArea == 0) {
    fitted.x = std::max(display.x, display.x + (display.width - fitted.width) / 2);
    fitted.y = std::max(display.y, display.y + (display.height - fitted.height) / 2);
    return fitted;
  }
  fitted.x = KeepInside(saved.x, fitted.width, display.x, display.width);
  fitted.y = KeepInside(saved.y, fitted.height, display.y, display.height);
  return fitted;
}

}  // namespace platform
