#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/ViewMapping.h"
#include "platform/sdl/Shapes.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"

namespace platform {

class Log;
class Resources;
class Scene;
class Sprite;

/// Draws a scene into an SDL renderer: the letterbox black, the viewport dark, then the world
/// (sprites by order and creation, then particle bursts) through a camera 20 units tall, then
/// each canvas's widget tree on top, in the canvases' creation order. It only reads the scene;
/// game code never draws.
///
/// Borrows the renderer, resources and log, all of which must outlive it. The caches of text,
/// fonts and pictures belong to this renderer's textures: make one SdlRenderer per SDL_Renderer
/// and destroy it before the SDL_Renderer.
class SdlRenderer {
 public:
  /// The field's colour, also what shows wherever nothing is drawn inside the viewport.
  // A muted petrol chosen against the level pictures' palette: no picture colour lies within
  // 12 CIELAB units of it and under 1% of the blocks within 20, so dark outlines, greys and
  // light colours all stand out from it (the navy it replaced was that close to 18% of them).
  static constexpr Color kBackground = Color::Rgba8(30, 88, 100);

  SdlRenderer(SDL_Renderer* renderer, Resources& resources, Log& log);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Draws one frame with the game in `viewport` (pixels of the render target). Leaves the
  /// renderer's viewport and clip rectangle reset; presenting is the caller's business.
  void Draw(const Scene& scene, PixelRect viewport);

  /// Drops every cached texture: after the renderer reports its textures lost (a device reset).
  void ForgetTextures();

 private:
  struct SpriteEntry {
    int order;
    std::uint64_t creation;
    const Sprite* sprite;
  };

  void DrawSprites(const Scene& scene, const ViewMapping& mapping);
  void DrawSprite(const Sprite& sprite, const ViewMapping& mapping);
  void DrawLabel(const Sprite& sprite, SDL_FPoint centre, float width, float height, float degrees);
  void DrawBursts(const Scene& scene, const ViewMapping& mapping);

  SDL_Renderer* renderer_;
  ShapePainter shapes_;
  TextCache text_;
  TextureCache pictures_;
  std::vector<SpriteEntry> sprites_;  ///< reused every frame
};

}  // namespace platform
