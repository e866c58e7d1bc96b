// Draws the two sound-switch icons as PNG files: a white speaker with two sound waves
// (button_sound.png) and the same speaker with a cross (button_sound_off.png), on a transparent
// background. Each pixel's alpha is the share of 4 x 4 sample points inside the shape, which
// gives clean anti-aliased edges without any drawing library.
// Usage: draw_icons [output folder]   (default: the source tree's assets)

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr int kSize = 256;
constexpr int kSamplesPerAxis = 4;

/// A point of the icon in units of its width: (0, 0) top left, (1, 1) bottom right.
struct Point {
  double x;
  double y;
};

using Shape = std::function<bool(Point)>;

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double along = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {a.x + along * dx, a.y + along * dy});
}

/// Inside a convex polygon given clockwise on screen (y down).
bool InsideConvex(Point p, std::initializer_list<Point> corners) {
  const Point* c = corners.begin();
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = c[i];
    const Point b = c[(i + 1) % n];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0) return false;
  }
  return true;
}

bool InsideRoundedRect(Point p, Point topLeft, Point bottomRight, double radius) {
  const double cx = std::clamp(p.x, topLeft.x + radius, bottomRight.x - radius);
  const double cy = std::clamp(p.y, topLeft.y + radius, bottomRight.y - radius);
  return Distance(p, {cx, cy}) <= radius;
}

/// A stroke along a circle arc from -halfAngle to +halfAngle about the +x axis, with round ends.
bool OnArc(Point p, Point centre, double radius, double halfAngle, double width) {
  const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
  if (std::fabs(angle) <= halfAngle) return std::fabs(Distance(p, centre) - radius) <= width / 2.0;
  const Point top{centre.x + radius * std::cos(halfAngle), centre.y - radius * std::sin(halfAngle)};
  const Point bottom{top.x, centre.y + radius * std::sin(halfAngle)};
  return Distance(p, top) <= width / 2.0 || Distance(p, bottom) <= width / 2.0;
}

// ---------------------------------------------------------------------------------------------
// The icons: the speaker sits left of centre, leaving the right half for the waves or the cross.

bool Speaker(Point p) {
  const bool body = InsideRoundedRect(p, {0.10, 0.38}, {0.28, 0.62}, 0.025);
  const bool cone = InsideConvex(p, {{0.26, 0.38}, {0.50, 0.18}, {0.50, 0.82}, {0.26, 0.62}});
  const bool rim = InsideRoundedRect(p, {0.46, 0.18}, {0.52, 0.82}, 0.03);
  return body || cone || rim;
}

bool SpeakerWithWaves(Point p) {
  constexpr double kHalfAngle = std::numbers::pi / 4.0;
  const Point mouth{0.52, 0.50};
  return Speaker(p) || OnArc(p, mouth, 0.14, kHalfAngle, 0.06) || OnArc(p, mouth, 0.28, kHalfAngle, 0.06);
}

bool SpeakerWithCross(Point p) {
  constexpr double kHalf = 0.13;
  constexpr double kWidth = 0.07;
  const Point centre{0.75, 0.50};
  const bool falling =
      DistanceToSegment(p, {centre.x - kHalf, centre.y - kHalf}, {centre.x + kHalf, centre.y + kHalf}) <= kWidth / 2;
  const bool rising =
      DistanceToSegment(p, {centre.x - kHalf, centre.y + kHalf}, {centre.x + kHalf, centre.y - kHalf}) <= kWidth / 2;
  return Speaker(p) || falling || rising;
}

// ---------------------------------------------------------------------------------------------
// Drawing and saving

std::uint8_t Coverage(const Shape& shape, int px, int py) {
  int inside = 0;
  for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
    for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
      const Point p{(px + (sx + 0.5) / kSamplesPerAxis) / kSize, (py + (sy + 0.5) / kSamplesPerAxis) / kSize};
      if (shape(p)) ++inside;
    }
  }
  return static_cast<std::uint8_t>((inside * 255 + kSamplesPerAxis * kSamplesPerAxis / 2) /
                                   (kSamplesPerAxis * kSamplesPerAxis));
}

bool DrawIcon(const Shape& shape, const std::filesystem::path& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    std::fprintf(stderr, "Cannot create a surface: %s\n", SDL_GetError());
    return false;
  }

  // White everywhere; only the alpha carries the shape, so edges blend cleanly on any colour.
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < kSize; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* pixel = row + 4 * x;
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = Coverage(shape, x, y);
    }
  }

  const bool saved = IMG_SavePNG(surface, path.string().c_str()) == 0;
  if (saved) {
    std::printf("%s: %d x %d\n", path.string().c_str(), kSize, kSize);
  } else {
    std::fprintf(stderr, "Cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
  }
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(PELLOQUAY_SOURCE_ASSETS);
  const bool drawn = DrawIcon(SpeakerWithWaves, folder / "button_sound.png") &&
                     DrawIcon(SpeakerWithCross, folder / "button_sound_off.png");
  return drawn ? 0 : 1;
}
