/*
 * Runs a Scene with its physics world through fixed steps and checks bouncing, contact delivery,
 * layer filters, point queries, leaving and rejoining play, and how bodies and transforms follow
 * each other. The fixture builds the objects and gives its balls and walls a CollisionLog; a test
 * then advances with Steps and reads hits, velocities, Contacts() or ObjectAt(). Distances and
 * speeds are picked so that a contact falls well inside the steps run. Those counts rest on a
 * fixed step of 0.02 s and have to be worked out again if it changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace platform {
namespace {

/// Records what its object hears of contacts, and whether the scene's contact list held the
/// contact at that moment (it does only once the step is over).
class CollisionLog : public Component {
 public:
  struct Hit {
    GameObject* other;
    Vec2 normal;
    std::int64_t fixedStep;
    bool listedByWorld;
  };
  std::vector<Hit> hits;

  void OnCollision(const Collision& collision) override {
    // The contact list is searched during the callback, because afterwards the test could no
    // longer tell whether the event was there at the time of delivery.
    hits.push_back({collision.other, collision.normal, GetTime().fixedStepCount(), Listed(collision.other)});
  }

 private:
  bool Listed(const GameObject* other) const {
    for (const auto& event : GetScene().physics().Contacts()) {
      // The owner may be either side of an event, so both orders are tried.
      if ((event.a == &Owner() && event.b == other) || (event.b == &Owner() && event.a == other)) return true;
    }
    return false;
  }
};

class TapCounter : public Component {
 public:
  int taps = 0;
  void OnTap() override { ++taps; }
};

/// Asks for another object's destruction at its first fixed step.
class DestroyAtFirstFixedStep : public Component {
 public:
  explicit DestroyAtFirstFixedStep(GameObject& target) : target_(target) {}
  void FixedUpdate() override {
    // Destroy only marks the target; the object stays until the frame ends, so this reference is
    // still valid for the remaining fixed steps of the frame.
    if (!done_) GetScene().Destroy(target_);
    done_ = true;
  }

 private:
  GameObject& target_;
  // Keeps later steps away from target_, which refers to an object that is gone once the frame is
  // over.
  bool done_ = false;
};

/// Table cases print and are named by their `name` field.
template <typename Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case types. The constraint keeps it from matching types without a name field.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

/// Names a table case after its `name` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    // GoogleTest requires these names to be unique within a suite and made of letters and digits,
    // which is why the tables use CamelCase names without spaces.
    return test.param.name;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The log is attached here, before a test creates its first object, so warnings about bad bodies
  // can be looked up in it.
  PhysicsTest() {
    log.SetEchoToStderr(false);
    log.StartCapture();
    platform.log = &log;
  }

  // The position is set before a body is attached, so the body is made in the right place and
  // needs no later move.
  GameObject& Place(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject(name, parent);
    object.SetPosition({at.x, at.y, 0.0f});
    return object;
  }
  // The size is the full width and height around the centre: a wall at x = 3 with width 1 has its
  // near face at x = 2.5.
  GameObject& Wall(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    GameObject& object = Place(name, at, parent);
    Body::AddBox(object, size, Layer::Wall);
    object.AddComponent<CollisionLog>();
    return object;
  }
  // The radius is fixed at 0.5, which the distance sums in the tests rely on. The velocity is set
  // right after the body is added, so this helper is for a scene that is not loading; before a
  // body is awake, a velocity does not take.
  GameObject& Ball(const std::string& name, Vec2 at, Vec2 velocity, Layer layer = Layer::Ball) {
    GameObject& object = Place(name, at);
    Body::AddCircle(object, 0.5f, layer).SetVelocity(velocity);
    object.AddComponent<CollisionLog>();
    return object;
  }
  // The object must come from Wall or Ball. One made with Place alone has no CollisionLog, and the
  // null pointer would be dereferenced.
  static std::vector<CollisionLog::Hit>& Hits(GameObject& object) { return object.GetComponent<CollisionLog>()->hits; }
  void Steps(int count) {
    // One frame per fixed step, so work done at the end of a frame happens after each step. A test
    // that needs several steps inside one frame calls RunFrame itself.
    for (int i = 0; i < count; ++i) scene.RunFrame(Time::kFixedStep);
  }

  // Members are destroyed in reverse order: the scene goes first, while the platform and the log
  // it was given still exist. Keep this order.
  Log log;
  Platform platform;
  Scene scene{platform};
};

// ---------------------------------------------------------------------------------------------
// Bouncing

struct BounceCase {
  // Becomes part of the test's name through CaseName.
  const char* name;
  Vec2 velocity;
};

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, ABallBouncesOffAWallKeepingItsSpeedAndItsSlide) {
  const Vec2 velocity = GetParam().velocity;
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, velocity);
  // The wall is 40 units high so that the slanted ball, which climbs 0.12 units per step, cannot
  // slip past its end.
  Wall("wall", {3.0f, 0.0f}, {1.0f, 40.0f});

  // The wall's face is 2 units from the ball's edge; run a little past the bounce.
  Steps(static_cast<int>(std::ceil(2.0f / velocity.x / Time::kFixedStep)) + 10);

  ASSERT_EQ(Hits(ball).size(), 1u);
  const Vec2 after = ball.body->Velocity();
  // The tolerance grows with the speed, so the slow case is held to the same relative accuracy as
  // the fast one.
  EXPECT_NEAR(after.x, -velocity.x, velocity.x * 1e-4f) << "restitution 1 at every speed";
  EXPECT_NEAR(after.y, velocity.y, 1e-4f) << "no friction takes the slide along the wall";
}

INSTANTIATE_TEST_SUITE_P(Speeds, BounceTest,
                         ::testing::Values(BounceCase{"SlowerThanBox2dsDefaultThreshold", {0.5f, 0.0f}},
                                           BounceCase{"Fast", {30.0f, 0.0f}}, BounceCase{"Slanted", {6.0f, 6.0f}}),
                         CaseName{});

TEST_F(PhysicsTest, AVerySlowBallNeverFallsAsleep) {
  // Box2D puts bodies slower than 0.01 u/s to sleep after half a second, zeroing their velocity.
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {0.005f, 0.0f});
  // 100 steps are 2 s, four times the half second after which sleep would set in. At 0.005 units
  // per second the ball covers 0.01 units.
  Steps(100);
  EXPECT_EQ(ball.body->Velocity(), (Vec2{0.005f, 0.0f}));
  EXPECT_NEAR(ball.Position().x, 0.01f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Contact delivery

struct ContactCase {
  const char* name;
  bool otherIsWall;  ///< a static box; otherwise a second dynamic circle coming the other way
};

class ContactDeliveryTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactDeliveryTest, BothObjectsHearTheContactOnceAfterTheStepWithTheNormalTowardThemselves) {
  // Both cases use the Default layer for the ball, so the outcome does not hang on the settings
  // for the Ball layer.
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f}, Layer::Default);
  GameObject& other = GetParam().otherIsWall ? Wall("wall", {2.0f, 0.0f}, {1.0f, 4.0f})
                                             : Ball("other", {2.0f, 0.0f}, {-5.0f, 0.0f}, Layer::Default);

  // The gap between the surfaces is 1 unit in both cases. Against the wall it closes at 5 units
  // per second in 10 steps, against the oncoming circle at 10 in 5 steps; the rest of the 40 would
  // expose a second, unwanted report.
  Steps(40);

  ASSERT_EQ(Hits(ball).size(), 1u);
  ASSERT_EQ(Hits(other).size(), 1u);
  const CollisionLog::Hit& ballHit = Hits(ball)[0];
  const CollisionLog::Hit& otherHit = Hits(other)[0];
  EXPECT_EQ(ballHit.other, &other);
  EXPECT_EQ(otherHit.other, &ball);
  // Equal step counts show that both sides heard of the same contact in the same step, not one of
  // them a step later.
  EXPECT_EQ(ballHit.fixedStep, otherHit.fixedStep);
  EXPECT_TRUE(ballHit.listedByWorld && otherHit.listedByWorld) << "delivered from the list of the finished step";

  // The ball came from the left: its normal points left (toward it), the other's right.
  EXPECT_NEAR(ballHit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(ballHit.normal.y, 0.0f, 1e-4f);
  EXPECT_NEAR(otherHit.normal.x, 1.0f, 1e-4f);
  EXPECT_NEAR(otherHit.normal.y, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContactDeliveryTest,
                         ::testing::Values(ContactCase{"CircleAgainstBox", true},
                                           ContactCase{"CircleAgainstCircle", false}),
                         CaseName{});

TEST_F(PhysicsTest, EachEventNormalPointsFromItsFirstObjectTowardItsSecond) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {0.0f, 5.0f}, Layer::Default);
  Wall("ceiling", {0.0f, 2.0f}, {4.0f, 1.0f});

  // Stops at the first step that lists a contact, because the list describes the step just
  // finished and further steps could empty it. The limit of 40 ends the loop if no contact comes.
  for (int step = 0; step < 40 && scene.physics().Contacts().empty(); ++step) Steps(1);

  ASSERT_EQ(scene.physics().Contacts().size(), 1u);
  const PhysicsWorld::ContactEvent& event = scene.physics().Contacts()[0];
  const Vec2 fromAToB = event.b->Position().XY() - event.a->Position().XY();
  // Which object is first is left open, so the normal is compared with the event's own direction
  // from a to b. With a unit normal the dot product is the distance times the cosine, and 0.9
  // allows about 25 degrees of deviation.
  EXPECT_GT(event.normal.x * fromAToB.x + event.normal.y * fromAToB.y, 0.9f * fromAToB.Length());
  EXPECT_TRUE(event.a == &ball || event.b == &ball);
  // The ceiling is centred at y = 2 and 1 unit high, so its underside is at 1.5.
  EXPECT_NEAR(event.point.y, 1.5f, 0.02f) << "the point lies where the ball meets the ceiling";
}

TEST_F(PhysicsTest, AHandlerMaySetTheVelocityOfItsBall) {
  class Redirect : public Component {
    // Replaces the bounce, which would send the ball back at -5 along x, with a motion along the
    // wall.
    void OnCollision(const Collision&) override { Owner().body->SetVelocity({0.0f, 2.0f}); }
  };
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
  ball.AddComponent<Redirect>();
  Wall("wall", {2.0f, 0.0f}, {1.0f, 40.0f});

  // The hit comes after about 10 steps. The other 30 give the solver the chance to change the new
  // velocity while the ball still stands beside the wall.
  Steps(40);

  ASSERT_EQ(Hits(ball).size(), 1u);
  EXPECT_EQ(ball.body->Velocity(), (Vec2{0.0f, 2.0f})) << "the solver must not overwrite what the handler set";
}

// ---------------------------------------------------------------------------------------------
// Layers

TEST_F(PhysicsTest, BallsPassThroughEachOtherButStillHitWalls) {
  scene.physics().SetLayersCollide(Layer::Ball, Layer::Ball, false);
  GameObject& left = Ball("left", {-2.0f, 0.0f}, {5.0f, 0.0f});
  GameObject& right = Ball("right", {2.0f, 0.0f}, {-5.0f, 0.0f});
  GameObject& wall = Wall("wall", {6.0f, 0.0f}, {1.0f, 40.0f});
  Wall("other wall", {-6.0f, 0.0f}, {1.0f, 40.0f});

  Steps(40);  // 0.8 s: crossed in the middle, not at the walls yet
  EXPECT_TRUE(Hits(left).empty());
  EXPECT_TRUE(Hits(right).empty());
  // From -2 at 5 units per second for 0.8 s the ball ends at 2. A collision in the middle would
  // have turned it back at about -0.5.
  EXPECT_NEAR(left.Position().x, 2.0f, 1e-3f) << "went straight through the other ball";

  // The wall's face is at 5.5 and the ball's edge at 2.5, so the 3 units between them take 30 of
  // these 40 steps.
  Steps(40);
  ASSERT_EQ(Hits(left).size(), 1u);
  EXPECT_EQ(Hits(left)[0].other, &wall);

  EXPECT_FALSE(scene.physics().LayersCollide(Layer::Ball, Layer::Ball));
  EXPECT_TRUE(scene.physics().LayersCollide(Layer::Ball, Layer::Wall));
  // Set as Gem and Ball but asked for as Ball and Gem, to show that the order of the two layers
  // does not matter.
  scene.physics().SetLayersCollide(Layer::Gem, Layer::Ball, false);
  EXPECT_FALSE(scene.physics().LayersCollide(Layer::Ball, Layer::Gem)) << "a pair is one setting, either way round";
}

TEST_F(PhysicsTest, IgnoringALayerPairStopsPairsThatAlreadyOverlap) {
  // A ball sitting inside a block when the pair is switched off must not keep bouncing on it.
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {0.0f, 0.0f}, Layer::Ball);
  GameObject& block = Place("block", {0.0f, 0.0f});
  Body::AddBox(block, {4.0f, 4.0f}, Layer::Block);
  // One step with the pair still colliding creates the contact. Without it the test would cover
  // only pairs that have not met yet.
  Steps(1);
  ASSERT_EQ(scene.physics().Contacts().size(), 1u) << "the block has started pushing the ball out";
  // Taken after the push of the first step, which may have moved the ball a little; the final
  // check is that it moved no further.
  const float y = ball.Position().y;

  // A filter that is asked only when a pair first meets would leave the existing contact at work,
  // so the change has to reach pairs already touching.
  scene.physics().SetLayersCollide(Layer::Ball, Layer::Block, false);
  ball.body->SetVelocity({1.0f, 0.0f});
  Steps(10);

  EXPECT_EQ(ball.body->Velocity(), (Vec2{1.0f, 0.0f}));
  // 10 steps at 1 unit per second make 0.2 units. The block's sides are at 2 and -2, so the ball
  // is still inside it here.
  EXPECT_NEAR(ball.Position().x, 0.2f, 1e-4f);
  EXPECT_EQ(ball.Position().y, y) << "no longer pushed out of the block";
}

// ---------------------------------------------------------------------------------------------
// Point queries and taps

TEST_F(PhysicsTest, ObjectAtFindsTheTopmostLiveCollider) {
  GameObject& bottom = Wall("bottom", {0.0f, 0.0f}, {4.0f, 4.0f});
  // Same place and same depth as the bottom wall, so the expected winner is the one created later.
  GameObject& top = Wall("top", {0.0f, 0.0f}, {2.0f, 2.0f});
  GameObject& far = Wall("far", {10.0f, 0.0f}, {1.0f, 1.0f});
  PhysicsWorld& physics = scene.physics();

  EXPECT_EQ(physics.ObjectAt({0.0f, 0.0f}), &top);
  // The point is inside the bottom wall, whose half width is 2, but outside the top one, whose
  // half width is 1.
  EXPECT_EQ(physics.ObjectAt({1.5f, 0.0f}), &bottom);
  EXPECT_EQ(physics.ObjectAt({10.2f, -0.2f}), &far);
  EXPECT_EQ(physics.ObjectAt({5.0f, 5.0f}), nullptr);

  top.SetActive(false);
  EXPECT_EQ(physics.ObjectAt({0.0f, 0.0f}), &bottom) << "inactive at once, before the next step";
  Steps(1);
  EXPECT_EQ(physics.ObjectAt({0.0f, 0.0f}), &bottom);
  top.SetActive(true);
  // Rejoining is checked only after a step, unlike leaving, which must show in a query at once.
  Steps(1);
  EXPECT_EQ(physics.ObjectAt({0.0f, 0.0f}), &top) << "switched back on once active again";

  scene.Destroy(top);
  scene.Destroy(bottom);
  // No frame has run since the two calls, so both objects still exist; the query has to skip them
  // by their pending state.
  EXPECT_EQ(physics.ObjectAt({0.0f, 0.0f}), nullptr) << "waiting for destruction counts as gone";
}

TEST_F(PhysicsTest, ATapReachesOnlyTheTopmostCollider) {
  GameObject& bottom = Wall("bottom", {0.0f, 0.0f}, {4.0f, 4.0f});
  GameObject& top = Wall("top", {0.0f, 0.0f}, {2.0f, 2.0f});
  auto& bottomTaps = bottom.AddComponent<TapCounter>();
  auto& topTaps = top.AddComponent<TapCounter>();
  // A step lets the scene run a normal frame before it is tapped.
  Steps(1);

  // The point is inside both walls, so a tap passed on to everything below would also raise the
  // bottom counter. The second point misses both, and the false result reports that.
  EXPECT_TRUE(scene.TapWorld({0.5f, 0.5f}));
  EXPECT_FALSE(scene.TapWorld({3.0f, 3.0f}));
  EXPECT_EQ(topTaps.taps, 1);
  EXPECT_EQ(bottomTaps.taps, 0);
}

// ---------------------------------------------------------------------------------------------
// Bodies of objects that leave play

TEST_F(PhysicsTest, AnObjectDestroyedMidFrameStopsCollidingAtOnce) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {10.0f, 0.0f});
  GameObject& wall = Wall("wall", {1.5f, 0.0f}, {1.0f, 4.0f});
  Place("breaker", {}).AddComponent<DestroyAtFirstFixedStep>(wall);
  // The breaker has no body of its own, so the count covers the ball and the wall.
  ASSERT_EQ(scene.physics().BodyCount(), 2u);

  // Ten fixed steps in one frame: the wall is removed only when the frame ends, but the ball
  // meets its face at the third step.
  scene.RunFrame(10 * Time::kFixedStep);

  EXPECT_TRUE(Hits(ball).empty());
  EXPECT_EQ(ball.body->Velocity(), (Vec2{10.0f, 0.0f}));
  // The count is read after the frame, when the destruction has been carried out.
  EXPECT_EQ(scene.physics().BodyCount(), 1u) << "the destroyed object's body is gone with it";
}

struct DeactivationCase {
  const char* name;
  bool deactivateParent;
};

class DeactivationTest : public PhysicsTest, public ::testing::WithParamInterface<DeactivationCase> {};

TEST_P(DeactivationTest, AnInactiveObjectsBodyTakesNoPartUntilActiveAgain) {
  GameObject& holder = Place("holder", {});
  GameObject& wall = Wall("wall", {2.0f, 0.0f}, {1.0f, 4.0f}, &holder);
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
  // In one case the wall is switched off itself, in the other through its parent, while the wall's
  // own setting stays untouched.
  GameObject& switched = GetParam().deactivateParent ? holder : wall;

  switched.SetActive(false);
  // 30 steps carry the ball 3 units, from 0 to 3, through the wall that spans 1.5 to 2.5.
  Steps(30);
  EXPECT_TRUE(Hits(ball).empty());
  EXPECT_GT(ball.Position().x, 2.0f) << "passed where the wall stands";

  // The ball's edge now touches the far face of the wall, so it is put back before the next step;
  // otherwise the contact could come from the wrong side.
  ball.body->Teleport({0.0f, 0.0f});
  switched.SetActive(true);
  Steps(30);
  ASSERT_EQ(Hits(ball).size(), 1u);
  EXPECT_EQ(Hits(ball)[0].other, &wall);
  EXPECT_LT(ball.body->Velocity().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, DeactivationTest,
                         ::testing::Values(DeactivationCase{"Itself", false}, DeactivationCase{"ItsParent", true}),
                         CaseName{});

TEST_F(PhysicsTest, ADisabledBodyComponentTakesNoPartUntilEnabledAgain) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
  GameObject& wall = Wall("wall", {2.0f, 0.0f}, {1.0f, 4.0f});
  // Here the object stays active and its component alone is switched off, a separate route out of
  // the physics from SetActive.
  wall.body->enabled = false;

  Steps(30);

  EXPECT_TRUE(Hits(ball).empty());
  // Point queries have to pass over a disabled body too, not just the collision step.
  EXPECT_EQ(scene.physics().ObjectAt({2.0f, 0.0f}), nullptr);

  wall.body->enabled = true;
  ball.body->Teleport({0.0f, 0.0f});
  Steps(30);
  ASSERT_EQ(Hits(ball).size(), 1u);
  EXPECT_EQ(Hits(ball)[0].other, &wall);
}

// ---------------------------------------------------------------------------------------------
// Bodies and their objects' transforms

TEST_F(PhysicsTest, AStaticColliderFollowsItsObjectsPositionAndScale) {
  GameObject& parent = Place("parent", {0.0f, 0.0f});
  parent.SetLocalScale({2.0f, 2.0f, 1.0f});
  GameObject& block = Wall("block", {0.0f, 0.0f}, {1.0f, 1.0f}, &parent);
  PhysicsWorld& physics = scene.physics();
  // Half the width is 1 x 2 / 2 = 1, so 0.9 is inside, while an unscaled box would end at 0.5. No
  // step has run, so the scale must already count when the body is made.
  EXPECT_EQ(physics.ObjectAt({0.9f, 0.9f}), &block) << "a unit box under a parent of scale 2";

  // This sets the world position: the box now spans 4 to 6 along x, whatever the parent's scale.
  block.SetPosition({5.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_EQ(physics.ObjectAt({5.9f, 0.0f}), &block);
  EXPECT_EQ(physics.ObjectAt({0.0f, 0.0f}), nullptr);

  block.SetLocalScale({3.0f, 1.0f, 1.0f});
  Steps(1);
  EXPECT_EQ(physics.ObjectAt({7.8f, 0.0f}), &block) << "half width 1 x 2 x 3 / 2";
  // The height has only the parent's factor: 1 x 2 x 1 / 2 = 1, so 1.2 is above the box. The two
  // axes have to be scaled separately.
  EXPECT_EQ(physics.ObjectAt({5.0f, 1.2f}), nullptr);
}

// Static bodies are looked at only when told their object changed: a change anywhere above them,
// or one made while they were out of the physics, must still reach them.
struct FollowCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; what they need comes in
  // as arguments.
  void (*change)(GameObject& top, GameObject& middle, GameObject& other);
  Vec2 inside;   ///< a point of the block's box after the change
  Vec2 outside;  ///< a point of it before, no longer covered
};

class StaticFollowTest : public PhysicsTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(StaticFollowTest, AStaticColliderFollowsAChangeAboveIt) {
  GameObject& top = Place("top", {0.0f, 0.0f});
  GameObject& middle = Place("middle", {0.0f, 0.0f}, &top);
  GameObject& other = Place("other", {10.0f, 0.0f});
  GameObject& block = Wall("block", {0.0f, 0.0f}, {1.0f, 1.0f}, &middle);
  Steps(1);
  // Without this check the null result expected at the end would prove nothing, since the point
  // might not have been covered to begin with.
  ASSERT_EQ(scene.physics().ObjectAt(GetParam().outside), &block);

  GetParam().change(top, middle, other);
  // A static body takes up the change during a step, not at the moment its object is altered.
  Steps(1);
  EXPECT_EQ(scene.physics().ObjectAt(GetParam().inside), &block);
  EXPECT_EQ(scene.physics().ObjectAt(GetParam().outside), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Changes, StaticFollowTest,
                         ::testing::Values(FollowCase{"TopMoved",
                                                      [](GameObject& top, GameObject&, GameObject&) {
                                                        // The block is two levels below, so the change has
                                                        // to pass through the middle object. The box moves
                                                        // from around 0 to 3.5 to 4.5.
                                                        top.SetLocalPosition({4.0f, 0.0f, 0.0f});
                                                      },
                                                      {4.0f, 0.0f},
                                                      {-0.4f, 0.0f}},
                                           FollowCase{"MiddleRescaled",
                                                      [](GameObject&, GameObject& middle, GameObject&) {
                                                        // The box becomes 4 wide and 0.5 high: 1.8 lies
                                                        // within its new half width of 2, and 0.45 above its
                                                        // new half height of 0.25.
                                                        middle.SetLocalScale({4.0f, 0.5f, 1.0f});
                                                      },
                                                      {1.8f, 0.0f},
                                                      {0.0f, 0.45f}},
                                           FollowCase{"MiddleMovedUnderAnotherObject",
                                                      [](GameObject&, GameObject& middle, GameObject& other) {
                                                        // The middle object keeps its local position of 0
                                                        // under the new parent, so the block lands on the
                                                        // other object at x = 10.
                                                        middle.SetParent(&other);
                                                      },
                                                      {10.0f, 0.0f},
                                                      {0.0f, 0.0f}},
                                           FollowCase{"TopMovedWhileSwitchedOff",
                                                      [](GameObject& top, GameObject&, GameObject&) {
                                                        top.SetActive(false);
                                                        top.SetLocalPosition({4.0f, 0.0f, 0.0f});
                                                        // This frame passes while the block is out of the
                                                        // physics. The move must not be forgotten in it,
                                                        // because nothing is changed again after
                                                        // reactivation.
                                                        top.GetScene().RunFrame(Time::kFixedStep);
                                                        top.SetActive(true);
                                                      },
                                                      {4.0f, 0.0f},
                                                      {0.0f, 0.0f}}),
                         CaseName{});

// The path where a body was looked at while out of the physics: later moves must still reach it.
TEST_F(PhysicsTest, AStaticColliderKeepsFollowingAfterItsObjectWasOutOfThePhysics) {
  GameObject& top = Place("top", {0.0f, 0.0f});
  GameObject& block = Wall("block", {0.0f, 0.0f}, {1.0f, 1.0f}, &top);
  block.body->enabled = false;
  top.SetLocalPosition({2.0f, 0.0f, 0.0f});
  // The body is disabled during this step, so the move is seen at a time when it cannot be used
  // for a collision.
  Steps(1);
  block.body->enabled = true;
  Steps(1);
  ASSERT_EQ(scene.physics().ObjectAt({2.0f, 0.0f}), &block);

  // Two moves in a row: following the first must not use up the body's ability to hear of the
  // second.
  for (const float x : {5.0f, 8.0f}) {
    top.SetLocalPosition({x, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(scene.physics().ObjectAt({x, 0.0f}), &block) << "moved to " << x;
  }
}

TEST_F(PhysicsTest, ADynamicBodyWritesItsPositionBackKeepingDepthAndFollowsAMovedObject) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {1.0f, 0.0f});
  ball.SetPosition({0.0f, 0.0f, 3.0f});

  Steps(1);
  // One step of 0.02 s at 1 unit per second.
  EXPECT_NEAR(ball.Position().x, 0.02f, 1e-6f);
  EXPECT_EQ(ball.Position().z, 3.0f);

  // Setting the object's position from outside must win over the body's own. The body jumps to 10
  // and then makes its usual step, giving 10.02, with its velocity kept.
  ball.SetPosition({10.0f, 10.0f, 3.0f});
  Steps(1);
  EXPECT_NEAR(ball.body->Position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(ball.body->Position().y, 10.0f, 1e-5f);
  EXPECT_EQ(ball.body->Velocity(), (Vec2{1.0f, 0.0f}));
}

TEST_F(PhysicsTest, TeleportMovesBodyAndObjectWithoutSweepingThroughWhatLiesBetween) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f}, {1.0f, 0.0f});
  Wall("wall", {2.0f, 0.0f}, {1.0f, 4.0f});
  ball.SetPosition({0.0f, 0.0f, 1.0f});

  // The wall spans 1.5 to 2.5, between the start and the target. Treated as ordinary motion, the
  // jump could be swept and stopped there.
  ball.body->Teleport({4.0f, 0.0f});
  // Checked before a step runs, so the object must move within the call itself. The depth of 1 is
  // kept.
  EXPECT_EQ(ball.Position(), (Vec3{4.0f, 0.0f, 1.0f}));
  Steps(2);

  EXPECT_TRUE(Hits(ball).empty());
  EXPECT_NEAR(ball.Position().x, 4.04f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Bodies without a Box2D body, and bad settings

TEST_F(PhysicsTest, ABodyNotAwakeYetIsSafeToUse) {
  // While a load is open, added components are not awake yet, so the body exists as a component
  // without a Box2D body behind it.
  scene.BeginLoad();
  GameObject& ball = Place("ball", {1.0f, 2.0f});
  Body& body = Body::AddCircle(ball, 0.5f, Layer::Ball);

  EXPECT_FALSE(body.HasBody());
  body.SetVelocity({3.0f, 0.0f});
  EXPECT_EQ(body.Velocity(), (Vec2{}));
  // With no Box2D body to ask, the position comes from the object.
  EXPECT_EQ(body.Position(), (Vec2{1.0f, 2.0f}));
  // Moves the object alone here; the body made at EndLoad then starts from that place.
  body.Teleport({4.0f, 5.0f});
  EXPECT_EQ(ball.Position().XY(), (Vec2{4.0f, 5.0f}));

  scene.EndLoad();
  ASSERT_TRUE(body.HasBody());
  EXPECT_EQ(body.Position(), (Vec2{4.0f, 5.0f})) << "made where the object stands when it wakes";
  EXPECT_EQ(ball.body, &body);
}

TEST_F(PhysicsTest, ASecondBodyOnOneObjectIsIgnoredWithAWarning) {
  GameObject& block = Wall("block", {0.0f, 0.0f}, {1.0f, 1.0f});
  // A reference still comes back, so callers have a component to hold, but it has no Box2D body
  // and the object keeps pointing to the first one.
  Body& second = Body::AddBox(block, {5.0f, 5.0f}, Layer::Block);

  EXPECT_FALSE(second.HasBody());
  EXPECT_NE(block.body, &second);
  EXPECT_EQ(scene.physics().BodyCount(), 1u);
  EXPECT_TRUE(log.Contains("'block': the object already has a body"));
}

// A case spoils just the value its shape uses: the circles carry a good box size and the box a
// good radius.
struct BadSettingsCase {
  const char* name;
  Body::Shape shape;
  Vec2 boxSize;
  float radius;
};

class BadSettingsTest : public PhysicsTest, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BadSettingsTest, AreReportedAndReplacedWithTheSmallestCollider) {
  const BadSettingsCase& bad = GetParam();
  GameObject& object = Place("broken", {0.0f, 0.0f});
  const bool dynamic = bad.shape == Body::Shape::Circle;
  // Built through AddComponent rather than AddBox or AddCircle, so that one call can serve both
  // shapes.
  Body& body = object.AddComponent<Body>(bad.shape, dynamic, bad.boxSize, bad.radius, Layer::Block);
  // Sent on to the solver, a velocity that is not a number would make the position one too.
  body.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0.0f});
  Steps(5);

  ASSERT_TRUE(body.HasBody());
  EXPECT_TRUE(log.Contains("'broken'"));
  // Expected for the NaN radius as well. NaN <= 0 is false, so a check written that way would let
  // it through; it has to be phrased so that NaN falls on the reported side.
  EXPECT_TRUE(log.Contains("is not positive"));
  // The replacement is tiny but real: the object can still be found at its centre.
  EXPECT_EQ(scene.physics().ObjectAt({0.0f, 0.0f}), &object);
  EXPECT_EQ(body.Position(), (Vec2{})) << "the ignored velocity moved nothing";
  EXPECT_TRUE(log.Contains("velocity that is not a number was ignored"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadSettingsTest,
    ::testing::Values(BadSettingsCase{"ZeroRadius", Body::Shape::Circle, {1.0f, 1.0f}, 0.0f},
                      BadSettingsCase{
                          "NanRadius", Body::Shape::Circle, {1.0f, 1.0f}, std::numeric_limits<float>::quiet_NaN()},
                      BadSettingsCase{"NegativeBox", Body::Shape::Box, {-1.0f, 2.0f}, 0.5f}),
    CaseName{});

}  // namespace
}  // namespace platform
