#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/SdlTypes.h"

namespace platform {

namespace {

// A label keeps a little air on each side of its sprite, as block numbers do.
constexpr float kLabelWidthFraction = 0.9f;
constexpr int kSmallestLabelPixels = 4;

/// The edge's tint laid over the sprite's colour, as opaque as the sprite itself: the band must
/// not show what lies under the sprite.
SDL_Color EdgeColor(const Sprite& sprite) {
  const Color base = sprite.color;
  const Color tint = sprite.edgeColor;
  const float t = std::clamp(tint.a, 0.0f, 1.0f);
  return ToSdlColor(
      {base.r + (tint.r - base.r) * t, base.g + (tint.g - base.g) * t, base.b + (tint.b - base.b) * t, base.a});
}

/// Whether a shape of this size at this centre could touch the viewport at all.
bool MayBeVisible(SDL_FPoint centre, float width, float height, const ViewMapping& mapping) {
  const float reach = std::max(width, height);
  return centre.x + reach >= 0.0f && centre.y + reach >= 0.0f &&
         centre.x - reach <= static_cast<float>(mapping.viewport.width) &&
         centre.y - reach <= static_cast<float>(mapping.viewport.height);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Resources& resources, Log& log)
    : renderer_(renderer), shapes_(renderer), text_(renderer, log), pictures_(renderer, resources, log) {}

void SdlRenderer::ForgetTextures() {
  text_.Clear();
  pictures_.Clear();
}

void SdlRenderer::Draw(const Scene& scene, PixelRect viewport) {
  // The letterbox: a clear covers the whole target whatever the viewport says.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (viewport.width <= 0 || viewport.height <= 0) return;

  // From here on everything is in viewport pixels, and nothing spills into the letterbox.
  const SDL_Rect sdlViewport = ToSdlRect(viewport);
  SDL_RenderSetViewport(renderer_, &sdlViewport);
  const ViewMapping mapping{viewport};
  shapes_.FillRect({0.0f, 0.0f, static_cast<float>(viewport.width), static_cast<float>(viewport.height)},
                   ToSdlColor(kBackground));

  // The world, then the interface over it: every canvas, a later one over an earlier one.
  DrawSprites(scene, mapping);
  DrawBursts(scene, mapping);
  for (const Canvas* canvas : scene.FindComponents<Canvas>()) {
    if (canvas->enabled) CanvasPainter(renderer_, shapes_, text_, pictures_, mapping).Draw(*canvas);
  }

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderer::DrawSprites(const Scene& scene, const ViewMapping& mapping) {
  sprites_.clear();
  for (const auto& object : scene.Objects()) {
    if (!Scene::IsLive(*object)) continue;
    for (const auto& component : object->Components()) {
      const auto* sprite = dynamic_cast<const Sprite*>(component.get());
      if (sprite != nullptr && sprite->enabled) sprites_.push_back({sprite->order, object->Id(), sprite});
    }
  }
  // Stable: two sprites on one object keep the order they were added in.
  std::stable_sort(sprites_.begin(), sprites_.end(), [](const SpriteEntry& a, const SpriteEntry& b) {
    return a.order != b.order ? a.order < b.order : a.creation < b.creation;
  });
  for (const SpriteEntry& entry : sprites_) DrawSprite(*entry.sprite, mapping);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const ViewMapping& mapping) {
  const GameObject& object = sprite.Owner();
  const Vec3 scale = object.LossyScale();
  const float ppu = mapping.PixelsPerWorldUnit();
  const float width = std::fabs(sprite.size.x * scale.x) * ppu;
  const float height = std::fabs(sprite.size.y * scale.y) * ppu;
  const Vec2 position = object.Position().XY();
  const SDL_FPoint centre = ToSdlPoint(
      mapping.WorldToScreen({position.x + sprite.offset.x * scale.x, position.y + sprite.offset.y * scale.y}));
  if (!(width > 0.0f && height > 0.0f) || !MayBeVisible(centre, width, height, mapping)) return;
  const float degrees = object.localRotation;
  const float shapeDegrees = degrees + sprite.rotation;

  // The edge is the whole shape in the edge's tint; the fill then covers all but the band.
  const float edge = std::min(std::fabs(sprite.edgeWidth * scale.x), std::fabs(sprite.edgeWidth * scale.y)) * ppu;
  const bool edged = edge > 0.0f && sprite.edgeColor.a > 0.0f && sprite.shape != Sprite::Shape::Picture;
  const float fillWidth = edged ? std::max(0.0f, width - 2 * edge) : width;
  const float fillHeight = edged ? std::max(0.0f, height - 2 * edge) : height;
  const SDL_Color color = ToSdlColor(sprite.color);

  bool drawnAsCircle = sprite.shape == Sprite::Shape::Circle;
  if (sprite.shape == Sprite::Shape::Square) {
    if (edged) shapes_.FillRotatedRect(centre, width, height, shapeDegrees, EdgeColor(sprite));
    shapes_.FillRotatedRect(centre, fillWidth, fillHeight, shapeDegrees, color);
  }
  if (sprite.shape == Sprite::Shape::Picture) {
    const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    const SDL_FRect target{centre.x - width / 2, centre.y - height / 2, width, height};
    // A missing picture is reported once by the cache; a ball still shows as a ball.
    drawnAsCircle = !DrawPicture(renderer_, pictures_.Get(sprite.picture), target, sprite.color, shapeDegrees,
                                 static_cast<SDL_RendererFlip>(flip));
  }
  if (drawnAsCircle) {
    if (edged) shapes_.FillEllipse(centre, width / 2, height / 2, EdgeColor(sprite));
    shapes_.FillEllipse(centre, fillWidth / 2, fillHeight / 2, color);
  }

  if (!sprite.label.empty()) DrawLabel(sprite, centre, width, height, degrees);
}

void SdlRenderer::DrawLabel(const Sprite& sprite, SDL_FPoint centre, float width, float height, float degrees) {
  const int wanted = static_cast<int>(std::lround(std::clamp(sprite.labelHeight, 0.0f, 1.0f) * height));
  if (wanted < kSmallestLabelPixels) return;
  // Bold: the numbers on blocks must read at a glance, even small.
  const int pixelSize = text_.FitSize(sprite.label, wanted, true, width * kLabelWidthFraction);
  const SDL_FRect box{centre.x - width / 2, centre.y - height / 2, width, height};
  text_.Draw(sprite.label, TextStyle{pixelSize, true, 0, TextAlign::Center}, sprite.labelColor, box, degrees);
}

void SdlRenderer::DrawBursts(const Scene& scene, const ViewMapping& mapping) {
  const float ppu = mapping.PixelsPerWorldUnit();
  for (const auto& object : scene.Objects()) {
    if (!Scene::IsLive(*object)) continue;
    const auto* burst = object->GetEnabledComponent<const ParticleBurst>();
    if (burst == nullptr) continue;

    // The particles fade together as the burst runs out.
    const SDL_Color color = ToSdlColor(burst->color.WithAlpha(burst->color.a * burst->Remaining()));
    if (color.a == 0) continue;
    const Vec2 origin = object->Position().XY();
    for (const ParticleBurst::Particle& particle : burst->Particles()) {
      const SDL_FPoint centre = ToSdlPoint(mapping.WorldToScreen(origin + particle.offset));
      const float side = particle.size * ppu;
      shapes_.FillRect({centre.x - side / 2, centre.y - side / 2, side, side}, color);
    }
  }
}

}  // namespace platform
