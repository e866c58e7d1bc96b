#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/Shapes.h"

namespace platform {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Shrinking a text to fit stops here: below it the text is unreadable anyway, and a clipped
// legible text beats an illegible one.
constexpr int kMinimumPixelSize = 6;

// A screen holds a few hundred distinct texts at most (block numbers, labels, rows); the bound
// keeps a long session's ever-changing numbers from growing video memory without limit.
constexpr std::size_t kTextureCapacity = 768;
constexpr std::size_t kFontCapacity = 32;
constexpr std::size_t kFittedSizeCapacity = 2048;

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

std::size_t TextCache::TextKeyHash::operator()(const TextKey& key) const {
  std::size_t hash = std::hash<std::string>()(key.text);
  const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
  mix(std::hash<int>()(key.pixelSize));
  mix(key.bold ? 1 : 0);
  mix(std::hash<int>()(key.wrapWidth));
  mix(static_cast<std::size_t>(key.align));
  return hash;
}

void TextCache::FontDeleter::operator()(TTF_Font* font) const {
  // Closing a font after SDL_ttf has been shut down would touch freed library state.
  if (font != nullptr && TTF_WasInit() > 0) TTF_CloseFont(font);
}

TextCache::TextCache(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer),
      log_(log),
      fontsReady_(EnsureFontLibrary(log)),
      fonts_(kFontCapacity),
      textures_(kTextureCapacity),
      fittedSizes_(kFittedSizeCapacity) {}

// The textures go before the fonts, and both before the renderer their owner destroys next.
TextCache::~TextCache() {
  textures_.Clear();
  fonts_.Clear();
}

void TextCache::Clear() {
  textures_.Clear();
  fittedSizes_.Clear();
}

int TextCache::FitSize(const std::string& text, int pixelSize, bool bold, float maxWidth) {
  if (text.empty() || pixelSize <= kMinimumPixelSize) return pixelSize;
  const int widthLimit = std::max(1, static_cast<int>(std::floor(maxWidth)));
  const TextKey key{text, pixelSize, bold, widthLimit, TextAlign::Left};
  if (const int* known = fittedSizes_.Find(key)) return *known;

  // Scale down in proportion first, then step down: hinting makes width not quite linear in size.
  int size = pixelSize;
  TTF_Font* font = Font(size, bold);
  int width = font != nullptr ? MeasureWidestLine(text, font) : 0;
  if (width > widthLimit) {
    size =
        std::max(kMinimumPixelSize,
                 static_cast<int>(std::floor(static_cast<float>(pixelSize) * static_cast<float>(widthLimit) / width)));
    while (size > kMinimumPixelSize) {
      font = Font(size, bold);
      if (font == nullptr || MeasureWidestLine(text, font) <= widthLimit) break;
      --size;
    }
  }
  fittedSizes_.Insert(key, size);
  return size;
}

bool TextCache::Draw(const std::string& text, const TextStyle& style, Color color, const SDL_FRect& box,
                     float degrees) {
  if (text.empty() || color.a <= 0.0f || style.pixelSize <= 0) return false;

  // Single lines share one texture whatever their alignment; only multi-line texts are laid out
  // line against line inside the texture.
  const bool multiLine = style.wrapWidth > 0 || text.find('\n') != std::string::npos;
  const TextKey key{text, style.pixelSize, style.bold, multiLine ? std::max(0, style.wrapWidth) : -1,
                    multiLine ? style.align : TextAlign::Left};
  const TextTexture* rendered = Texture(key);
  if (rendered == nullptr || rendered->texture == nullptr) return false;

  const float width = static_cast<float>(rendered->width);
  const float height = static_cast<float>(rendered->height);
  SDL_FRect target{box.x, box.y + (box.h - height) / 2, width, height};
  if (style.align == TextAlign::Center) target.x = box.x + (box.w - width) / 2;
  if (style.align == TextAlign::Right) target.x = box.x + box.w - width;

  const SDL_Color tint = ToSdlColor(color);
  SDL_Texture* texture = rendered->texture.get();
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  // The plain copy when nothing turns: some backends rotate even by zero the slow way.
  if (degrees == 0.0f) return SDL_RenderCopyF(renderer_, texture, nullptr, &target) == 0;
  const SDL_FPoint pivot{box.x + box.w / 2 - target.x, box.y + box.h / 2 - target.y};
  return SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -degrees, &pivot, SDL_FLIP_NONE) == 0;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  if (!fontsReady_) return nullptr;
  const FontKey key{pixelSize, bold};
  if (auto* known = fonts_.Find(key)) return known->get();

  const char* path = bold ? kBoldFont : kRegularFont;
  TTF_Font* font = TTF_OpenFont(path, pixelSize);
  if (font == nullptr && !missingFontReported_[bold ? 1 : 0]) {
    log_.Warning(std::string("Font missing, its text is not drawn: ") + path + " (" + TTF_GetError() + ")");
    missingFontReported_[bold ? 1 : 0] = true;
  }
  // A missing font is remembered too, so it is not looked for again every frame.
  return fonts_.Insert(key, std::unique_ptr<TTF_Font, FontDeleter>(font)).get();
}

const TextCache::TextTexture* TextCache::Texture(const TextKey& key) {
  if (const TextTexture* known = textures_.Find(key)) return known;
  return &textures_.Insert(key, Render(key));
}

TextCache::TextTexture TextCache::Render(const TextKey& key) {
  TextTexture result;
  TTF_Font* font = Font(key.pixelSize, key.bold);
  if (font == nullptr) return result;

  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (key.wrapWidth >= 0) {
    TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
    surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, static_cast<Uint32>(key.wrapWidth));
  } else {
    surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
  }
  if (surface == nullptr) {
    log_.Warning("Text could not be drawn: \"" + key.text + "\" (" + TTF_GetError() + ")");
    return result;
  }

  result.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  result.width = surface->w;
  result.height = surface->h;
  SDL_FreeSurface(surface);
  if (result.texture == nullptr) {
    log_.Warning("Text texture could not be made: \"" + key.text + "\" (" + SDL_GetError() + ")");
    return result;
  }
  SDL_SetTextureBlendMode(result.texture.get(), SDL_BLENDMODE_BLEND);
  return result;
}

int TextCache::MeasureWidestLine(const std::string& text, TTF_Font* font) {
  int widest = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    int width = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &width, nullptr) == 0) widest = std::max(widest, width);
    start = end + 1;
  }
  return widest;
}

}  // namespace platform
