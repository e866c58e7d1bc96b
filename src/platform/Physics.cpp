#include "platform/Physics.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Box2dColliders.h"
#include "platform/Box2dTimer.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace platform {

namespace {

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// A body's warnings name its object: a template's bad setting shows up on many objects.
void WarnOn(const Body& body, std::string_view text) {
  body.Warn(fmt::format("physics body on '{}': {}", body.Owner().name, text));
}

Body* BodyOf(b2Body* body) { return reinterpret_cast<Body*>(body->GetUserData().pointer); }

bool IsLive(const Body& body) { return body.enabled && Scene::IsLive(body.Owner()); }

Vec2 ScaleOf(const GameObject& object) {
  const Vec3 scale = object.LossyScale();
  return {scale.x, scale.y};
}

std::size_t LayerIndex(Layer layer) { return static_cast<std::size_t>(layer); }

/// Replaces bad settings with usable ones, saying so, so a broken template never reaches Box2D.
void CheckSettings(Body& owner) {
  if (owner.shape == Body::Shape::Box &&
      !(owner.boxSize.x > 0.0f && owner.boxSize.y > 0.0f && IsFinite(owner.boxSize))) {
    WarnOn(owner,
           fmt::format("box size {}x{} is not positive; using the smallest box", owner.boxSize.x, owner.boxSize.y));
    owner.boxSize = {kMinColliderExtent * 2.0f, kMinColliderExtent * 2.0f};
  }
  if (owner.shape == Body::Shape::Circle && !(owner.radius > 0.0f && std::isfinite(owner.radius))) {
    WarnOn(owner, fmt::format("radius {} is not positive; using the smallest circle", owner.radius));
    owner.radius = kMinColliderExtent;
  }
}

}  // namespace

void AttachCollider(const Body& owner, b2Body& body, Vec2 scale, const b2Filter& filter) {
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fixture;
  if (owner.shape == Body::Shape::Box) {
    const float halfWidth = std::max(owner.boxSize.x * std::fabs(scale.x) * 0.5f, kMinColliderExtent);
    const float halfHeight = std::max(owner.boxSize.y * std::fabs(scale.y) * 0.5f, kMinColliderExtent);
    const b2Vec2 centre(owner.boxOffset.x * scale.x, owner.boxOffset.y * scale.y);
    box.SetAsBox(halfWidth, halfHeight, centre, 0.0f);
    fixture.shape = &box;
  } else {
    circle.m_radius = std::max(owner.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinColliderExtent);
    fixture.shape = &circle;
  }
  fixture.density = 1.0f;
  fixture.friction = 0.0f;
  fixture.restitution = 1.0f;
  // Box2D's default threshold (1 m/s) turns slow bounces into slides along the wall.
  fixture.restitutionThreshold = 0.0f;
  fixture.filter = filter;
  body.CreateFixture(&fixture);
}

// ---------------------------------------------------------------------------------------------
// Contacts and layer filtering

/// Box2D's contact callback for one world. It runs inside `b2World::Step`, so it only reads and
/// queues. Which layers meet is left to Box2D's own filter bits (`LayerFilter`): no call back into
/// the game for every pair of colliders that starts to overlap.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override {
    const Body* a = BodyOf(contact->GetFixtureA()->GetBody());
    const Body* b = BodyOf(contact->GetFixtureB()->GetBody());
    if (a == nullptr || b == nullptr) return;

    // Box2D's world normal points from fixture A toward fixture B, which is the event's a -> b.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const b2Vec2 point = contact->GetManifold()->pointCount > 0 ? manifold.points[0] : b2Vec2_zero;
    world_.contacts_.push_back({&a->Owner(), &b->Owner(), {manifold.normal.x, manifold.normal.y}, {point.x, point.y}});
  }

 private:
  PhysicsWorld& world_;
};

// ---------------------------------------------------------------------------------------------
// The world

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), listener_(std::make_unique<Listener>(*this)) {
  UseQuietBox2dTimer();
  std::fill(std::begin(collideMask_), std::end(collideMask_), ~std::uint32_t{0});
  world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // The b2World frees every Box2D body; the components only have to forget theirs.
  for (Body* body : bodies_) {
    body->body_ = nullptr;
    body->world_ = nullptr;
  }
}

void PhysicsWorld::SetLayersCollide(Layer a, Layer b, bool collide) {
  const std::size_t i = LayerIndex(a);
  const std::size_t j = LayerIndex(b);
  if (i >= kLayerCount || j >= kLayerCount) return;
  if (collide) {
    collideMask_[i] |= 1u << j;
    collideMask_[j] |= 1u << i;
  } else {
    collideMask_[i] &= ~(1u << j);
    collideMask_[j] &= ~(1u << i);
  }

  // Every collider takes the new bits; setting them also flags its pairs, so pairs already
  // overlapping are judged again.
  for (Body* body : bodies_) {
    for (b2Fixture* fixture = body->body_->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
      fixture->SetFilterData(LayerFilter(body->layer));
    }
  }
}

