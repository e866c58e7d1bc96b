#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// An image with straight alpha, 4 bytes per pixel in R, G, B, A order, rows top first, no padding.
/// The authoring tools build pictures in it and turn it into PNG bytes; the tests read PNGs back
/// into it to compare pixels.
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

/// The PNG file bytes of an image (SDL_image's writer), or nothing with the reason in `error`.
/// The same pixels always give the same bytes.
std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image, std::string& error);

/// Any image file SDL_image reads, converted to RGBA; nothing with the reason in `error`.
std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& path, std::string& error);
