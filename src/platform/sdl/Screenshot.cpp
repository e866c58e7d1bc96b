#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <memory>
#include <span>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SavePaths.h"
#include "platform/Scene.h"
#include "platform/ViewMapping.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

namespace {

// A screenshot larger than this is a slip (a swapped or garbage size), not a wish.
constexpr int kMaxSide = 16384;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

/// An SDL stream that hands every write to the file. SDL_image's PNG writer does not always pass
/// a failed write on, so the file keeps the first failure for the caller to check at the end.
SDL_RWops* OpenFileStream(AtomicFile& file) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &file;
  stream->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<AtomicFile*>(self->hidden.unknown.data1)->size());
  };
  stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is meaningful for a file written front to back.
    if (offset != 0 || (whence != RW_SEEK_CUR && whence != RW_SEEK_END)) {
      return SDL_SetError("seek on a file written front to back");
    }
    return static_cast<Sint64>(static_cast<AtomicFile*>(self->hidden.unknown.data1)->size());
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* sink = static_cast<AtomicFile*>(self->hidden.unknown.data1);
    return sink->Write(std::span(static_cast<const std::uint8_t*>(data), size * count)) ? count : 0;
  };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

}  // namespace

bool WriteScreenshot(const Scene& scene, Resources& resources, Log& log, const std::string& pngPath, int width,
                     int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    log.TellWarning(fmt::format("Screenshot not written: {}x{} is not a usable size", width, height));
    return false;
  }
  if (!EnsureImageLibrary(log)) {
    log.TellWarning("Screenshot not written: no PNG support");
    return false;
  }

  AtomicFile file(pngPath);
  if (!file.ok()) {
    log.TellWarning("Screenshot not written: " + file.error());
    return false;
  }

  // No alpha channel: blending must not leave see-through pixels in the file.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (frame == nullptr) {
    log.TellWarning(std::string("Screenshot not written: no frame: ") + SDL_GetError());
    return false;
  }
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(frame.get()));
  if (renderer == nullptr) {
    log.TellWarning(std::string("Screenshot not written: no software renderer: ") + SDL_GetError());
    return false;
  }

  // The drawing's caches hold textures of this renderer: they go first.
  {
    SdlRenderer drawing(renderer.get(), resources, log);
    drawing.Draw(scene, LetterboxViewport(width, height, scene.screen()));
    SDL_RenderPresent(renderer.get());
  }

  // Encoded straight into the file beside the target, which replaces the target only when every
  // byte is on the disk: a full disk leaves the old file, never a truncated PNG. A write that
  // failed is the better reason, and the commit reports it.
  if (IMG_SavePNG_RW(frame.get(), OpenFileStream(file), 1) != 0 && file.ok()) {
    log.TellWarning("Screenshot not written to " + pngPath + ": " + IMG_GetError());
    return false;
  }
  if (!file.Commit()) {
    log.TellWarning("Screenshot not written: " + file.error());
    return false;
  }
  return true;
}

bool WritePlayerScreenshot(const Scene& scene, Resources& resources, Log& log, const std::string& pngPath,
                           const std::filesystem::path& savePath) {
  if (NamesSaveFile(pngPath, savePath)) {
    log.TellWarning("Screenshot not written: " + pngPath + " is the save " + savePath.string() +
                    " or a file kept beside it; name another file for the screenshot");
    return false;
  }
  const Screen screen = scene.screen();
  return WriteScreenshot(scene, resources, log, pngPath, screen.width, screen.height);
}

}  // namespace platform
