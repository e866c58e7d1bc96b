#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "playfield/Ball.h"
#include "playfield/BallFixture.h"
#include "progression/PrestigeManager.h"

namespace balltest {
namespace {

using platform::Vec2;
using platform::Vec3;

class BallTest : public BallFixture {};

struct BehaviourCase {
  const char* name;
  Behaviour behaviour;
  const char* speedKind;  ///< whose speed the ball moves at
  friend std::ostream& operator<<(std::ostream& out, const BehaviourCase& c) { return out << c.name; }
};

const BehaviourCase kEveryBehaviour[] = {
    {"Basic", Behaviour::Basic, "basic"},          {"PingPong", Behaviour::PingPong, "ping_pong"},
    {"Wrecking", Behaviour::Wrecking, "wrecking"}, {"Sniper", Behaviour::Sniper, "sniper"},
    {"Scatter", Behaviour::Scatter, "scatter"},    {"SmallScatter", Behaviour::Small, "scatter"},
};

class EveryBehaviourTest : public BallFixture, public ::testing::WithParamInterface<BehaviourCase> {};

// ---------------------------------------------------------------------------------------------
// Creation and the speed rule

TEST_P(EveryBehaviourTest, StartsAlongADrawnDirectionWithTheFramesTimeStep) {
  // A frame of 0.05 s runs two fixed steps; a ball created after it, outside any step, moves by
  // that frame's duration.
  scene.RunFrame(0.05f);
  Ball& ball = BallOf(Spawn(GetParam().behaviour));
  Ball& other = BallOf(Spawn(GetParam().behaviour));

  const Vec2 drawn = ball.initialDirection;
  EXPECT_NE(drawn.x, 0.0f);
  EXPECT_NE(drawn.y, 0.0f);
  EXPECT_LE(std::fabs(drawn.x), 1.0f);
  EXPECT_LE(std::fabs(drawn.y), 1.0f);
  EXPECT_EQ(ball.lastFrameVelocity, (Vec3{drawn.x, drawn.y, 0.0f}));
  EXPECT_FALSE(other.initialDirection == drawn) << "each ball draws its own direction";

  const Vec2 expected = ByTheSpeedRule(drawn.Normalized(), Speed(GetParam().speedKind), 0.05f);
  EXPECT_EQ(ball.ballBody->Velocity(), expected);
}

TEST_P(EveryBehaviourTest, ABodyStoppedOutrightRestartsInItsInitialDirection) {
  Ball& ball = BallOf(Spawn(GetParam().behaviour));
  Steps(1);
  ball.ballBody->SetVelocity({0.0f, 0.0f});

  Steps(1);

  const Vec2 drawn = ball.initialDirection;
  EXPECT_EQ(ball.lastFrameVelocity, (Vec3{drawn.x, drawn.y, 0.0f}));
  EXPECT_EQ(ball.ballBody->Velocity(), ByTheSpeedRule(drawn.Normalized(), Speed(GetParam().speedKind), 0.02f));
  EXPECT_EQ(LinesSaying("ZERO VELOCITY"), 0u) << "a restart is not a stall";
}

TEST_P(EveryBehaviourTest, WithoutABodyItSaysSoAndIgnoresStepsAndContacts) {
  platform::GameObject& object = scene.Instantiate(TemplateFor(GetParam().behaviour, false));
  Ball& ball = BallOf(object);
  platform::GameObject& wall = Wall({5.0f, 0.0f}, {1.0f, 10.0f});

  Steps(2);
  ball.OnCollision(Hit(wall, {-1.0f, 0.0f}));

  EXPECT_EQ(ball.ballBody, nullptr);
  EXPECT_TRUE(log.Contains("no physics body"));
  EXPECT_FALSE(object.IsDestroyed());
  if (auto* small = object.GetComponent<Scatter>()) {
    EXPECT_EQ(small->bounces, 0) << "an ignored contact";
  }
  const std::size_t smallBalls = GetParam().behaviour == Behaviour::Small ? 1u : 0u;
  EXPECT_EQ(scene.FindAllWithTag("scatter_small").size(), smallBalls) << "nothing scattered off the wall";
}

INSTANTIATE_TEST_SUITE_P(Behaviours, EveryBehaviourTest, ::testing::ValuesIn(kEveryBehaviour), CaseName{});

TEST_F(BallTest, EachFixedStepKeepsTheDirectionAndReadsTheKindsSpeedAfresh) {
  std::vector<Ball*> pingPongs{&BallOf(Spawn(Behaviour::PingPong, {-2.0f, 0.0f})),
                               &BallOf(Spawn(Behaviour::PingPong, {2.0f, 0.0f}))};
  Ball& basic = BallOf(Spawn(Behaviour::Basic));
  Steps(1);
  const Vec2 basicBefore = basic.ballBody->Velocity();
  std::vector<Vec2> before;
  for (Ball* ball : pingPongs) before.push_back(ball->ballBody->Velocity());

  // An upgrade changes the roster; every ping-pong ball picks it up at its next fixed step.
  SetSpeed("ping_pong", 9.0f);
  Steps(1);

  for (std::size_t i = 0; i < pingPongs.size(); ++i) {
    EXPECT_EQ(pingPongs[i]->ballBody->Velocity(), ByTheSpeedRule(before[i].Normalized(), 9.0f, 0.02f));
    EXPECT_EQ(pingPongs[i]->lastFrameVelocity, (Vec3{before[i].x, before[i].y, 0.0f}));
  }
  EXPECT_EQ(basic.ballBody->Velocity(), ByTheSpeedRule(basicBefore.Normalized(), Speed("basic"), 0.02f))
      << "other kinds keep their speed";
}

// A ball remembers where its kind stood in the roster: the speed must still follow the roster
// when the entry moves (a prestige or a load rebuilds the roster in another order) and when the
// prestige perk changes, with no event telling the ball.
TEST_F(BallTest, TheSpeedFollowsAMovedRosterEntryAndTheSpeedPerk) {
  Ball& pingPong = BallOf(Spawn(Behaviour::PingPong));
  Steps(1);

  // ping_pong goes from the fourth place to the first, at a new speed.
  BallInfo moved = state->ballState.at("ping_pong");
  moved.speed = 3.0f;
  OrderedMap<std::string, BallInfo> reordered{{"ping_pong", moved}};
  for (const auto& [kind, info] : state->ballState) reordered.insert(kind, info);
  state->ballState = reordered;
  Vec2 before = pingPong.ballBody->Velocity();
  Steps(1);
  EXPECT_EQ(pingPong.ballBody->Velocity(), ByTheSpeedRule(before.Normalized(), 3.0f, 0.02f));

  auto& prestige = scene.CreateObject("PrestigeManager").AddComponent<PrestigeManager>();
  PrestigePerk speedPerk;
  speedPerk.code = "ball_speed";
  speedPerk.value = 0.5f;
  prestige.perks.insert("ball_speed", speedPerk);
  before = pingPong.ballBody->Velocity();
  Steps(1);
  EXPECT_EQ(pingPong.ballBody->Velocity(), ByTheSpeedRule(before.Normalized(), 3.0f * 1.5f, 0.02f));

  // Gone from the roster: the ball stops reading a stale place and moves at 0 like any lookup.
  state->ballState.erase("ping_pong");
  EXPECT_EQ(BallList::GetSpeed("ping_pong"), 0.0f);
  Steps(1);
  EXPECT_EQ(pingPong.ballBody->Velocity(), (Vec2{0.0f, 0.0f}));
}

// ---------------------------------------------------------------------------------------------
// Stalls

struct StallCase {
  const char* name;
  Behaviour behaviour;
  Vec2 at;
  Vec2 towardCentre;
  friend std::ostream& operator<<(std::ostream& out, const StallCase& c) { return out << c.name; }
};

class StallTest : public BallFixture, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, AStalledBallIsLoggedAndSentTowardTheCentre) {
  const StallCase& c = GetParam();
  Ball& ball = BallOf(Spawn(c.behaviour));
  Steps(1);
  // Slow enough to have no direction left, but not stopped outright.
  ball.ballBody->Teleport(c.at);
  ball.ballBody->SetVelocity({1e-6f, -1e-6f});

