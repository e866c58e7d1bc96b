#pragma once

#include <SDL.h>

#include <vector>

#include "platform/Math.h"

namespace platform {

/// The colour as SDL bytes, each channel clamped to [0, 1] first.
SDL_Color ToSdlColor(Color color);

/// Filled shapes in the renderer's current viewport, alpha-blended. Curved edges get a one-pixel
/// feather (a ring whose outer vertices are transparent) so circles and rounded corners look
/// anti-aliased on every backend, the software one included. Borrows the renderer; keeps scratch
/// buffers between calls so drawing hundreds of shapes a frame allocates nothing.
class ShapePainter {
 public:
  explicit ShapePainter(SDL_Renderer* renderer) : renderer_(renderer) {}

  void FillRect(const SDL_FRect& rect, SDL_Color color);
  /// A rectangle of the given size centred on `centre`, turned `degrees` counter-clockwise as
  /// seen on screen.
  void FillRotatedRect(SDL_FPoint centre, float width, float height, float degrees, SDL_Color color);
  void FillEllipse(SDL_FPoint centre, float radiusX, float radiusY, SDL_Color color);
  /// Corners rounded with `radius` pixels (clamped to half the shorter side); a radius under a
  /// pixel gives a plain rectangle.
  void FillRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);

 private:
  /// Fills the convex outline gathered in `outline_` around `centre`, feathered along
  /// `normals_` (outward, one per outline point).
  void FillFeathered(SDL_FPoint centre, SDL_Color color);
  void AddOutlinePoint(SDL_FPoint point, SDL_FPoint normal);

  SDL_Renderer* renderer_;
  std::vector<SDL_FPoint> outline_;
  std::vector<SDL_FPoint> normals_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform
