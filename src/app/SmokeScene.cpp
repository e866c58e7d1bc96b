/*
 * Builds a playable field in world units out of walls, a grid of blocks and three balls, sized
 * from the screen and the two panel heights. The balls steer themselves: each physics step and
 * each contact sets their velocity again from a remembered direction. Blocks lose hit points
 * through contacts with objects tagged "ball" and through taps, and both paths end in the same
 * damage routine, which bursts the block and reports its starting hit points as money.
 */
#include "app/SmokeScene.h"

#include <string>

#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "core/GameEvents.h"
#include "ui/SoundManager.h"

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kBallSpeed = 4.0f;

/// Keeps a ball at a constant speed and reflects it off whatever it touches.
class SmokeBall : public platform::Component {
 public:
  // Looks the body up once, so the body must be on the object before this component is added, as
  // BallTemplate does. The vertical part is at least 0.3, so the ball sets off upward and the
  // vector to normalise is never zero.
  void Awake() override {
    body_ = Owner().GetComponent<platform::Body>();
    platform::Random& random = *GetPlatform().random;
    direction_ = Vec2{random.Range(-1.0f, 1.0f), random.Range(0.3f, 1.0f)}.Normalized();
  }
  // Takes over whatever heading the physics left, then restores the speed. Below 0.01 the velocity
  // gives no usable heading, so the last direction is kept and a stalled ball sets off again.
  void FixedUpdate() override {
    const Vec2 velocity = body_->Velocity();
    if (velocity.Length() > 0.01f) direction_ = velocity.Normalized();
    body_->SetVelocity(direction_ * kBallSpeed);
  }
  void OnCollision(const platform::Collision& collision) override {
    // A negative product means the ball is heading into the surface, and only then is it mirrored;
    // one already leaving keeps its course. Heading (0.6, -0.8) on a normal of (0, 1) gives -0.8,
    // and the result is (0.6, 0.8).
    const float along = direction_.x * collision.normal.x + direction_.y * collision.normal.y;
    if (along < 0.0f) direction_ = (direction_ - collision.normal * (2.0f * along)).Normalized();
    body_->SetVelocity(direction_ * kBallSpeed);
  }

 private:
  platform::Body* body_ = nullptr;
  Vec2 direction_{0.0f, 1.0f};
};

/// A block with hit points: balls take one each, a tap takes three; it bursts at zero.
class SmokeBlock : public platform::Component {
 public:
  int hitPoints = 5;

  // Remembers the full hit points as the payout, since Damage counts the field itself down. The
  // builder assigns hitPoints after adding the component, so they are read here.
  void Start() override {
    value_ = hitPoints;
    Redraw();
  }
  void OnCollision(const platform::Collision& collision) override {
    if (collision.other->tag == "ball") Damage(1);
  }
  void OnTap() override { Damage(3); }

 private:
  void Damage(int amount) {
    // A block that has already burst ignores further hits, so it pays only once.
    if (hitPoints <= 0) return;
    hitPoints -= amount;
    Redraw();
    if (hitPoints > 0) return;

    auto* sprite = Owner().GetComponent<platform::Sprite>();
    platform::GameObject& burst = GetScene().CreateObject("burst");
    burst.localPosition = Owner().Position();
    burst.AddComponent<platform::ParticleBurst>().color = sprite->color;
    GetScene().Destroy(Owner());
    if (SoundManager::current != nullptr) SoundManager::current->Break();
    if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(value_, true);
  }
  // Clamped because a tap can overshoot: 5 hit points go to 2, then to -1, and the label shows 0.
  void Redraw() { Owner().GetComponent<platform::Sprite>()->label = std::to_string(std::max(hitPoints, 0)); }

  int value_ = 0;
};

struct FieldBounds {
  float left, right, bottom, top;
};

