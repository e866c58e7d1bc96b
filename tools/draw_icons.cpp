// Draws the interface icons as PNG files on a transparent background:
//   button_sound.png, button_sound_off.png   a white speaker with two sound waves, or with a cross
//   icons/balls.png, boosts.png, prestige.png, levels.png   the bottom bar's four buttons (a ball, a
//       lightning bolt, a crown, a grid of blocks), white; each also as <name>_active.png, in the
//       accent gold with a soft glow, for the button of the open panel
//   icons/settings.png   a white gear
//   icons/gem.png   a white square standing on a corner, as a gem stands on the field; the store
//       tints it in the gem colour
//   packaging/icons/hicolor/<N>x<N>/apps/pelloquay.png   the application icon for the desktop's
//       menus and task bar, in colour: a ball flying up at a wall of blocks with one knocked out
//   icons/app.png   the same application icon at 128 x 128, among the assets, for the running
//       window's own icon (an installed game has only its assets to find it in)
// Each pixel's alpha is the share of 4 x 4 sample points inside the shape, which gives clean
// anti-aliased edges without any drawing library. The output depends only on the numbers here, and
// a file is rewritten only when its pixels change.
// Usage: draw_icons [assets folder [application icon folder]]
//   (default: the source tree's assets and packaging/icons/hicolor)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "authoring/RgbaImage.h"
#include "authoring/WriteIfChanged.h"

namespace {

constexpr int kSoundIconSize = 256;
constexpr int kBarIconSize = 128;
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

/// Inside any simple polygon (even-odd rule), for the shapes that are not convex.
bool InsidePolygon(Point p, std::initializer_list<Point> corners) {
  bool inside = false;
  const Point* c = corners.begin();
  const std::size_t n = corners.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const bool crosses = (c[i].y > p.y) != (c[j].y > p.y);
    if (crosses && p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x) inside = !inside;
  }
  return inside;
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
// The bottom bar's icons and the gear. Each keeps a margin of about a tenth of the icon so the
// active variant's glow is not cut off at the edge.

/// A ball flying right: a disc with a curved shine cut out of it and two speed lines behind it.
bool Ball(Point p) {
  const Point centre{0.58, 0.52};
  const bool disc = Distance(p, centre) <= 0.28;
  const bool shine = std::fabs(Distance(p, centre) - 0.19) <= 0.035 && p.x < centre.x - 0.04 && p.y < centre.y - 0.04;
  const bool upperLine = DistanceToSegment(p, {0.12, 0.40}, {0.24, 0.40}) <= 0.035;
  const bool lowerLine = DistanceToSegment(p, {0.08, 0.56}, {0.24, 0.56}) <= 0.035;
  const bool shortLine = DistanceToSegment(p, {0.16, 0.72}, {0.26, 0.72}) <= 0.035;
  return (disc && !shine) || upperLine || lowerLine || shortLine;
}

bool LightningBolt(Point p) {
  return InsidePolygon(p, {{0.60, 0.08}, {0.24, 0.56}, {0.47, 0.56}, {0.38, 0.92}, {0.77, 0.42}, {0.53, 0.42}});
}

/// A crown: a band, three points each with a ball on top, and a gem cut out of the band.
bool Crown(Point p) {
  const bool body = InsidePolygon(
      p, {{0.16, 0.34}, {0.34, 0.56}, {0.50, 0.28}, {0.66, 0.56}, {0.84, 0.34}, {0.78, 0.72}, {0.22, 0.72}});
  const bool band = InsideRoundedRect(p, {0.20, 0.76}, {0.80, 0.86}, 0.03);
  const bool balls =
      Distance(p, {0.16, 0.30}) <= 0.055 || Distance(p, {0.50, 0.23}) <= 0.055 || Distance(p, {0.84, 0.30}) <= 0.055;
  const bool gem = Distance(p, {0.50, 0.60}) <= 0.055;
  return (body && !gem) || band || balls;
}

/// Three by three blocks, the field's pixel-art picture in miniature.
bool BlockGrid(Point p) {
  constexpr double kStart = 0.14;
  constexpr double kPitch = 0.25;
  constexpr double kBlock = 0.21;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Point topLeft{kStart + column * kPitch, kStart + row * kPitch};
      if (InsideRoundedRect(p, topLeft, {topLeft.x + kBlock, topLeft.y + kBlock}, 0.04)) return true;
    }
  }
  return false;
}

/// A gear of eight teeth around a ring with a round hole.
bool Gear(Point p) {
  constexpr int kTeeth = 8;
  const Point centre{0.50, 0.50};
  const double radius = Distance(p, centre);
  if (radius <= 0.13) return false;
  if (radius <= 0.30) return true;
  if (radius > 0.40) return false;
  // A tooth is a band around a spoke direction, of constant width so its sides stay straight.
  const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
  const double spoke = std::round(angle / (2.0 * std::numbers::pi / kTeeth)) * (2.0 * std::numbers::pi / kTeeth);
  const double across = std::fabs(-(p.x - centre.x) * std::sin(spoke) + (p.y - centre.y) * std::cos(spoke));
  return across <= 0.075;
}

