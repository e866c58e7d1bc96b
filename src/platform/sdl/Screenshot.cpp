#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <memory>

#include "platform/Log.h"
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

  if (IMG_SavePNG(frame.get(), pngPath.c_str()) != 0) {
    log.TellWarning("Screenshot not written to " + pngPath + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
