#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// One pixel's bytes, straight alpha.
struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0xFF;
};

/// An image with straight alpha, 4 bytes per pixel in R, G, B, A order, rows top first, no padding.
/// The authoring tools build pictures in it and turn it into PNG bytes; the tests read PNGs back
/// into it to compare pixels. The file formats live with the SDL backend (platform/sdl/ImageFiles.h).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  RgbaImage() = default;
  /// Fully transparent.
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }

  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

}  // namespace platform