b2Filter PhysicsWorld::LayerFilter(Layer layer) const {
  b2Filter filter;
  const std::size_t i = LayerIndex(layer);
  filter.categoryBits = static_cast<std::uint16_t>(i < kLayerCount ? 1u << i : 0xFFFFu);
  filter.maskBits = static_cast<std::uint16_t>(i < kLayerCount ? collideMask_[i] & 0xFFFFu : 0xFFFFu);
  return filter;
}

bool PhysicsWorld::LayersCollide(Layer a, Layer b) const {
  const std::size_t i = LayerIndex(a);
  const std::size_t j = LayerIndex(b);
  if (i >= kLayerCount || j >= kLayerCount) return true;
  return (collideMask_[i] >> j) & 1u;
}

void PhysicsWorld::Step(float seconds) {
  contacts_.clear();
  if (!(seconds > 0.0f)) return;

  SyncChangedBodies();

  world_->Step(seconds, kVelocityIterations, kPositionIterations);

  for (Body* body : movers_) WriteBackAfterStep(*body);
}

void PhysicsWorld::QueueSync(Body& owner) {
  if (owner.moves_ || owner.syncQueued_) return;
  owner.syncQueued_ = true;
  toSync_.push_back(&owner);
}

void PhysicsWorld::SyncChangedBodies() {
  // Box2D numbers its broad-phase proxies, and so orders new pairs and contacts, by the order in
  // which bodies are switched, moved and rebuilt: the bodies are synced in creation order, the
  // moving ones merged with the changed static ones, exactly as a pass over every body would.
  std::sort(toSync_.begin(), toSync_.end(),
            [](const Body* a, const Body* b) { return a->creationOrder_ < b->creationOrder_; });
  std::size_t changed = 0;
  for (Body* mover : movers_) {
    for (; changed < toSync_.size() && toSync_[changed]->creationOrder_ < mover->creationOrder_; ++changed) {
      SyncBeforeStep(*toSync_[changed]);
    }
    SyncBeforeStep(*mover);
  }
  for (; changed < toSync_.size(); ++changed) SyncBeforeStep(*toSync_[changed]);

  for (Body* body : toSync_) body->syncQueued_ = false;
  toSync_.clear();
}

void PhysicsWorld::SyncBeforeStep(Body& owner) {
  b2Body& body = *owner.body_;
  // Read first, even for a body about to be switched off: every look leaves the object's cached
  // world transform up to date, so that its next move is sure to tell the body again.
  const Vec2 scale = ScaleOf(owner.Owner());
  const Vec2 position = owner.Owner().Position().XY();

  const bool live = IsLive(owner);
  if (body.IsEnabled() != live) body.SetEnabled(live);
  if (!live) return;

  // A rescaled object gets a new collider; Box2D shapes cannot be resized in place.
  if (scale != owner.syncedScale_ && IsFinite(scale)) {
    body.DestroyFixture(body.GetFixtureList());
    AttachCollider(owner, body, scale, LayerFilter(owner.layer));
    owner.syncedScale_ = scale;
  }

  // An object moved by game code (a ball placed by hand) takes its body along.
  if (position != owner.syncedPosition_ && IsFinite(position)) {
    body.SetTransform({position.x, position.y}, 0.0f);
    owner.syncedPosition_ = position;
  }
}

void PhysicsWorld::WriteBackAfterStep(Body& owner) {
  const b2Body& body = *owner.body_;  // dynamic: only `movers_` are written back
  if (!body.IsEnabled()) return;
  GameObject& object = owner.Owner();
  const b2Vec2 position = body.GetPosition();
  object.SetPosition({position.x, position.y, object.Position().z});
  // Read back rather than copied: under a scaled parent the round trip may differ in the last
  // bit, and that must not look like a move by game code next step.
  owner.syncedPosition_ = object.Position().XY();
}

GameObject* PhysicsWorld::ObjectAt(Vec2 worldPoint) const {
  if (!IsFinite(worldPoint)) return nullptr;

  struct Query : b2QueryCallback {
    b2Vec2 point;
    const Body* best = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
      const Body* candidate = BodyOf(fixture->GetBody());
      if (candidate == nullptr || !fixture->TestPoint(point) || !IsLive(*candidate)) return true;
      if (best == nullptr || candidate->creationOrder_ > best->creationOrder_) best = candidate;
      return true;
    }
  } query;
  query.point = {worldPoint.x, worldPoint.y};

  b2AABB box;
  box.lowerBound = query.point;
  box.upperBound = query.point;
  world_->QueryAABB(&query, box);
  return query.best != nullptr ? &query.best->Owner() : nullptr;
}

std::size_t PhysicsWorld::BodyCount() const { return static_cast<std::size_t>(world_->GetBodyCount()); }

