#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

/// A 2D vector in world units (y up) or canvas units (y down), as the owner says.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  /// Length 1, or the zero vector when the length is too small to give a direction.
  Vec2 Normalized() const {
    const float length = Length();
    if (length <= kEpsilon) return {0.0f, 0.0f};
    return {x / length, y / length};
  }

  static constexpr float kEpsilon = 1e-5f;
};

/// A 3D vector; the game works in the plane z = 0 but keeps scales and some directions in 3D.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;

  float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrMagnitude()); }
  /// Length 1, or the zero vector when the length is too small to give a direction.
  Vec3 Normalized() const {
    const float length = Length();
    if (length <= Vec2::kEpsilon) return {0.0f, 0.0f, 0.0f};
    return {x / length, y / length, z / length};
  }
  Vec2 XY() const { return {x, y}; }
};

/// A colour with straight (not premultiplied) alpha, each channel from 0 to 1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(Color, Color) = default;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

/// An axis-aligned rectangle: x, y is the top-left corner in canvas units (y down).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(Rect, Rect) = default;
};

}  // namespace platform
