#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Widgets.h"
#include "platform/sdl/LruCache.h"

namespace platform {

class Log;

/// How a text is set: the font's pixel size and weight, and the width it wraps at (0: it breaks
/// only at newlines). `align` places the lines of a multi-line text against each other.
struct TextStyle {
  int pixelSize = 16;
  bool bold = false;
  int wrapWidth = 0;
  TextAlign align = TextAlign::Center;
};

/// Text drawn with DejaVu Sans through SDL_ttf. Textures are rendered in white once per (text,
/// pixel size, weight, wrap width) and tinted at draw time, so one texture serves every colour;
/// they live in a bounded LRU, as do the fonts (one per pixel size and weight) and the fitted
/// sizes. Borrows the renderer, which must outlive the cache (the textures belong to it).
/// A missing font or a text SDL_ttf refuses is logged once and then drawn as nothing.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The largest pixel size, at most `pixelSize`, at which every line of the text fits
  /// `maxWidth` pixels (never below a legible minimum).
  int FitSize(const std::string& text, int pixelSize, bool bold, float maxWidth);

  /// Draws the text in `box`: aligned horizontally by `style.align`, centred vertically, turned
  /// `degrees` counter-clockwise about the box centre. Returns whether anything was drawn.
  bool Draw(const std::string& text, const TextStyle& style, Color color, const SDL_FRect& box, float degrees = 0.0f);

  /// Forgets every texture (after the renderer lost them, or to free memory).
  void Clear();
  std::size_t TextureCount() const { return textures_.size(); }

 private:
  struct TextKey {
    std::string text;
    int pixelSize;
    bool bold;
    int wrapWidth;  ///< -1: a single line
    TextAlign align;
    friend bool operator==(const TextKey&, const TextKey&) = default;
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const;
  };
  struct FontKey {
    int pixelSize;
    bool bold;
    friend bool operator==(FontKey, FontKey) = default;
  };
  struct FontKeyHash {
    std::size_t operator()(FontKey key) const { return std::hash<int>()(key.pixelSize * 2 + (key.bold ? 1 : 0)); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  struct FontDeleter {
    void operator()(TTF_Font* font) const;
  };
  /// A rendered text; `texture` is null when SDL_ttf could not render it (so it is not retried).
  struct TextTexture {
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    int width = 0;
    int height = 0;
  };

  TTF_Font* Font(int pixelSize, bool bold);
  const TextTexture* Texture(const TextKey& key);
  TextTexture Render(const TextKey& key);
  int MeasureWidestLine(const std::string& text, TTF_Font* font);

  SDL_Renderer* renderer_;
  Log& log_;
  bool fontsReady_;
  bool missingFontReported_[2] = {false, false};
  LruCache<FontKey, std::unique_ptr<TTF_Font, FontDeleter>, FontKeyHash> fonts_;
  LruCache<TextKey, TextTexture, TextKeyHash> textures_;
  LruCache<TextKey, int, TextKeyHash> fittedSizes_;  ///< wrapWidth holds the fitted width
};

}  // namespace platform
