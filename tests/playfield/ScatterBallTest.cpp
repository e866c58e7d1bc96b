/*
 * Drives the scatter ball and the small balls it releases, partly by handing made-up contacts to
 * OnCollision and partly by stepping the scene against real walls. The direct tests set
 * lastFrameVelocity first, because the bounce is reflected from that value. Small balls are then
 * looked up by tag, and the resulting velocities are checked against the ball's speed and the time
 * step in force.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "playfield/BallFixture.h"
#include "playfield/Scatter.h"
#include "playfield/ScatterBall.h"

namespace balltest {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class ScatterBallTest : public BallFixture {
 protected:
  // Gives the object no body, so physics has nothing to collide with here: the contact exists only
  // because a test passes it to OnCollision.
  GameObject& Other(const std::string& tag) {
    GameObject& object = scene.CreateObject(tag);
    object.tag = tag;
    object.SetPosition({0.0f, -6.0f, 0.0f});
    return object;
  }
  // Looks the balls up afresh at each call, and takes for granted that whatever carries the tag
  // has a Scatter. The scene owns the balls, so the pointers serve only while they live.
  std::vector<Scatter*> SmallBalls() const {
    std::vector<Scatter*> found;
    for (GameObject* object : scene.FindAllWithTag("scatter_small")) found.push_back(object->GetComponent<Scatter>());
    return found;
  }
};

// ---------------------------------------------------------------------------------------------
// The scatter ball

struct SpawnCase {
  const char* name;
  const char* otherTag;
  std::size_t smallBalls;
  // Lets GoogleTest print the case by name when a row fails, instead of dumping its bytes.
  friend std::ostream& operator<<(std::ostream& out, const SpawnCase& c) { return out << c.name; }
};

class ScatterSpawnTest : public ScatterBallTest, public ::testing::WithParamInterface<SpawnCase> {};

// The bounce is expected in every row, but small balls only in the wall row. Reflecting (1, -1)
// about the normal (0, 1) flips y and gives the heading (1, 1).
TEST_P(ScatterSpawnTest, BouncesAndScattersOnlyOffWalls) {
  const SpawnCase& c = GetParam();
  GameObject& field = scene.CreateObject("field");
  // Moved off the origin so that positions inside the field differ from world positions. A small
  // ball placed by the wrong one of the two would fail the position check below.
  field.SetPosition({0.5f, -0.5f, 0.0f});
  GameObject& object = Spawn(Behaviour::Scatter, {-1.5f, 2.5f}, &field);
  ScatterBall& scatterBall = *object.GetComponent<ScatterBall>();
  scatterBall.lastFrameVelocity = {1.0f, -1.0f, 0.0f};

  scatterBall.OnCollision(Hit(Other(c.otherTag), {0.0f, 1.0f}));

  ExpectHeading(scatterBall.ballBody->Velocity(), {1.0f, 1.0f}, Speed("scatter"), scene.time().deltaTime());
  const std::vector<Scatter*> small = SmallBalls();
  ASSERT_EQ(small.size(), c.smallBalls);
  for (Scatter* ball : small) {
    EXPECT_EQ(ball->Owner().Position(), object.Position());
    EXPECT_EQ(ball->Owner().Parent(), nullptr) << "small balls live at the top level, not in the field";
    EXPECT_EQ(ball->kind, "scatter");
  }
  // Rows that expect no small balls have nothing to index, so the comparison is made only when
  // there are two.
  if (small.size() >= 2) {
    EXPECT_FALSE(small[0]->initialDirection == small[1]->initialDirection) << "each draws its own direction";
  }
}

INSTANTIATE_TEST_SUITE_P(Others, ScatterSpawnTest,
                         ::testing::Values(SpawnCase{"Wall", "wall", 3}, SpawnCase{"Block", "block", 0},
                                           SpawnCase{"Gem", "gem", 0}, SpawnCase{"AnotherBall", "basic", 0}),
                         CaseName{});

TEST_F(ScatterBallTest, SmallBallsBornInAContactMoveByTheFixedStep) {
  // Overlapping the wall from the start, so the contact comes in the first fixed step. A frame
  // of 0.03 s runs exactly one fixed step, so the small balls have not had a step of their own.
  Wall({2.5f, 0.0f}, {1.0f, 20.0f});
  Spawn(Behaviour::Scatter, {1.8f, 0.0f});

  scene.RunFrame(0.03f);

  const std::vector<Scatter*> small = SmallBalls();
  ASSERT_EQ(small.size(), 3u);
  for (Scatter* ball : small) {
    // The expected velocity uses the fixed step of 0.02 s, not the 0.03 s of the frame, so a small
    // ball that started with the frame's time would not match.
    EXPECT_EQ(ball->ballBody->Velocity(), ByTheSpeedRule(ball->initialDirection.Normalized(), Speed("scatter"), 0.02f));
  }
}

// ---------------------------------------------------------------------------------------------
// The small scatter ball

struct LifetimeCase {
  const char* name;
  std::vector<std::string> contacts;  ///< the other objects' tags, in order
  int removedAt;                      ///< index of the contact that removes the ball, −1 for none
  friend std::ostream& operator<<(std::ostream& out, const LifetimeCase& c) { return out << c.name; }
};

class SmallBallLifetimeTest : public ScatterBallTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(SmallBallLifetimeTest, CountsEveryContactAndEndsAtTheThirdOrAtAnythingButAWallOrGem) {
  const LifetimeCase& c = GetParam();
  GameObject& object = Spawn(Behaviour::Small);
  Scatter& small = *object.GetComponent<Scatter>();

  for (std::size_t i = 0; i < c.contacts.size(); ++i) {
    SCOPED_TRACE("contact " + std::to_string(i + 1) + " with " + c.contacts[i]);
    // Set again before each contact so that every one begins with the same incoming direction and
    // the same heading can be expected throughout.
    small.lastFrameVelocity = {1.0f, -1.0f, 0.0f};
    small.OnCollision(Hit(Other(c.contacts[i]), {0.0f, 1.0f}));

    EXPECT_EQ(small.bounces, static_cast<int>(i) + 1);
    // Without the first condition a removedAt of -1 would expect removal at the very first
    // contact. With {"wall", "block"} and removedAt 1, the ball must be alive at i = 0 and
    // destroyed at i = 1.
    EXPECT_EQ(object.IsDestroyed(), c.removedAt >= 0 && static_cast<int>(i) >= c.removedAt);
    // Even the contact that removes it bounces it: it moves on until the frame ends.
    ExpectHeading(small.ballBody->Velocity(), {1.0f, 1.0f}, Speed("scatter"), scene.time().deltaTime());
  }
}

INSTANTIATE_TEST_SUITE_P(Contacts, SmallBallLifetimeTest,
                         ::testing::Values(LifetimeCase{"ThirdWallContact", {"wall", "wall", "wall"}, 2},
                                           LifetimeCase{"GemsCountButDoNotEndItEarly", {"gem", "gem", "wall"}, 2},
                                           LifetimeCase{"TwoContactsLeaveItInPlay", {"wall", "gem"}, -1},
                                           LifetimeCase{"ABlockEndsItAtOnce", {"block"}, 0},
                                           LifetimeCase{"AnotherBallEndsItAtOnce", {"ping_pong"}, 0},
                                           LifetimeCase{"ABlockAfterAWall", {"wall", "block"}, 1}),
                         CaseName{});

TEST_F(ScatterBallTest, ASmallBallBetweenWallsDisappearsAtItsThirdContact) {
  Wall({-2.0f, 0.0f}, {1.0f, 20.0f});
  Wall({2.0f, 0.0f}, {1.0f, 20.0f});
  SetSpeed("scatter", 8.0f);
  GameObject& object = Spawn(Behaviour::Small);
  // The id outlives the object, so the loop can ask whether the ball still exists without touching
  // a reference to something already removed.
  const std::uint64_t id = object.Id();
  Scatter& small = *object.GetComponent<Scatter>();
  Steps(1);
  // Nearly level, so the ball goes back and forth between the two walls while drifting only
  // slightly along them.
  small.ballBody->SetVelocity({1.0f, 0.05f});

  int lastBounces = 0;
  // Exists is tested before small is read, since the reference is dead once the ball is gone. The
  // limit of 500 steps, 10 s of play at 0.02 s each, keeps a ball that is never removed from
  // hanging the test.
  for (int step = 0; step < 500 && Exists(id); ++step) {
    // Read before the step, so after the loop it holds the count from just before the removing
    // step: 2 means that the third contact ended the ball.
    lastBounces = small.bounces;
    Steps(1);
  }

  EXPECT_FALSE(Exists(id)) << "still bouncing after " << lastBounces << " contacts";
  EXPECT_EQ(lastBounces, 2) << "in play until the third contact";
}

}  // namespace
}  // namespace balltest