/// A square turned to stand on a corner: the gem the field shows, as a flat icon.
bool Gem(Point p) { return std::fabs(p.x - 0.5) + std::fabs(p.y - 0.5) <= 0.46; }

// ---------------------------------------------------------------------------------------------
// Drawing and saving

/// How one file is drawn: its side in pixels, its colour and whether it glows.
struct Style {
  int size;
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  bool glow;
};

constexpr Style kSoundStyle{kSoundIconSize, 255, 255, 255, false};
constexpr Style kBarStyle{kBarIconSize, 255, 255, 255, false};
/// The accent gold of the interface, for the button whose panel is open.
constexpr Style kActiveStyle{kBarIconSize, 255, 200, 61, true};

std::uint8_t Coverage(const Shape& shape, int size, int px, int py) {
  int inside = 0;
  for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
    for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
      const Point p{(px + (sx + 0.5) / kSamplesPerAxis) / size, (py + (sy + 0.5) / kSamplesPerAxis) / size};
      if (shape(p)) ++inside;
    }
  }
  return static_cast<std::uint8_t>((inside * 255 + kSamplesPerAxis * kSamplesPerAxis / 2) /
                                   (kSamplesPerAxis * kSamplesPerAxis));
}

/// The shape's alpha, one byte a pixel, rows top first.
std::vector<std::uint8_t> AlphaOf(const Shape& shape, int size) {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) alpha[static_cast<std::size_t>(y) * size + x] = Coverage(shape, size, x, y);
  }
  return alpha;
}

/// Adds a halo: the shape blurred (a box average over a square of 2 x kRadius + 1 pixels) at a
/// fraction of its strength, under the sharp shape. Same colour, so only the alpha grows.
void AddGlow(std::vector<std::uint8_t>& alpha, int size) {
  constexpr int kRadius = 6;
  constexpr double kStrength = 0.55;
  std::vector<std::uint8_t> glowing = alpha;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum = 0;
      int count = 0;
      for (int dy = -kRadius; dy <= kRadius; ++dy) {
        for (int dx = -kRadius; dx <= kRadius; ++dx) {
          const int sx = x + dx;
          const int sy = y + dy;
          ++count;
          if (sx >= 0 && sy >= 0 && sx < size && sy < size) sum += alpha[static_cast<std::size_t>(sy) * size + sx];
        }
      }
      const double sharp = alpha[static_cast<std::size_t>(y) * size + x] / 255.0;
      const double halo = kStrength * sum / (255.0 * count);
      glowing[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>(std::lround(255.0 * (sharp + halo * (1.0 - sharp))));
    }
  }
  alpha = std::move(glowing);
}

bool Save(const RgbaImage& image, const std::filesystem::path& path) {
  std::string error;
  const std::optional<std::vector<std::uint8_t>> png = EncodePng(image, error);
  const WriteOutcome outcome = png ? WriteIfChanged(path, *png, error) : WriteOutcome::Failed;
  if (outcome == WriteOutcome::Failed) {
    std::fprintf(stderr, "Cannot write %s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  std::printf("%s %s: %d x %d\n", outcome == WriteOutcome::Written ? "wrote" : "unchanged", path.string().c_str(),
              image.width, image.height);
  return true;
}

bool DrawIcon(const Shape& shape, const std::filesystem::path& path, const Style& style) {
  const int size = style.size;
  RgbaImage image(size, size);

  // One colour everywhere; only the alpha carries the shape, so edges blend cleanly on any colour.
  std::vector<std::uint8_t> alpha = AlphaOf(shape, size);
  if (style.glow) AddGlow(alpha, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* pixel = image.At(x, y);
      pixel[0] = style.red;
      pixel[1] = style.green;
      pixel[2] = style.blue;
      pixel[3] = alpha[static_cast<std::size_t>(y) * size + x];
    }
  }

  return Save(image, path);
}

/// A bottom-bar button's icon, plain and active.
bool DrawBarIcon(const Shape& shape, const std::filesystem::path& folder, const std::string& name) {
  return DrawIcon(shape, folder / (name + ".png"), kBarStyle) &&
         DrawIcon(shape, folder / (name + "_active.png"), kActiveStyle);
}

// ---------------------------------------------------------------------------------------------
// The application icon. Unlike the interface icons it is seen on any desktop background, so it
// brings its own: the field's dark teal in a rounded square. Its layers are painted in order, each
// over the ones before.

/// One shape of a picture in one colour.
struct Layer {
  Shape shape;
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

/// Paints the layer over what the image holds ("over" compositing in straight alpha).
void PaintOver(RgbaImage& image, const Layer& layer) {
  const std::uint8_t colour[3] = {layer.red, layer.green, layer.blue};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const double cover = Coverage(layer.shape, image.width, x, y) / 255.0;
      if (cover == 0.0) continue;
      std::uint8_t* pixel = image.At(x, y);
      const double below = pixel[3] / 255.0 * (1.0 - cover);
      const double alpha = cover + below;
      for (int channel = 0; channel < 3; ++channel) {
        pixel[channel] =
            static_cast<std::uint8_t>(std::lround((colour[channel] * cover + pixel[channel] * below) / alpha));
      }
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * alpha));
    }
  }
}

