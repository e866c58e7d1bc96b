#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// How a world object looks: a coloured square or circle, or a picture, of `size` world units
/// (times the object's scale), centred on the object moved by `offset`, turned by the object's
/// rotation plus its own `rotation`, optionally with a centred label (the number on a block).
/// Drawn in `order`, then creation order; game code only sets the data.
class Sprite : public Component {
 public:
  enum class Shape : std::uint8_t { Square, Circle, Picture };

  Shape shape = Shape::Square;
  Vec2 size{1.0f, 1.0f};
  /// The sprite's centre relative to the object, in the object's own units (times its scale).
  Vec2 offset{0.0f, 0.0f};
  Color color = Color::White();
  /// Degrees counter-clockwise about the sprite's centre, on top of the object's rotation. It
  /// turns only what is drawn (the label stays upright with its object), so a turned look
  /// survives code that resets the object's rotation.
  float rotation = 0.0f;
  /// A band of `edgeWidth` (the sprite's own units, like `size`) just inside a square's or
  /// circle's outline, tinted by `edgeColor` over `color` (its alpha says how strongly); it keeps
  /// a shape apart from its neighbours and from a background of a similar colour. Meant for
  /// opaque sprites (the fill is drawn over the tinted shape); pictures have none.
  Color edgeColor = Color::Black().WithAlpha(0.0f);
  float edgeWidth = 0.0f;
  std::string picture;  ///< resource name, for `Shape::Picture`
  std::string label;
  Color labelColor = Color::White();
  float labelHeight = 0.5f;  ///< fraction of the sprite's height taken by the label's text
  int order = 0;
};

/// A one-shot burst of small square particles flying out from the object in its colour and
/// fading; the object is destroyed when the last particle has faded.
class ParticleBurst : public Component {
 public:
  struct Particle {
    Vec2 offset;  ///< world units from the object's position
    Vec2 velocity;
    float size;
  };

  Color color = Color::White();
  int count = 14;
  float speed = 2.5f;     ///< world units per second, the fastest particle
  float lifetime = 0.6f;  ///< seconds of game time
  float particleSize = 0.18f;

  /// Spawns the particles from the scene's random numbers (evenly spread, with a warning, when
  /// the platform has none); `count` is kept within 0..1024. In a scene nothing draws it makes
  /// the same draws, spawns nothing and destroys its object at the end of the frame.
  void Start() override;
  /// Moves the particles by the frame's duration; once `lifetime` has passed, asks the scene to
  /// destroy the object (with its children) at the end of the frame.
  void Update() override;
  /// 1 when the burst starts, 0 when it is over.
  float Remaining() const;
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  std::vector<Particle> particles_;
  float age_ = 0.0f;
};

}  // namespace platform
