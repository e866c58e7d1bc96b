/*
 * Loads a PNG through SDL_image into a 32-bit RGBA surface, then lets a test read single pixels or
 * measure the box around those that pass a check. The constructor raises no error: a failed load
 * leaves the surface null. The size, At and Extent all read through that surface, so ask Loaded()
 * first.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

/// One pixel's red, green and blue bytes.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

/// A screenshot read back from its PNG.
class Shot {
 public:
  explicit Shot(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return;
    // RGBA32 lays the bytes in memory as red, green, blue, alpha on any machine, which At counts
    // on when it takes bytes 0, 1 and 2.
    surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
  }
  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    // Rows are `pitch` bytes apart, which may be more than width * 4, so y must step by the pitch.
    // No bounds are checked.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* pixel = row + x * 4;
    return {pixel[0], pixel[1], pixel[2]};
  }
  /// The box around every pixel in the area that passes the test; w = 0 when none does.
  SDL_Rect Extent(SDL_Rect area, const std::function<bool(Rgb)>& test) const {
    // The edges start inside out, so the first match sets all four; `right` still at -1 means
    // nothing matched.
    int left = area.x + area.w;
    int right = -1;
    int top = area.y + area.h;
    int bottom = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        if (!test(At(x, y))) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return {0, 0, 0, 0};
    // Both edges are inclusive, hence the + 1: matches from x = 3 to x = 5 give a width of 3.
    return {left, top, right - left + 1, bottom - top + 1};
  }

 private:
  struct Deleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  std::unique_ptr<SDL_Surface, Deleter> surface_;
};