bool AppBackground(Point p) { return InsideRoundedRect(p, {0.03, 0.03}, {0.97, 0.97}, 0.20); }

/// The block of the wall at (column, row), three by two, as a rounded square.
bool WallBlock(Point p, int column, int row) {
  constexpr double kStart = 0.155;
  constexpr double kPitch = 0.235;
  constexpr double kBlock = 0.20;
  const Point topLeft{kStart + column * kPitch, 0.13 + row * kPitch};
  return InsideRoundedRect(p, topLeft, {topLeft.x + kBlock, topLeft.y + kBlock}, 0.035);
}

/// The ball below the wall, flying up and to the left into the gap it knocked in it, with speed
/// lines behind it: three strokes along its path, the middle one longest.
constexpr Point kAppBall{0.52, 0.63};
constexpr double kAppBallRadius = 0.11;
/// The way back along its path, down and to the right (a unit vector), and across it.
constexpr Point kAppBehind{0.5, 0.866};
constexpr Point kAppAcross{0.866, -0.5};

bool AppBall(Point p) { return Distance(p, kAppBall) <= kAppBallRadius; }

bool AppSpeedLine(Point p, double offset, double length) {
  const double start = kAppBallRadius + 0.04;
  auto along = [offset](double distance) {
    return Point{kAppBall.x + kAppBehind.x * distance + kAppAcross.x * offset,
                 kAppBall.y + kAppBehind.y * distance + kAppAcross.y * offset};
  };
  return DistanceToSegment(p, along(start), along(start + length)) <= 0.0225;
}

bool AppBallTrail(Point p) {
  return AppSpeedLine(p, -0.075, 0.12) || AppSpeedLine(p, 0.0, 0.18) || AppSpeedLine(p, 0.075, 0.12);
}

/// A curved shine on the ball's upper left, as on the bar's ball icon.
bool AppBallShine(Point p) {
  const double fromCentre = Distance(p, kAppBall);
  return std::fabs(fromCentre - 0.07) <= 0.02 && p.x < kAppBall.x - 0.02 && p.y < kAppBall.y - 0.02;
}

RgbaImage PaintAppIcon(int size) {
  // The block colours are the interface's accent gold, gem blue and money green with a pink from
  // the level pictures; the knocked-out block is the middle of the lower row.
  const Layer layers[] = {
      {AppBackground, 18, 48, 54},
      {[](Point p) { return WallBlock(p, 0, 0); }, 236, 84, 132},
      {[](Point p) { return WallBlock(p, 1, 0); }, 255, 196, 64},
      {[](Point p) { return WallBlock(p, 2, 0); }, 110, 220, 255},
      {[](Point p) { return WallBlock(p, 0, 1); }, 110, 220, 255},
      {[](Point p) { return WallBlock(p, 2, 1); }, 140, 235, 140},
      {AppBallTrail, 255, 196, 64},
      {AppBall, 244, 246, 252},
      {AppBallShine, 190, 196, 214},
  };
  RgbaImage image(size, size);
  for (const Layer& layer : layers) PaintOver(image, layer);
  return image;
}

/// The sizes desktops look up in the hicolor theme, from the menu's smallest to a store page's.
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

/// The running window's icon: large enough for a task bar on a high-density screen, small enough
/// that the window manager scales it down cleanly.
constexpr int kWindowIconSize = 128;

bool DrawAppIcons(const std::filesystem::path& hicolor) {
  for (const int size : kAppIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!Save(PaintAppIcon(size), hicolor / folder / "apps" / "pelloquay.png")) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(PELLOQUAY_SOURCE_ASSETS);
  const std::filesystem::path icons = folder / "icons";
  const bool drawn = DrawIcon(SpeakerWithWaves, folder / "button_sound.png", kSoundStyle) &&
                     DrawIcon(SpeakerWithCross, folder / "button_sound_off.png", kSoundStyle) &&
                     DrawBarIcon(Ball, icons, "balls") && DrawBarIcon(LightningBolt, icons, "boosts") &&
                     DrawBarIcon(Crown, icons, "prestige") && DrawBarIcon(BlockGrid, icons, "levels") &&
                     DrawIcon(Gear, icons / "settings.png", kBarStyle) && DrawIcon(Gem, icons / "gem.png", kBarStyle) &&
                     Save(PaintAppIcon(kWindowIconSize), icons / "app.png");
  const std::filesystem::path hicolor =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::path(PELLOQUAY_SOURCE_ASSETS).parent_path() / "packaging" / "icons" / "hicolor";
  const bool appIconsDrawn = DrawAppIcons(hicolor);
  return drawn && appIconsDrawn ? 0 : 1;
}
