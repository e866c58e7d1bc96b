#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RgbaImage.h"

// Image files and captions for the authoring tools, drawn by SDL_image and SDL_ttf. The header
// names no SDL type, so code that may not see SDL (the authoring library) can use it.

namespace platform {

/// The PNG file bytes of an image (SDL_image's writer), or nothing with the reason in `error`.
/// The same pixels always give the same bytes.
std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image, std::string& error);

/// Any image file SDL_image reads, converted to RGBA; nothing with the reason in `error`.
std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& path, std::string& error);

/// One TrueType font at one size, for writing captions into an RgbaImage. SDL_ttf stays started
/// while any ImageFont lives (its start is counted, so these nest with the renderer's own use).
class ImageFont {
 public:
  struct Options {
    int pointSize = 16;
    bool bold = false;
    /// Centre each line of a wrapped text under the others (otherwise they start at the left).
    bool centreLines = false;
  };

  /// Nothing, with the reason in `error`, when SDL_ttf cannot start or the font cannot be opened.
  static std::optional<ImageFont> Open(const std::filesystem::path& fontPath, const Options& options,
                                       std::string& error);

  ImageFont(ImageFont&&) noexcept;
  ImageFont& operator=(ImageFont&&) noexcept;
  ~ImageFont();

  /// Blends the text over the image (clipped to its edges), wrapped at `wrapWidth` pixels, with the
  /// middle of the text block at `centreX` and its top at `top`. Returns the height of the block,
  /// or 0 when nothing could be rendered.
  int DrawCentred(RgbaImage& image, std::string_view text, Rgba8 colour, int centreX, int top, int wrapWidth) const;

 private:
  struct Font;
  explicit ImageFont(std::unique_ptr<Font> font);
  std::unique_ptr<Font> font_;
};

}  // namespace platform