// Puts each wall just outside the field, so its inner face lies on the bound: with the top at 8,
// the centre is at 8.5. The top and bottom walls reach one thickness past each side to close the
// corners.
void AddWalls(platform::Scene& scene, const FieldBounds& field) {
  const float thickness = 1.0f;
  const float width = field.right - field.left;
  const float height = field.top - field.bottom;
  const float middle = (field.top + field.bottom) / 2;
  const struct {
    Vec3 at;
    Vec2 size;
  } walls[] = {{{0.0f, field.top + thickness / 2, 0.0f}, {width + 2 * thickness, thickness}},
               {{0.0f, field.bottom - thickness / 2, 0.0f}, {width + 2 * thickness, thickness}},
               {{field.left - thickness / 2, middle, 0.0f}, {thickness, height}},
               {{field.right + thickness / 2, middle, 0.0f}, {thickness, height}}};
  for (const auto& wall : walls) {
    platform::GameObject& object = scene.CreateObject("wall");
    object.tag = "wall";
    object.localPosition = wall.at;
    platform::Body::AddBox(object, wall.size, platform::Layer::Wall);
  }
}

platform::Template BallTemplate() {
  return {"ball", "ball", [](platform::GameObject& object) {
            auto& sprite = object.AddComponent<platform::Sprite>();
            sprite.shape = platform::Sprite::Shape::Circle;
            sprite.size = {0.35f, 0.35f};
            sprite.color = platform::Color::Rgba8(240, 240, 255);
            sprite.order = 2;
            // The radius is half the sprite's size, so the ball bounces where its edge is drawn.
            // The body comes before SmokeBall, which looks for it on waking.
            platform::Body::AddCircle(object, 0.175f, platform::Layer::Ball);
            object.AddComponent<SmokeBall>();
          }};
}

}  // namespace

void BuildSmokeField(platform::Scene& scene, float topPanelHeight, float bottomPanelHeight) {
  // The camera shows 20 world units of height; the canvas is 1125 units wide.
  const platform::Screen screen = scene.screen();
  // World width divided by canvas width. On a 1000 x 2000 screen the view is 10 units wide, so a
  // panel of 225 canvas units covers 2 world units.
  const float unitsPerCanvasUnit = 20.0f * static_cast<float>(screen.width) / 1125.0f / static_cast<float>(screen.height);
  const float halfWidth = 10.0f * static_cast<float>(screen.width) / static_cast<float>(screen.height);
  const FieldBounds field{-halfWidth, halfWidth, -10.0f + bottomPanelHeight * unitsPerCanvasUnit,
                          10.0f - topPanelHeight * unitsPerCanvasUnit};
  AddWalls(scene, field);

  // A small rainbow of blocks near the top, and three balls under it.
  const platform::Color palette[] = {platform::Color::Rgba8(230, 70, 70), platform::Color::Rgba8(240, 160, 50),
                                     platform::Color::Rgba8(240, 220, 60), platform::Color::Rgba8(80, 200, 90),
                                     platform::Color::Rgba8(70, 140, 230), platform::Color::Rgba8(160, 90, 220)};
  // Twelve cells span the field and ten hold blocks, which leaves one free cell at each side for
  // balls to pass.
  const float cell = (field.right - field.left) / 12.0f;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 10; ++column) {
      platform::GameObject& block = scene.CreateObject("block");
      block.tag = "block";
      block.localPosition = {(column - 4.5f) * cell, field.top - 1.5f - row * cell, 0.0f};
      auto& sprite = block.AddComponent<platform::Sprite>();
      sprite.size = {cell * 0.94f, cell * 0.94f};
      sprite.color = palette[row];
      sprite.labelColor = platform::Color::Black();
      platform::Body::AddBox(block, {cell, cell}, platform::Layer::Block);
      // From 30 hit points in the top row down to 5 in the lowest, the row nearest the balls.
      block.AddComponent<SmokeBlock>().hitPoints = 5 + 5 * (5 - row);
    }
  }
  const platform::Template ball = BallTemplate();
  for (int i = 0; i < 3; ++i) scene.Instantiate(ball, {-2.0f + 2.0f * i, field.bottom + 2.0f, 0.0f});
}
