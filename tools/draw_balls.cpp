// Draws the five ball pictures as 64 x 64 PNG files in assets/Balls, one look per kind so a player
// tells them apart while they fly:
//   ball_1  sniper     red, with a white target ring and cross hairs
//   ball_2  basic      plain light grey-white
//   ball_3  scatter    green, with lighter dots
//   ball_4  ping_pong  orange, with a thin pale seam
//   ball_5  wrecking   dark steel, a riveted band round its middle and a hard shine
// Every ball is a sphere lit from the top left, with a dark rim that keeps it readable on light
// blocks and dark walls alike. Each pixel averages 4 x 4 samples, for smooth edges; the output
// depends only on the numbers here. A file is rewritten only when its pixels change.
// Usage: draw_balls [output folder]   (default: the source tree's assets/Balls)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

#include "authoring/RgbaImage.h"
#include "authoring/WriteIfChanged.h"

namespace {

constexpr int kSize = 64;
constexpr int kSamplesPerAxis = 4;
/// The ball's radius in units of the picture's width; the rest is a margin for the smooth edge.
constexpr double kRadius = 0.47;
/// The share of the radius taken by the dark rim.
constexpr double kRimFrom = 0.90;

struct Rgb {
  double r;
  double g;
  double b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, double s) { return {c.r * s, c.g * s, c.b * s}; }

Rgb Hex(unsigned value) {
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

/// A point on the ball's face: x and y from -1 to 1 across it (y down), r its distance from the
/// centre, so a pattern can be drawn flat and then shaded as a sphere.
struct Face {
  double x;
  double y;
  double r;
};

/// The surface colour of a kind at a point of its face, before light and shade.
using Paint = std::function<Rgb(Face)>;

/// How a kind's surface takes the light.
struct Finish {
  double shininess;  ///< the specular exponent: higher is a smaller, harder spot
  double specular;   ///< the strength of that spot
  Rgb rim;           ///< the colour of the dark outline
};

struct BallKind {
  const char* file;
  Paint paint;
  Finish finish;
};

// ---------------------------------------------------------------------------------------------
// Lighting

/// Lambert shade plus a Blinn spot, from a light up and to the left of the viewer.
Rgb Lit(Rgb surface, Face face, const Finish& finish) {
  const double z = std::sqrt(std::max(0.0, 1.0 - face.r * face.r));
  const std::array<double, 3> normal{face.x, face.y, z};
  const std::array<double, 3> light{-0.48, -0.58, 0.66};
  const std::array<double, 3> half{-0.24, -0.29, 0.93};  // between the light and the viewer
  const auto dot = [&normal](const std::array<double, 3>& v) {
    return normal[0] * v[0] + normal[1] * v[1] + normal[2] * v[2];
  };
  const double diffuse = std::max(0.0, dot(light));
  const double spot = finish.specular * std::pow(std::max(0.0, dot(half)), finish.shininess);
  const Rgb shaded = Scale(surface, 0.38 + 0.72 * diffuse);
  return Mix(shaded, {1.0, 1.0, 1.0}, std::min(1.0, spot));
}

/// One sample of the picture: nothing outside the ball, the rim at its edge, the lit face inside.
bool Sample(const BallKind& kind, double u, double v, Rgb& colour) {
  const Face face{(u - 0.5) / kRadius, (v - 0.5) / kRadius, std::hypot(u - 0.5, v - 0.5) / kRadius};
  if (face.r > 1.0) return false;
  const Rgb lit = Lit(kind.paint(face), face, kind.finish);
  // The rim darkens smoothly into the edge rather than as a hard ring, like a pixel outline.
  const double rim = std::clamp((face.r - kRimFrom) / (1.0 - kRimFrom), 0.0, 1.0);
  colour = Mix(lit, kind.finish.rim, rim);
  return true;
}

RgbaImage Draw(const BallKind& kind) {
  RgbaImage image(kSize, kSize);
  constexpr int kSamples = kSamplesPerAxis * kSamplesPerAxis;
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      Rgb sum{0, 0, 0};
      int inside = 0;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          Rgb colour{};
          const double u = (px + (sx + 0.5) / kSamplesPerAxis) / kSize;
          const double v = (py + (sy + 0.5) / kSamplesPerAxis) / kSize;
          if (!Sample(kind, u, v, colour)) continue;
          sum = {sum.r + colour.r, sum.g + colour.g, sum.b + colour.b};
          ++inside;
        }
      }
      if (inside == 0) continue;
      // Straight alpha: the colour is the average over the covered samples only.
      std::uint8_t* pixel = image.At(px, py);
      pixel[0] = static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(sum.r / inside, 0.0, 1.0)));
      pixel[1] = static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(sum.g / inside, 0.0, 1.0)));
      pixel[2] = static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(sum.b / inside, 0.0, 1.0)));
      pixel[3] = static_cast<std::uint8_t>((inside * 255 + kSamples / 2) / kSamples);
    }
  }
  return image;
}

