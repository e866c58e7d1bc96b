#include "platform/sdl/TextureCache.h"

#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/Shapes.h"

namespace platform {

namespace {

// The game's small images are pixel art (level thumbnails, ball icons) drawn many times their
// size: smoothing them would blur their cells. Larger images are drawn near their own size and
// look better filtered.
constexpr int kPixelArtMaxSide = 128;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Resources& resources, Log& log)
    : renderer_(renderer), resources_(resources), log_(log) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [name, picture] : pictures_) {
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
  }
  pictures_.clear();
}

const TextureCache::Picture& TextureCache::Get(const std::string& name) {
  if (const auto found = pictures_.find(name); found != pictures_.end()) return found->second;
  return pictures_.emplace(name, Load(name)).first->second;
}

TextureCache::Picture TextureCache::Load(const std::string& name) {
  Picture picture;
  if (!EnsureImageLibrary(log_)) return picture;
  // Resources logs a missing or refused name itself.
  const auto path = resources_.ImagePath(name);
  if (!path) return picture;

  SDL_Surface* surface = IMG_Load(path->string().c_str());
  if (surface == nullptr) {
    log_.Warning("Image could not be read: " + path->string() + " (" + IMG_GetError() + ")");
    return picture;
  }
  picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  picture.width = surface->w;
  picture.height = surface->h;
  SDL_FreeSurface(surface);
  if (picture.texture == nullptr) {
    log_.Warning("Image texture could not be made: " + name + " (" + SDL_GetError() + ")");
    return picture;
  }

  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  const bool pixelArt = picture.width <= kPixelArtMaxSide && picture.height <= kPixelArtMaxSide;
  SDL_SetTextureScaleMode(picture.texture, pixelArt ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return picture;
}

bool DrawPicture(SDL_Renderer* renderer, const TextureCache::Picture& picture, const SDL_FRect& target, Color tint,
                 float degrees, SDL_RendererFlip flip) {
  if (picture.texture == nullptr) return false;
  const SDL_Color bytes = ToSdlColor(tint);
  if (bytes.a == 0) return true;
  SDL_SetTextureColorMod(picture.texture, bytes.r, bytes.g, bytes.b);
  SDL_SetTextureAlphaMod(picture.texture, bytes.a);
  // The plain copy when nothing turns or flips: some backends rotate even by zero the slow way.
  if (degrees == 0.0f && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer, picture.texture, nullptr, &target);
    return true;
  }
  // Screen y points down: SDL turns clockwise, the game counter-clockwise.
  SDL_RenderCopyExF(renderer, picture.texture, nullptr, &target, -degrees, nullptr, flip);
  return true;
}

}  // namespace platform
