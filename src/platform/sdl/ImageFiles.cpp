#include "platform/sdl/ImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// An SDL stream that appends whatever is written to a byte vector. SDL's own memory streams
/// need their size up front, and a PNG's size is only known once it is written.
SDL_RWops* OpenGrowingBuffer(std::vector<std::uint8_t>& sink) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &sink;
  stream->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
  };
  stream->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    // Only "where am I" is meaningful for an append-only sink.
    if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("seek on an append-only buffer");
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size * count);
    return count;
  };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

/// The image's own pixels seen as an SDL surface, for SDL to read or draw into; it must not
/// outlive the image, nor the image's pixels be resized meanwhile.
SurfacePtr WrapPixels(const RgbaImage& image) {
  // The cast is for SDL's C signature; whether SDL may write is up to the caller.
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                       image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// Files

std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image, std::string& error) {
  SurfacePtr surface = WrapPixels(image);
  if (!surface) {
    error = std::string("cannot wrap the pixels: ") + SDL_GetError();
    return std::nullopt;
  }

  std::vector<std::uint8_t> bytes;
  SDL_RWops* stream = OpenGrowingBuffer(bytes);
  if (stream == nullptr || IMG_SavePNG_RW(surface.get(), stream, 1) != 0) {
    error = std::string("cannot encode a PNG: ") + IMG_GetError();
    return std::nullopt;
  }
  return bytes;
}

std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& path, std::string& error) {
  SurfacePtr loaded(IMG_Load(path.string().c_str()));
  if (!loaded) {
    error = "cannot read " + path.string() + ": " + IMG_GetError();
    return std::nullopt;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = "cannot convert " + path.string() + ": " + SDL_GetError();
    return std::nullopt;
  }

  RgbaImage image(rgba->w, rgba->h);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.At(0, y), source + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(image.width) * 4);
  }
  return image;
}

// -----------------------------------------------------------------------------------------------
// Captions

/// The open font and the SDL_ttf start it holds; the font is closed before SDL_ttf is let go.
struct ImageFont::Font {
  TTF_Font* ttf = nullptr;

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() {
    if (ttf != nullptr) TTF_CloseFont(ttf);
    TTF_Quit();
  }
};

std::optional<ImageFont> ImageFont::Open(const std::filesystem::path& fontPath, const Options& options,
                                         std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return std::nullopt;
  }
  auto font = std::make_unique<Font>();
  font->ttf = TTF_OpenFont(fontPath.string().c_str(), options.pointSize);
  if (font->ttf == nullptr) {
    error = "cannot open the font " + fontPath.string() + ": " + TTF_GetError();
    return std::nullopt;
  }
  if (options.bold) TTF_SetFontStyle(font->ttf, TTF_STYLE_BOLD);
  if (options.centreLines) TTF_SetFontWrappedAlign(font->ttf, TTF_WRAPPED_ALIGN_CENTER);
  return ImageFont(std::move(font));
}

ImageFont::ImageFont(std::unique_ptr<Font> font) : font_(std::move(font)) {}
ImageFont::ImageFont(ImageFont&&) noexcept = default;
ImageFont& ImageFont::operator=(ImageFont&&) noexcept = default;
ImageFont::~ImageFont() = default;

int ImageFont::DrawCentred(RgbaImage& image, std::string_view text, Rgba8 colour, int centreX, int top,
                           int wrapWidth) const {
  SurfacePtr rendered(TTF_RenderUTF8_Blended_Wrapped(font_->ttf, std::string(text).c_str(),
                                                     SDL_Color{colour.r, colour.g, colour.b, colour.a},
                                                     static_cast<Uint32>(wrapWidth)));
  if (!rendered) return 0;
  SurfacePtr target = WrapPixels(image);
  if (!target) return 0;
  SDL_Rect where{centreX - rendered->w / 2, top, rendered->w, rendered->h};
  SDL_BlitSurface(rendered.get(), nullptr, target.get(), &where);
  return rendered->h;
}

}  // namespace platform