  Steps(1);

  EXPECT_EQ(LinesSaying("ZERO VELOCITY"), 1u);
  EXPECT_EQ(ball.ballBody->Velocity(), ByTheSpeedRule(c.towardCentre.Normalized(), Speed(ball.kind), 0.02f));

  Steps(1);
  EXPECT_EQ(LinesSaying("ZERO VELOCITY"), 1u) << "the rescued ball moves on";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, StallTest,
    ::testing::Values(StallCase{"LowerLeft", Behaviour::Basic, {-1.0f, -2.0f}, {0.2f, 0.2f}},
                      StallCase{"UpperRight", Behaviour::Wrecking, {3.0f, 2.0f}, {-0.2f, -0.2f}},
                      StallCase{
                          "ExactlyAtTheCentreCountsAsRightAndAbove", Behaviour::Basic, {0.0f, 0.0f}, {-0.2f, -0.2f}},
                      StallCase{"ScatterBall", Behaviour::Scatter, {-1.0f, 4.0f}, {0.2f, -0.2f}},
                      StallCase{"SmallScatterBall", Behaviour::Small, {2.0f, -4.0f}, {-0.2f, 0.2f}}),
    CaseName{});

// ---------------------------------------------------------------------------------------------
// Contacts

struct BounceCase {
  const char* name;
  Vec3 lastFrameVelocity;
  Vec2 normal;
  Vec2 at;
  Vec2 direction;  ///< the expected heading after the contact
  friend std::ostream& operator<<(std::ostream& out, const BounceCase& c) { return out << c.name; }
};

class BallBounceTest : public BallFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BallBounceTest, ReflectsTheDirectionBeforeTheContact) {
  const BounceCase& c = GetParam();
  platform::GameObject& wall = Wall({0.0f, -8.0f}, {10.0f, 1.0f});
  Ball& ball = BallOf(Spawn(Behaviour::Basic));
  ball.ballBody->Teleport(c.at);
  ball.lastFrameVelocity = c.lastFrameVelocity;
  // What the physics engine did to the velocity plays no part.
  ball.ballBody->SetVelocity({-7.0f, 3.0f});

