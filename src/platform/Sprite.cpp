#include "platform/Sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace platform {

namespace {

// Far more than any burst the game makes; a larger count is a slip that would otherwise allocate
// without bound.
constexpr int kMaxParticles = 1024;
// Particles vary a little in size so a burst does not read as a grid of equal squares.
constexpr float kSmallestSizeFraction = 0.75f;

}  // namespace

void ParticleBurst::Start() {
  const int spawned = std::clamp(count, 0, kMaxParticles);
  if (spawned != count) {
    Warn(fmt::format("ParticleBurst on '{}': count {} is outside 0..{}; spawning {}", Owner().name, count,
                     kMaxParticles, spawned));
  }
  Random* random = GetPlatform().random;
  if (random == nullptr && spawned > 0) {
    Warn(fmt::format("ParticleBurst on '{}': the platform has no random numbers; particles spread evenly",
                     Owner().name));
  }

  // Nothing will draw the particles: the burst makes the same draws, so every later draw of the
  // scene's random numbers stays what it would have been, keeps none of them and leaves at the
  // end of this frame.
  if (!GetScene().drawn()) {
    for (int i = 0; random != nullptr && i < spawned; ++i) {
      random->InsideUnitSphere();
      random->Range(kSmallestSizeFraction, 1.0f);
    }
    particles_.clear();
    GetScene().Destroy(Owner());
    return;
  }

  // A point inside the unit sphere gives direction and speed in one draw: its xy is a velocity
  // of at most 1, so the burst fills a disc rather than a ring.
  particles_.clear();
  particles_.reserve(static_cast<std::size_t>(spawned));
  for (int i = 0; i < spawned; ++i) {
    Particle particle{};
    if (random != nullptr) {
      particle.velocity = random->InsideUnitSphere().XY() * speed;
      particle.size = particleSize * random->Range(kSmallestSizeFraction, 1.0f);
    } else {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(spawned);
      particle.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
      particle.size = particleSize;
    }
    particles_.push_back(particle);
  }
  age_ = 0.0f;
}

void ParticleBurst::Update() {
  // Frame time, not the fixed step: the burst is drawn once per frame.
  const float step = GetTime().frameDuration();
  for (Particle& particle : particles_) particle.offset = particle.offset + particle.velocity * step;
  age_ += step;
  if (age_ >= lifetime) GetScene().Destroy(Owner());
}

float ParticleBurst::Remaining() const {
  if (!(lifetime > 0.0f)) return 0.0f;
  return std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f);
}

}  // namespace platform
