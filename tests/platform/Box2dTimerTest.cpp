#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/Box2dTimer.h"

namespace platform {
namespace {

// 300 moving balls take Box2D well over a microsecond a step (about 0.13 ms here), so a library
// that read the clock through its own timer would report time in the profile. Zero everywhere
// means every read went to the program's quiet timer. If this fails, the library was built to call
// its own timer directly: the game still plays the same, but each step costs much more again.
TEST(Box2dTimerTest, TheLibrarysStepProfileReadsNoClock) {
  UseQuietBox2dTimer();
  b2World world(b2Vec2(0.0f, 0.0f));
  for (int i = 0; i < 300; ++i) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(static_cast<float>(i % 20), static_cast<float>(i / 20));
    definition.linearVelocity.Set(1.0f, 0.5f);
    b2CircleShape circle;
    circle.m_radius = 0.3f;
    world.CreateBody(&definition)->CreateFixture(&circle, 1.0f);
  }
  for (int i = 0; i < 5; ++i) world.Step(0.02f, 8, 3);

  const b2Profile& profile = world.GetProfile();
  for (const float part : {profile.step, profile.collide, profile.solve, profile.solveInit, profile.solveVelocity,
                           profile.solvePosition, profile.broadphase, profile.solveTOI}) {
    EXPECT_EQ(part, 0.0f);
  }
}

}  // namespace
}  // namespace platform
