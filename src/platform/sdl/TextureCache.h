#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Math.h"

namespace platform {

class Log;
class Resources;

/// Image resources as textures of one renderer, loaded on first use and kept by resource name.
/// A missing or damaged image is logged once and remembered as missing, so callers can draw
/// their fallback every frame without the disk being searched again. Borrows the renderer,
/// resources and log; the renderer must outlive the cache.
class TextureCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;  ///< null: the image is missing
    int width = 0;
    int height = 0;
  };

  TextureCache(SDL_Renderer* renderer, Resources& resources, Log& log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The picture of the resource; its texture is null when the image cannot be had.
  const Picture& Get(const std::string& name);
  void Clear();

 private:
  Picture Load(const std::string& name);

  SDL_Renderer* renderer_;
  Resources& resources_;
  Log& log_;
  std::unordered_map<std::string, Picture> pictures_;
};

}  // namespace platform

namespace platform {

/// Draws the picture over `target` (viewport pixels), tinted by `tint` (alpha included), turned
/// `degrees` counter-clockwise about its centre and flipped as asked. Returns false, drawing
/// nothing, when the picture has no texture.
bool DrawPicture(SDL_Renderer* renderer, const TextureCache::Picture& picture, const SDL_FRect& target, Color tint,
                 float degrees = 0.0f, SDL_RendererFlip flip = SDL_FLIP_NONE);

}  // namespace platform
