/*
 * Encodes an RgbaImage as PNG bytes in memory and reads an image file back into one, using SDL
 * surfaces in between. Both directions use SDL_PIXELFORMAT_RGBA32, which means the bytes r, g, b,
 * a in that order on any machine. A failure returns nothing and puts SDL's reason in `error`.
 */
#include "authoring/RgbaImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace {

// Lets the early returns below release their surfaces.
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
  // The stream only borrows the vector, which must stay alive until the stream is closed.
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
  // SDL expects the number of items written, not bytes; fewer than count would be taken as a
  // failure.
  stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size * count);
    return count;
  };
  // Frees the stream alone; the bytes stay with the caller.
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

}  // namespace

// The surface wraps the image's own pixels without copying them, and a pitch of width * 4 requires
// rows packed without padding.
std::optional<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image, std::string& error) {
  // SDL only reads the pixels here; the cast is for its C signature.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    error = std::string("cannot wrap the pixels: ") + SDL_GetError();
    return std::nullopt;
  }

  std::vector<std::uint8_t> bytes;
  SDL_RWops* stream = OpenGrowingBuffer(bytes);
  // The final 1 makes SDL_image close the stream itself, so closing it here as well would free it
  // twice.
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
  // Files may hold palette or three-channel pixels; after this conversion each pixel is four
  // bytes, which the copy below relies on.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = "cannot convert " + path.string() + ": " + SDL_GetError();
    return std::nullopt;
  }

  RgbaImage image(rgba->w, rgba->h);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  // Copies row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.At(0, y), source + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(image.width) * 4);
  }
  return image;
}
