#include "app/SmokeScene.h"

#include <string>

#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kBallSpeed = 4.0f;

/// Keeps a ball at a constant speed and reflects it off whatever it touches.
class SmokeBall : public platform::Component {
 public:
  void Awake() override {
    body_ = Owner().GetComponent<platform::Body>();
    platform::Random& random = *GetPlatform().random;
    direction_ = Vec2{random.Range(-1.0f, 1.0f), random.Range(0.3f, 1.0f)}.Normalized();
  }
  void FixedUpdate() override {
    const Vec2 velocity = body_->Velocity();
    if (velocity.Length() > 0.01f) direction_ = velocity.Normalized();
    body_->SetVelocity(direction_ * kBallSpeed);
  }
  void OnCollision(const platform::Collision& collision) override {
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
  platform::Text* counter = nullptr;

  void Start() override { Redraw(); }
  void OnCollision(const platform::Collision& collision) override {
    if (collision.other->tag == "ball") Damage(1);
  }
  void OnTap() override { Damage(3); }

 private:
  void Damage(int amount) {
    if (hitPoints <= 0) return;
    hitPoints -= amount;
    Redraw();
    if (hitPoints > 0) return;

    auto* sprite = Owner().GetComponent<platform::Sprite>();
    platform::GameObject& burst = GetScene().CreateObject("burst");
    burst.localPosition = Owner().Position();
    burst.AddComponent<platform::ParticleBurst>().color = sprite->color;
    GetScene().Destroy(Owner());
    ++broken;
    if (counter != nullptr) counter->text = "Blocks broken: " + std::to_string(broken);
  }
  void Redraw() { Owner().GetComponent<platform::Sprite>()->label = std::to_string(std::max(hitPoints, 0)); }

  static inline int broken = 0;
};

void AddWalls(platform::Scene& scene, float width) {
  const float thickness = 1.0f;
  const struct {
    Vec3 at;
    Vec2 size;
  } walls[] = {{{0.0f, 10.0f + thickness / 2, 0.0f}, {width, thickness}},
               {{0.0f, -10.0f - thickness / 2, 0.0f}, {width, thickness}},
               {{-width / 2 - thickness / 2, 0.0f, 0.0f}, {thickness, 20.0f}},
               {{width / 2 + thickness / 2, 0.0f, 0.0f}, {thickness, 20.0f}}};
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
            platform::Body::AddCircle(object, 0.175f, platform::Layer::Ball);
            object.AddComponent<SmokeBall>();
          }};
}

}  // namespace

void BuildSmokeScene(platform::Scene& scene) {
  scene.BeginLoad();
  scene.physics().SetLayersCollide(platform::Layer::Ball, platform::Layer::Ball, false);
  const float width = 20.0f * static_cast<float>(scene.screen().width) / static_cast<float>(scene.screen().height);
  AddWalls(scene, width);

  // The interface: a header with a counter and a button that adds a ball.
  platform::GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<platform::Canvas>();
  platform::GameObject& header = scene.CreateObject("header", &canvas);
  header.rect = platform::RectTransform::At(0, 0, 1125, 220);
  header.AddComponent<platform::Image>().color = platform::Color::Rgba8(24, 26, 44);
  platform::GameObject& title = scene.CreateObject("title", &header);
  title.rect = platform::RectTransform::At(40, 20, 1045, 90);
  auto& counter = title.AddComponent<platform::Text>();
  counter.text = "Blocks broken: 0";
  counter.fontSize = 64;
  platform::GameObject& addBall = scene.CreateObject("add_ball", &header);
  addBall.rect = platform::RectTransform::At(362, 120, 400, 80);
  addBall.AddComponent<platform::Image>().color = platform::Color::Rgba8(60, 160, 90);
  platform::GameObject& addBallLabel = scene.CreateObject("label", &addBall);
  addBallLabel.rect = platform::RectTransform::Stretch();
  addBallLabel.AddComponent<platform::Text>().text = "Add ball";
  const platform::Template ball = BallTemplate();
  addBall.AddComponent<platform::Button>().AddListener([&scene, ball] { scene.Instantiate(ball, {0.0f, -6.0f, 0.0f}); });

  // A small rainbow of blocks and three balls under it.
  const platform::Color palette[] = {platform::Color::Rgba8(230, 70, 70), platform::Color::Rgba8(240, 160, 50),
                                     platform::Color::Rgba8(240, 220, 60), platform::Color::Rgba8(80, 200, 90),
                                     platform::Color::Rgba8(70, 140, 230), platform::Color::Rgba8(160, 90, 220)};
  const float cell = width / 12.0f;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 10; ++column) {
      platform::GameObject& block = scene.CreateObject("block");
      block.tag = "block";
      block.localPosition = {(column - 4.5f) * cell, 6.0f - row * cell, 0.0f};
      auto& sprite = block.AddComponent<platform::Sprite>();
      sprite.size = {cell * 0.94f, cell * 0.94f};
      sprite.color = palette[row];
      sprite.labelColor = platform::Color::Black();
      platform::Body::AddBox(block, {cell, cell}, platform::Layer::Block);
      block.AddComponent<SmokeBlock>().counter = &counter;
    }
  }
  scene.EndLoad();
  for (int i = 0; i < 3; ++i) scene.Instantiate(ball, {-2.0f + 2.0f * i, -6.0f, 0.0f});
}
