/*
 * Pins down how the sniper leaves a contact. Off blocks, gems and other balls it reflects
 * lastFrameVelocity and nudges a component that is exactly zero; off a wall it ignores the
 * reflection and heads for the nearest object tagged as a block. Most tests place the ball and
 * call OnCollision directly, while the last ones step the scene, where the speed rule also acts on
 * the velocity at each step.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/Physics.h"
#include "playfield/BallFixture.h"
#include "playfield/SniperBall.h"

namespace balltest {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class SniperBallTest : public BallFixture {
 protected:
  /// A sniper standing still at `at` (its velocity then comes only from what a test does).
  SniperBall& SniperAt(Vec2 at) {
    // Spawn is given no place here, so the body is moved afterwards. The aiming tests work out
    // their expected headings from this position.
    auto& sniper = *Spawn(Behaviour::Sniper).GetComponent<SniperBall>();
    sniper.ballBody->Teleport(at);
    return sniper;
  }
  // Adds only a tag and a position, no body: enough to be found as a target or named in a contact.
  // The position has a depth, which the closest-enemy cases need.
  GameObject& Marker(const char* tag, Vec3 at) {
    GameObject& object = scene.CreateObject(tag);
    object.tag = tag;
    object.SetPosition(at);
    return object;
  }
};

// ---------------------------------------------------------------------------------------------
// Off blocks, gems and balls: the exact-zero rule

struct SniperBounceCase {
  const char* name;
  const char* otherTag;
  Vec3 lastFrameVelocity;
  Vec2 normal;
  // A heading, not a unit vector: only its direction counts, as the speed is given separately.
  Vec2 direction;
  friend std::ostream& operator<<(std::ostream& out, const SniperBounceCase& c) { return out << c.name; }
};

class SniperBounceTest : public SniperBallTest, public ::testing::WithParamInterface<SniperBounceCase> {};

// A vertical (0, 1) reflects to (0, -1), and its zero x becomes -0.2. A still ball shows that the
// two nudges exclude each other: x is changed first, y stays zero, and (-0.2, 0) normalizes to
// (-1, 0).
TEST_P(SniperBounceTest, ReflectsAndNudgesOnlyAnExactZeroAlwaysToTheLeftOrDown) {
  const SniperBounceCase& c = GetParam();
  // Left of and below the centre, where a basic ball would be nudged right or up.
  SniperBall& sniper = SniperAt({-3.0f, -3.0f});
  sniper.lastFrameVelocity = c.lastFrameVelocity;
  GameObject& other = Marker(c.otherTag, {-3.0f, -4.0f});

  sniper.OnCollision(Hit(other, c.normal));

  // The tolerance has to stay well below 0.0004, or the nearly vertical case could not be told
  // from one whose x was lost.
  ExpectHeading(sniper.ballBody->Velocity(), c.direction, Speed("sniper"), scene.time().deltaTime(), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SniperBounceTest,
    ::testing::Values(
        SniperBounceCase{
            "ExactlyVerticalGetsMinusTwoTenthsOnX", "block", {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f}, {-0.2f, -1.0f}},
        SniperBounceCase{"NearlyVerticalIsLeftAlone", "block", {0.0004f, 1.0f, 0.0f}, {0.0f, -1.0f}, {0.0004f, -1.0f}},
        SniperBounceCase{"ExactlyLevelGetsMinusTwoTenthsOnY", "gem", {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f}, {-1.0f, -0.2f}},
        SniperBounceCase{"AStillBallChangesOnlyItsX", "block", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}},
        SniperBounceCase{"OffAnotherBall", "basic", {3.0f, -4.0f, 0.0f}, {0.0f, 1.0f}, {0.6f, 0.8f}}),
    CaseName{});

// ---------------------------------------------------------------------------------------------
// Off walls: the aim

struct ClosestCase {
  const char* name;
  std::vector<Vec3> enemies;
  int closest;  ///< index into `enemies`, −1 for none
  friend std::ostream& operator<<(std::ostream& out, const ClosestCase& c) { return out << c.name; }
};

class ClosestEnemyTest : public SniperBallTest, public ::testing::WithParamInterface<ClosestCase> {};

// Distances are taken from (1, 1, 0). In the depth case the first enemy is only 0.5 away on the
// plane but about 3.04 with its z of 3, so the second, at 2, wins. In the tie all three are 2 away
// and index 0 is kept.
TEST_P(ClosestEnemyTest, PicksTheNearestInThreeDimensionsAndTheFirstOfEqualOnes) {
  const ClosestCase& c = GetParam();
  GameObject& from = Marker("sniper", {1.0f, 1.0f, 0.0f});
  std::vector<GameObject*> enemies;
  for (const Vec3& at : c.enemies) enemies.push_back(&Marker("block", at));

  GameObject* closest = SniperBall::GetClosestEnemy(enemies, from);

  // The sign is tested before the cast, since -1 as a size_t would index far past the end.
  EXPECT_EQ(closest, c.closest < 0 ? nullptr : enemies[static_cast<std::size_t>(c.closest)]);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ClosestEnemyTest,
    ::testing::Values(
        ClosestCase{"NoneInAnEmptyList", {}, -1},
        ClosestCase{"TheNearest", {{4.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {-3.0f, 1.0f, 0.0f}}, 1},
        ClosestCase{"TheFirstOfEquallyNearOnes", {{3.0f, 1.0f, 0.0f}, {1.0f, 3.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}}, 0},
        ClosestCase{"DepthCounts", {{1.5f, 1.0f, 3.0f}, {3.0f, 1.0f, 0.0f}}, 1}),
    CaseName{});

// From (1, 1) the block at (4, 5) is 5 away, by the offset (3, 4), and the other about 8.6. The
// gem is only 0.5 away and must not be picked.
TEST_F(SniperBallTest, OffAWallHeadsStraightForTheNearestBlock) {
  SniperBall& sniper = SniperAt({1.0f, 1.0f});
  GameObject& wall = Wall({-5.0f, 0.0f}, {1.0f, 20.0f});
  Marker("block", {-6.0f, 6.0f, 0.0f});
  Marker("block", {4.0f, 5.0f, 0.0f});
  Marker("gem", {1.5f, 1.0f, 0.0f});

  sniper.OnCollision(Hit(wall, {1.0f, 0.0f}));

  EXPECT_EQ(sniper.ballBody->Velocity(),
            ByTheSpeedRule(Vec2{3.0f, 4.0f}.Normalized(), Speed("sniper"), scene.time().deltaTime()));
}

TEST_F(SniperBallTest, OffAWallWithNoBlockLeftKeepsTheEnginesBounceUntilTheNextStep) {
  SniperBall& sniper = SniperAt({0.0f, 0.0f});
  GameObject& wall = Wall({-5.0f, 0.0f}, {1.0f, 20.0f});
  Steps(1);
  sniper.ballBody->SetVelocity({1.0f, 2.0f});

  // With no target the contact leaves the velocity untouched, even its length. The next step then
  // keeps the direction and restores the sniper's speed.
  sniper.OnCollision(Hit(wall, {1.0f, 0.0f}));
  EXPECT_EQ(sniper.ballBody->Velocity(), (Vec2{1.0f, 2.0f}));

  Steps(1);
  EXPECT_EQ(sniper.ballBody->Velocity(), ByTheSpeedRule(Vec2{1.0f, 2.0f}.Normalized(), Speed("sniper"), 0.02f));
}

TEST_F(SniperBallTest, InPlayAWallContactTurnsItTowardTheBlock) {
  Wall({-2.5f, 0.0f}, {1.0f, 20.0f});
  GameObject& block = Block({1.5f, 4.0f});
  SniperBall& sniper = SniperAt({0.0f, 0.0f});
  Steps(1);
  sniper.ballBody->SetVelocity({-1.0f, -0.2f});

  int steps = 0;
  // The block lies to the right, so x stops being negative once the wall contact has turned the
  // ball. The limit ends the loop if that contact never comes.
  while (sniper.ballBody->Velocity().x < 0.0f && steps < 300) {
    Steps(1);
    ++steps;
  }
  ASSERT_LT(steps, 300) << "the sniper never reached the wall";

  // Read after the turn, because the aim starts from where the ball met the wall and not from
  // where it was placed.
  const Vec2 from = sniper.ballBody->Position();
  const Vec3 target = block.Position();
  ExpectHeading(sniper.ballBody->Velocity(), {target.x - from.x, target.y - from.y}, Speed("sniper"), 0.02f);
}

TEST_F(SniperBallTest, HasNoStallRescue) {
  SniperBall& sniper = SniperAt({-1.0f, -1.0f});
  Steps(1);
  // Kept for the last check, where the ball has no velocity left to take a direction from.
  const Vec2 drawn = sniper.initialDirection;
  // Not zero, but too short to yield a direction, so the next step brings the ball to a full stop.
  // Only the step after that finds an exact zero and restarts it.
  sniper.ballBody->SetVelocity({1e-6f, -1e-6f});

  Steps(1);
  EXPECT_EQ(sniper.ballBody->Velocity(), (Vec2{0.0f, 0.0f})) << "no direction left, and no rescue";
  EXPECT_EQ(LinesSaying("ZERO VELOCITY"), 0u);

  Steps(1);
  EXPECT_EQ(sniper.ballBody->Velocity(), ByTheSpeedRule(drawn.Normalized(), Speed("sniper"), 0.02f))
      << "stopped outright, it restarts in its initial direction";
}

}  // namespace
}  // namespace balltest
