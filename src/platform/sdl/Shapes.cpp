/*
 * Turns rectangles, ellipses and rounded rectangles into SDL draw calls. Upright rectangles go
 * straight to SDL; the other shapes gather an outline with one outward normal per point, and
 * FillFeathered turns that into a triangle mesh. The outline, vertex and index buffers are shared
 * by all shapes, so each one clears the outline and normals before adding points and fills before
 * the next begins.
 */
#include "platform/sdl/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kFeather = 0.5f;  ///< half the width of the soft edge, in pixels

// Enough segments that the polygon strays at most a quarter pixel from the true curve.
int SegmentsForArc(float radius, float radians) {
  // At a radius of one pixel or less, one segment per 45 degrees is enough.
  if (radius <= 1.0f) return std::max(2, static_cast<int>(std::ceil(radians / (std::numbers::pi_v<float> / 4))));
  // A chord spanning angle a strays radius * (1 - cos(a / 2)) from its arc; solving that for 0.25
  // gives the step. Radius 100 gives about 0.141 radians, so 45 segments for a full circle.
  const float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.25f / radius));
  const int segments = static_cast<int>(std::ceil(radians / std::max(step, 0.01f)));
  return std::clamp(segments, 2, 128);
}

std::uint8_t Channel(float value) {
  // Rounds to nearest, so 0.5 becomes 128; clamping first keeps the cast from wrapping.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SDL_Color ToSdlColor(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

void ShapePainter::FillRect(const SDL_FRect& rect, SDL_Color color) {
  if (color.a == 0 || rect.w <= 0.0f || rect.h <= 0.0f) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void ShapePainter::FillRotatedRect(SDL_FPoint centre, float width, float height, float degrees, SDL_Color color) {
  // Whole turns such as 360 or -720 also take the plain path, which has no feather.
  if (std::fmod(std::fabs(degrees), 360.0f) < 0.01f) {
    FillRect({centre.x - width / 2, centre.y - height / 2, width, height}, color);
    return;
  }
  // Screen y points down, so a counter-clockwise turn on screen is a negative angle here.
  const float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const SDL_FPoint corners[4] = {
      {-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2}, {-width / 2, height / 2}};
  outline_.clear();
  normals_.clear();
  for (const SDL_FPoint& corner : corners) {
    // The normal runs along the diagonal from the centre through the corner; a rectangle of zero
    // size has no such direction and gets a zero normal instead of a division by zero.
    const float length = std::hypot(corner.x, corner.y);
    const SDL_FPoint rotated{corner.x * c - corner.y * s, corner.x * s + corner.y * c};
    AddOutlinePoint({centre.x + rotated.x, centre.y + rotated.y},
                    {length > 0 ? rotated.x / length : 0.0f, length > 0 ? rotated.y / length : 0.0f});
  }
  FillFeathered(centre, color);
}

void ShapePainter::FillEllipse(SDL_FPoint centre, float radiusX, float radiusY, SDL_Color color) {
  if (color.a == 0 || radiusX <= 0.0f || radiusY <= 0.0f) return;
  // At least 12 segments, so that tiny circles still look round.
  const int segments = std::max(12, SegmentsForArc(std::max(radiusX, radiusY), 2 * std::numbers::pi_v<float>));
  outline_.clear();
  normals_.clear();
  for (int i = 0; i < segments; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const float cx = std::cos(angle);
    const float sy = std::sin(angle);
    // The ellipse's normal is its gradient: (x / rx^2, y / ry^2).
    const float nx = cx / radiusX;
    const float ny = sy / radiusY;
    // With radii 20 and 10, the point at 45 degrees gets the normal (0.45, 0.89), leaning towards
    // the flatter side. The radii were checked above, so nothing here divides by zero.
    const float length = std::hypot(nx, ny);
    AddOutlinePoint({centre.x + cx * radiusX, centre.y + sy * radiusY}, {nx / length, ny / length});
  }
  FillFeathered(centre, color);
}

void ShapePainter::FillRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color) {
  // A 20 by 8 rectangle asked for radius 10 gets 4, making its short ends half circles. An empty
  // rectangle ends up below 1 and is left to FillRect, which rejects it.
  radius = std::min({radius, rect.w / 2, rect.h / 2});
  if (radius < 1.0f) {
    FillRect(rect, color);
    return;
  }
  if (color.a == 0) return;

  // Four quarter arcs, clockwise on screen from the top-right corner.
  const int segments = SegmentsForArc(radius, std::numbers::pi_v<float> / 2);
  const SDL_FPoint arcCentres[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                    {rect.x + rect.w - radius, rect.y + rect.h - radius},
                                    {rect.x + radius, rect.y + rect.h - radius},
                                    {rect.x + radius, rect.y + radius}};
  outline_.clear();
  normals_.clear();
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -std::numbers::pi_v<float> / 2 + static_cast<float>(corner) * std::numbers::pi_v<float> / 2;
    // Both ends of the arc are included; the straight sides come from joining one corner's last
    // point to the next corner's first.
    for (int i = 0; i <= segments; ++i) {
      const float angle = start + std::numbers::pi_v<float> / 2 * static_cast<float>(i) / static_cast<float>(segments);
      const SDL_FPoint normal{std::cos(angle), std::sin(angle)};
      AddOutlinePoint({arcCentres[corner].x + normal.x * radius, arcCentres[corner].y + normal.y * radius}, normal);
    }
  }
  FillFeathered({rect.x + rect.w / 2, rect.y + rect.h / 2}, color);
}

void ShapePainter::AddOutlinePoint(SDL_FPoint point, SDL_FPoint normal) {
  outline_.push_back(point);
  normals_.push_back(normal);
}

void ShapePainter::FillFeathered(SDL_FPoint centre, SDL_Color color) {
  const int count = static_cast<int>(outline_.size());
  if (count < 3) return;
  // Same colour with zero alpha, so the feather fades out without shifting towards black.
  const SDL_Color clear{color.r, color.g, color.b, 0};

  // Vertex 0 is the centre; each outline point gives an opaque vertex half a pixel inside the
  // edge and a transparent one half a pixel outside it.
  vertices_.clear();
  vertices_.push_back({centre, color, {0, 0}});
  for (int i = 0; i < count; ++i) {
    const SDL_FPoint p = outline_[i];
    const SDL_FPoint n = normals_[i];
    vertices_.push_back({{p.x - n.x * kFeather, p.y - n.y * kFeather}, color, {0, 0}});
    vertices_.push_back({{p.x + n.x * kFeather, p.y + n.y * kFeather}, clear, {0, 0}});
  }

  // The solid fan, then the feather ring as two triangles per edge.
  indices_.clear();
  for (int i = 0; i < count; ++i) {
    const int inner = 1 + 2 * i;
    // Outline point i owns vertices 1 + 2i (inner) and 2 + 2i (outer). The modulo closes the ring:
    // with 4 points, the last one joins back to vertex 1.
    const int nextInner = 1 + 2 * ((i + 1) % count);
    indices_.insert(indices_.end(), {0, inner, nextInner});
    indices_.insert(indices_.end(), {inner, inner + 1, nextInner});
    indices_.insert(indices_.end(), {nextInner, inner + 1, nextInner + 1});
  }

  // Geometry without a texture uses the draw blend mode, and the feather's transparent vertices
  // need blending to fade.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

}  // namespace platform
