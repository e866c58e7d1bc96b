/*
 * Checks how a ParticleBurst spawns its particles, moves them by frame time and destroys its own
 * object when its lifetime is over. The fixture wires a seeded Random and a capturing Log into a
 * Platform and builds the Scene on it. Tests set the burst's public fields, run frames, then read
 * Particles() or the captured warnings. A burst that has ended is gone from the scene, so those
 * tests look for its object by an id saved earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

namespace platform {
namespace {

/// A scene with seeded random numbers and a captured log, and a burst object in it.
class ParticleBurstTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so capturing starts when the scene already exists.
  ParticleBurstTest() {
    log.SetEchoToStderr(false);
    log.StartCapture();
  }

  // The platform stores the addresses of log and random, so both come before it. The scene comes
  // last and is therefore destroyed first.
  Log log;
  Random random{42};
  Platform platform{.random = &random, .log = &log};
  Scene scene{platform};

  ParticleBurst& AddBurst(int count, float lifetime) {
    GameObject& object = scene.CreateObject("burst");
    auto& burst = object.AddComponent<ParticleBurst>();
    // Set after AddComponent has returned, so the burst must not use these fields before its first
    // frame.
    burst.count = count;
    burst.lifetime = lifetime;
    return burst;
  }
  // Compares ids instead of following a reference, which would dangle once the object is
  // destroyed.
  bool Exists(std::uint64_t id) const {
    return std::any_of(scene.Objects().begin(), scene.Objects().end(),
                       [id](const auto& object) { return object->Id() == id; });
  }
};

TEST_F(ParticleBurstTest, ParticlesFlyOutAtUpToTheSpeedAndMoveByTheFrameDuration) {
  ParticleBurst& burst = AddBurst(20, 1.0f);
  burst.speed = 3.0f;
  burst.particleSize = 0.2f;
  scene.RunFrame(0.1f);

  // A copy, because the next frame moves the originals and the loop at the end needs the earlier
  // offsets.
  const std::vector<ParticleBurst::Particle> first = burst.Particles();
  ASSERT_EQ(first.size(), 20u);
  float fastest = 0.0f;
  for (const auto& particle : first) {
    EXPECT_LE(particle.velocity.Length(), 3.0f + 1e-5f);
    EXPECT_EQ(particle.offset, particle.velocity * 0.1f);
    // Sizes vary between 75 and 100 percent of particleSize, here 0.15 to 0.2.
    EXPECT_GE(particle.size, 0.75f * 0.2f);
    EXPECT_LE(particle.size, 0.2f);
    fastest = std::max(fastest, particle.velocity.Length());
  }
  EXPECT_GT(fastest, 1.0f) << "speeds spread up to the fastest, not all near zero";
  EXPECT_NE(first[0].velocity, first[1].velocity) << "directions differ";

  // Frame time, not fixed steps: a 0.25 s frame moves them by a quarter of their velocity.
  scene.RunFrame(0.25f);
  // Offsets add up over frames: a velocity of 2 gives 0.2, then 0.2 + 0.5 = 0.7. Twelve fixed
  // steps would cover only 0.24 s of this frame and fall short.
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(burst.Particles()[i].offset, first[i].offset + first[i].velocity * 0.25f);
  }
}

TEST_F(ParticleBurstTest, TheSameSeedGivesTheSameBurst) {
  // Each call builds its own generator, platform and scene, so no random number drawn by one run
  // shifts the next. The velocities are copied out before that scene goes away.
  auto particlesFor = [this](std::uint64_t seed) {
    Random seeded{seed};
    Platform other{.random = &seeded, .log = &log};
    Scene otherScene{other};
    auto& burst = otherScene.CreateObject("burst").AddComponent<ParticleBurst>();
    otherScene.RunFrame(Time::kFixedStep);
    std::vector<Vec2> velocities;
    for (const auto& particle : burst.Particles()) velocities.push_back(particle.velocity);
    return velocities;
  };
  EXPECT_EQ(particlesFor(3), particlesFor(3));
  EXPECT_NE(particlesFor(3), particlesFor(4));
}

TEST_F(ParticleBurstTest, TheBurstFadesAndDestroysItsObjectWhenItsLifetimeIsOver) {
  ParticleBurst& burst = AddBurst(5, 0.5f);
  GameObject& object = burst.Owner();
  scene.CreateObject("trail", &object);
  // Read now, since object and burst are both dead after the second frame.
  const std::uint64_t id = object.Id();
  EXPECT_FLOAT_EQ(burst.Remaining(), 1.0f);

  scene.RunFrame(0.25f);
  ASSERT_TRUE(Exists(id));
  EXPECT_FLOAT_EQ(burst.Remaining(), 0.5f);

  // The age reaches 0.25 + 0.25 = 0.5 s, exactly the lifetime, and the object must be gone within
  // that same frame.
  scene.RunFrame(0.25f);
  EXPECT_FALSE(Exists(id));
  EXPECT_EQ(scene.Find("trail"), nullptr) << "its children go with it";
}

TEST_F(ParticleBurstTest, ABurstWithNoLifetimeIsOverAtItsFirstFrame) {
  ParticleBurst& burst = AddBurst(5, 0.0f);
  const std::uint64_t id = burst.Owner().Id();
  // The remaining share of a zero lifetime must read 0, not the NaN that 0 / 0 would give.
  EXPECT_FLOAT_EQ(burst.Remaining(), 0.0f);
  scene.RunFrame(Time::kFixedStep);
  EXPECT_FALSE(Exists(id));
}

TEST_F(ParticleBurstTest, ACountOutsideTheLimitsIsClampedWithAWarning) {
  const struct {
    int count;
    std::size_t spawned;
  } cases[] = {{-3, 0}, {2'000'000'000, 1024}};
  for (const auto& c : cases) {
    log.StartCapture();
    // A lifetime of 1 s outlasts the single short frame, so the reference is still valid when the
    // particles are counted.
    ParticleBurst& burst = AddBurst(c.count, 1.0f);
    scene.RunFrame(Time::kFixedStep);
    EXPECT_EQ(burst.Particles().size(), c.spawned) << c.count;
    EXPECT_TRUE(log.Contains("Warning: ParticleBurst on 'burst': count")) << c.count;
  }
}

TEST_F(ParticleBurstTest, WithoutRandomNumbersTheParticlesSpreadEvenlyWithAWarning) {
  Platform bare{.log = &log};
  Scene bareScene{bare};
  auto& burst = bareScene.CreateObject("burst").AddComponent<ParticleBurst>();
  burst.count = 4;
  burst.speed = 2.0f;
  bareScene.RunFrame(Time::kFixedStep);

  ASSERT_EQ(burst.Particles().size(), 4u);
  for (const auto& particle : burst.Particles()) EXPECT_NEAR(particle.velocity.Length(), 2.0f, 1e-5f);
  // Particle 1 of 4 sits at 360 / 4 = 90 degrees, so its whole speed of 2 lies along y.
  EXPECT_NEAR(burst.Particles()[1].velocity.y, 2.0f, 1e-5f) << "a quarter turn apart";
  EXPECT_TRUE(log.Contains("the platform has no random numbers"));
}

}  // namespace
}  // namespace platform