b2Body* PhysicsWorld::CreateBody(Body& owner) {
  if (LayerIndex(owner.layer) >= kLayerCount) {
    WarnOn(owner, fmt::format("unknown layer {}; using the default layer", static_cast<int>(owner.layer)));
    owner.layer = Layer::Default;
  }
  GameObject& object = owner.Owner();
  Vec2 position = object.Position().XY();
  if (!IsFinite(position)) {
    WarnOn(owner, "the object's position is not a number; the body starts at the origin");
    position = {};
  }
  Vec2 scale = ScaleOf(object);
  if (!IsFinite(scale)) scale = {1.0f, 1.0f};

  b2BodyDef definition;
  definition.type = owner.dynamic ? b2_dynamicBody : b2_staticBody;
  definition.position = {position.x, position.y};
  definition.fixedRotation = true;
  definition.bullet = false;
  definition.linearDamping = 0.0f;
  // A sleeping body has its velocity zeroed: a slow ball would stop dead.
  definition.allowSleep = false;
  definition.enabled = IsLive(owner);
  definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);

  b2Body* body = world_->CreateBody(&definition);
  AttachCollider(owner, *body, scale, LayerFilter(owner.layer));

  owner.world_ = this;
  owner.creationOrder_ = nextCreationOrder_++;
  owner.syncedPosition_ = position;
  owner.syncedScale_ = scale;
  owner.moves_ = definition.type == b2_dynamicBody;
  bodies_.push_back(&owner);
  if (owner.moves_) movers_.push_back(&owner);
  return body;
}

void PhysicsWorld::DestroyBody(Body& owner) {
  world_->DestroyBody(owner.body_);
  std::erase(bodies_, &owner);
  if (owner.moves_) std::erase(movers_, &owner);
  if (owner.syncQueued_) std::erase(toSync_, &owner);
  owner.syncQueued_ = false;
  owner.body_ = nullptr;
  owner.world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The body component

Body::Body(Shape colliderShape, bool isDynamic, Vec2 size, float circleRadius, Layer collisionLayer)
    : dynamic(isDynamic), shape(colliderShape), boxSize(size), radius(circleRadius), layer(collisionLayer) {}

Body::~Body() {
  // Only a component that holds a body was attached and woken, so its owner is there to tell.
  if (body_ != nullptr) Release();
}

Body& Body::AddBox(GameObject& object, Vec2 size, Layer layer) {
  return object.AddComponent<Body>(Shape::Box, false, size, 0.5f, layer);
}

Body& Body::AddCircle(GameObject& object, float radius, Layer layer) {
  return object.AddComponent<Body>(Shape::Circle, true, Vec2{1.0f, 1.0f}, radius, layer);
}

void Body::Awake() {
  if (body_ != nullptr) return;
  if (Owner().body != nullptr && Owner().body != this) {
    WarnOn(*this, "the object already has a body; this second one takes no part in the physics");
    return;
  }
  CheckSettings(*this);
  body_ = GetScene().physics().CreateBody(*this);
  Owner().body = this;
}

void Body::OnDestroy() { Release(); }

void Body::ObjectChanged() {
  if (body_ != nullptr && world_ != nullptr) world_->QueueSync(*this);
}

void Body::Release() {
  if (body_ != nullptr && world_ != nullptr) world_->DestroyBody(*this);
  if (Owner().body == this) Owner().body = nullptr;
}

Vec2 Body::Velocity() const {
  if (body_ == nullptr) return {};
  const b2Vec2 velocity = body_->GetLinearVelocity();
  return {velocity.x, velocity.y};
}

void Body::SetVelocity(Vec2 velocity) {
  if (body_ == nullptr) return;
  if (!IsFinite(velocity)) {
    WarnOn(*this, "a velocity that is not a number was ignored");
    return;
  }
  body_->SetLinearVelocity({velocity.x, velocity.y});
}

Vec2 Body::Position() const {
  if (body_ == nullptr) return Owner().Position().XY();
  const b2Vec2 position = body_->GetPosition();
  return {position.x, position.y};
}

Vec2 Body::Centre() const {
  if (shape != Shape::Box) return Position();
  const Vec2 scale = ScaleOf(Owner());
  return Position() + Vec2{boxOffset.x * scale.x, boxOffset.y * scale.y};
}

void Body::Teleport(Vec2 worldPosition) {
  if (!IsFinite(worldPosition)) {
    WarnOn(*this, "a teleport to a position that is not a number was ignored");
    return;
  }
  GameObject& object = Owner();
  object.SetPosition({worldPosition.x, worldPosition.y, object.Position().z});
  if (body_ == nullptr) return;
  body_->SetTransform({worldPosition.x, worldPosition.y}, 0.0f);
  syncedPosition_ = object.Position().XY();
}

}  // namespace platform