  ball.OnCollision(Hit(wall, c.normal));

  ExpectHeading(ball.ballBody->Velocity(), c.direction, Speed("basic"), scene.time().deltaTime());
}

INSTANTIATE_TEST_SUITE_P(
    Directions, BallBounceTest,
    ::testing::Values(
        BounceCase{"OffAFloor", {3.0f, -4.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.6f, 0.8f}},
        BounceCase{"EitherSideOfTheNormal", {3.0f, -4.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 1.0f}, {0.6f, 0.8f}},
        BounceCase{"OffASlantedFace", {1.0f, 0.0f, 0.0f}, {-0.6f, -0.8f}, {1.0f, 1.0f}, {0.28f, -0.96f}},
        BounceCase{
            "NearlyVerticalLeftOfCentreTurnsRight", {0.0004f, -1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.5f}, {0.2f, 1.0f}},
        BounceCase{
            "NearlyVerticalAtTheCentreTurnsLeft", {0.0004f, -1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {-0.2f, 1.0f}},
        BounceCase{
            "NearlyVerticalRightOfCentreTurnsLeft", {0.0004f, -1.0f, 0.0f}, {0.0f, 1.0f}, {2.0f, 0.5f}, {-0.2f, 1.0f}},
        BounceCase{
            "JustOverTheRoundingKeepsItsLine", {0.0006f, -1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.5f}, {0.0006f, 1.0f}},
        BounceCase{
            "NearlyHorizontalBelowCentreTurnsUp", {1.0f, 0.0003f, 0.0f}, {-1.0f, 0.0f}, {3.0f, -3.0f}, {-1.0f, 0.2f}},
        // Both axes round to zero; only x is changed, so the ball leaves flat along x.
        BounceCase{"AStillBallChangesOnlyItsX", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, {2.0f, -2.0f}, {-1.0f, 0.0f}}),
    CaseName{});

TEST_F(BallTest, BouncesOffARealWallAtItsOwnSpeed) {
  Wall({2.5f, 0.0f}, {1.0f, 20.0f});
  Ball& ball = BallOf(Spawn(Behaviour::Basic));
  Steps(1);
  ball.ballBody->SetVelocity({3.0f, 1.0f});

  int steps = 0;
  while (ball.ballBody->Velocity().x > 0.0f && steps < 200) {
    Steps(1);
    ++steps;
  }
  ASSERT_LT(steps, 200) << "the ball never reached the wall";
  ExpectHeading(ball.ballBody->Velocity(), {-3.0f, 1.0f}, Speed("basic"), 0.02f, 1e-4f);

  Steps(20);
  ExpectHeading(ball.ballBody->Velocity(), {-3.0f, 1.0f}, Speed("basic"), 0.02f, 1e-4f);
  EXPECT_EQ(LinesSaying("ZERO VELOCITY"), 0u);
}

// ---------------------------------------------------------------------------------------------
// Lost balls

/// Counts the contacts its object has with one other object.
struct Touches : platform::Component {
  const platform::GameObject* by = nullptr;
  int count = 0;
  void OnCollision(const platform::Collision& collision) override { count += collision.other == by ? 1 : 0; }
};

class LostBallTest : public BallFixture, public ::testing::WithParamInterface<BehaviourCase> {};

// From a fault: bounces keep each axis's speed, so a ball flying within a hair of the vertical
// went up and down beside the picture for hours without touching a block.
TEST_P(LostBallTest, ABallThatTouchedNoBlockForAMinuteTurnsTowardTheNearestBlock) {
  Wall({0.0f, 5.5f}, {12.0f, 1.0f});
  Wall({0.0f, -5.5f}, {12.0f, 1.0f});
  Touches& nearest = Block({3.0f, 1.0f}).AddComponent<Touches>();
  Block({-5.0f, -4.0f});
  Ball& ball = BallOf(Spawn(GetParam().behaviour));
  nearest.by = &ball.Owner();  // a scatter ball's small balls may touch it on their own
  const float speed = Speed(GetParam().speedKind);
  ball.ballBody->SetVelocity(ByTheSpeedRule(Vec2{0.001f, 1.0f}.Normalized(), speed, 0.02f));
  const std::string turned =
      "ball '" + ball.Owner().name + "' touched no block for a minute: turned toward the nearest one";

  Steps(static_cast<int>(Ball::kLostAfterSteps));
  const Vec2 velocity = ball.ballBody->Velocity();
  EXPECT_LT(std::fabs(velocity.x), 0.01f * std::fabs(velocity.y)) << "still on its line after 59.98 s";
  EXPECT_EQ(LinesSaying(turned), 0u);
  EXPECT_EQ(nearest.count, 0);

  const Vec2 from = ball.ballBody->Position();
  Steps(1);
  ExpectHeading(ball.ballBody->Velocity(), Vec2{3.0f, 1.0f} - from, speed, 0.02f, 1e-4f);
  EXPECT_EQ(LinesSaying(turned), 1u);

  Steps(250);  // at most 6.8 units away
  EXPECT_GE(nearest.count, 1);
  EXPECT_EQ(LinesSaying(turned), 1u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Behaviours, LostBallTest,
                         ::testing::Values(BehaviourCase{"Basic", Behaviour::Basic, "basic"},
                                           BehaviourCase{"Scatter", Behaviour::Scatter, "scatter"}),
                         CaseName{});

}  // namespace
}  // namespace balltest