// ---------------------------------------------------------------------------------------------
// The five kinds' surfaces

Rgb Sniper(Face f) {
  const Rgb red = Hex(0xE3303C);
  const Rgb white = Hex(0xFFF4F0);
  const bool ring = std::fabs(f.r - 0.52) <= 0.085;
  const bool bullseye = f.r <= 0.14;
  // Cross hairs run from the ring outwards and stop short of the centre, as on a scope.
  const bool hairs = (std::fabs(f.x) <= 0.045 || std::fabs(f.y) <= 0.045) && f.r >= 0.26 && f.r <= 0.84;
  return ring || bullseye || hairs ? white : red;
}

Rgb Basic(Face) { return Hex(0xE9ECF2); }

Rgb Scatter(Face f) {
  const Rgb green = Hex(0x35B84A);
  const Rgb dot = Hex(0xC6F59A);
  constexpr double kDot = 0.15;
  if (f.r <= kDot) return dot;
  for (int i = 0; i < 6; ++i) {
    const double angle = i * (2.0 * std::numbers::pi / 6.0) + 0.3;
    if (std::hypot(f.x - 0.56 * std::cos(angle), f.y - 0.56 * std::sin(angle)) <= kDot) return dot;
  }
  return green;
}

Rgb PingPong(Face f) {
  const Rgb orange = Hex(0xFF8A1F);
  const Rgb seam = Hex(0xFFE6C8);
  // The seam is the ball's equator seen from a little above: a shallow arc below the centre.
  const double equator = 0.22 * std::sqrt(std::max(0.0, 1.0 - f.x * f.x));
  return std::fabs(f.y - equator) <= 0.05 ? seam : orange;
}

Rgb Wrecking(Face f) {
  const Rgb steel = Hex(0x5E6573);
  const Rgb band = Hex(0x414753);
  const Rgb rivet = Hex(0xA9B1C0);
  const Rgb bevel = Hex(0x8A93A3);
  // The band follows the sphere's curve a little, so it reads as going round the ball.
  const double y = f.y - 0.10 * (1.0 - f.x * f.x);
  if (std::fabs(y) > 0.26) return steel;
  if (std::fabs(y) > 0.21) return bevel;
  for (const double x : {-0.66, -0.22, 0.22, 0.66}) {
    if (std::hypot(f.x - x, y) <= 0.12) return rivet;
  }
  return band;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(PELLOQUAY_SOURCE_ASSETS) / "Balls";
  const BallKind kinds[] = {
      {"ball_1.png", Sniper, {40.0, 0.65, Hex(0x5A0A12)}},   {"ball_2.png", Basic, {30.0, 0.55, Hex(0x4A5060)}},
      {"ball_3.png", Scatter, {40.0, 0.55, Hex(0x0E4A1C)}},  {"ball_4.png", PingPong, {24.0, 0.45, Hex(0x7A3206)}},
      {"ball_5.png", Wrecking, {90.0, 0.95, Hex(0x16181E)}},
  };

  bool allWritten = true;
  for (const BallKind& kind : kinds) {
    std::string error;
    const std::optional<std::vector<std::uint8_t>> png = EncodePng(Draw(kind), error);
    const WriteOutcome outcome = png ? WriteIfChanged(folder / kind.file, *png, error) : WriteOutcome::Failed;
    if (outcome == WriteOutcome::Failed) {
      std::fprintf(stderr, "%s: %s\n", (folder / kind.file).string().c_str(), error.c_str());
      allWritten = false;
    } else {
      std::printf("%s %s\n", outcome == WriteOutcome::Written ? "wrote" : "unchanged",
                  (folder / kind.file).string().c_str());
    }
  }
  return allWritten ? 0 : 1;
}
