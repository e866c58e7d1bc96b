#include "app/FieldView.h"

#include <string>

#include "core/Constants.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "playfield/Ball.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "playfield/Gem.h"
#include "playfield/Grid.h"
#include "playfield/Scatter.h"
#include "playfield/ScatterBall.h"
#include "playfield/SniperBall.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Template;

// Sizes in world units; a grid cell is about 0.46 units on the reference screen.
constexpr float kBallRadius = 0.12f;
constexpr float kSmallBallRadius = 0.07f;
/// The middle of a cell, in the cell's own units, seen from the corner its object sits on.
constexpr platform::Vec2 kCellCentre{0.5f, 0.5f};
/// Rows of the grid. The tallest picture has 25 rows and lies in the grid's top rows; 32 leaves
/// seven rows below it for the balls to start in and gives cells of about 0.46 units, in which a
/// block's number reads at the default window size (50 rows made them half as tall).
constexpr float kGridRows = 32.0f;

/// A block's outline: a darker band inside its edge, so neighbouring blocks of one colour stay
/// apart and a block close to the field's colour still shows its shape. The middle keeps the
/// picture's colour.
void AddBlockEdge(platform::Sprite& sprite) {
  sprite.edgeColor = Color::Black().WithAlpha(0.35f);
  sprite.edgeWidth = 0.07f;
}

Template WallTemplate() {
  return {"wall", "wall", [](GameObject& wall) {
            // A unit box: the field scales each wall to its size.
            platform::Body::AddBox(wall, {1.0f, 1.0f}, platform::Layer::Wall);
          }};
}

/// The look every ball shares: its kind's picture on a circle collider.
void AddBallBody(GameObject& ball, const std::string& picture, float radius) {
  auto& sprite = ball.AddComponent<platform::Sprite>();
  sprite.shape = platform::Sprite::Shape::Picture;
  sprite.picture = "Balls/" + picture;
  sprite.size = {2.0f * radius, 2.0f * radius};
  sprite.color = Color::White();
  sprite.order = 3;
  platform::Body::AddCircle(ball, radius, platform::Layer::Ball);
}

Template SmallScatterTemplate() {
  return {"scatter_small", "scatter_small", [](GameObject& ball) {
            AddBallBody(ball, Constants::BALL_VALUES.at("scatter").image, kSmallBallRadius);
            ball.AddComponent<Scatter>();
          }};
}

/// One template per kind, tagged with the kind: the sniper and scatter kinds have behaviours of
/// their own, the other three share the basic one with their kind set.
std::vector<Template> BallTemplates() {
  std::vector<Template> templates;
  for (const auto& [name, values] : Constants::BALL_VALUES) {
    // Copied, not captured: the template outlives the loop, and a structured binding cannot be captured
    // by every compiler we build with.
    const std::string kind = name;
    const std::string picture = values.image;
    templates.push_back({kind, kind, [kind, picture](GameObject& ball) {
                           AddBallBody(ball, picture, kBallRadius);
                           if (kind == "sniper") {
                             ball.AddComponent<SniperBall>();
                           } else if (kind == "scatter") {
                             ball.AddComponent<ScatterBall>().scatter = SmallScatterTemplate();
                           } else {
                             ball.AddComponent<Ball>(kind);
                           }
                         }});
  }
  return templates;
}

Template BreakEffectTemplate() {
  return {"break_effect", "", [](GameObject& effect) {
            auto& burst = effect.AddComponent<platform::ParticleBurst>();
            burst.count = 16;
            burst.speed = 2.2f;
            burst.lifetime = 0.7f;
            burst.particleSize = 0.09f;
          }};
}

/// A block: a unit square scaled to one cell by the grid. The object sits on the cell's lower-left
/// corner, so the square, its collider and its number lie half a cell up and to the right. What
/// is drawn hangs on a child of its own, so the shake moves the picture and not the collider.
Template BlockTemplate() {
  return {"block", "block", [](GameObject& block) {
            platform::Scene& scene = block.GetScene();
            platform::Body::AddBox(block, {1.0f, 1.0f}, platform::Layer::Block).boxOffset = kCellCentre;

            GameObject& visual = scene.CreateObject("visual", &block);
            auto& sprite = visual.AddComponent<platform::Sprite>();
            sprite.size = {0.92f, 0.92f};
            sprite.offset = kCellCentre;
            sprite.order = 1;
            AddBlockEdge(sprite);

            GameObject& text = scene.CreateObject("text", &visual);
            text.SetLocalPosition({kCellCentre.x, kCellCentre.y, 0.0f});
            auto& label = text.AddComponent<platform::Sprite>();
            label.size = {0.92f, 0.92f};
            label.color = Color::White().WithAlpha(0.0f);
            label.labelColor = Color::Rgba8(20, 20, 28);
            label.labelHeight = 0.58f;
            label.order = 2;

            auto& behaviour = block.AddComponent<Block>();
            behaviour.visualObject = &visual;
            behaviour.textObject = &text;
            behaviour.destroyEffect = BreakEffectTemplate();
          }};
}

/// A gem: a cyan square in the middle of its cell, turned to stand on a corner. The picture is
/// turned, not the object: the grid places every object unturned.
Template GemTemplate() {
  return {"gem", "gem", [](GameObject& gem) {
            auto& sprite = gem.AddComponent<platform::Sprite>();
            sprite.size = {0.62f, 0.62f};
            sprite.offset = kCellCentre;
            sprite.rotation = 45.0f;
            sprite.color = Color::Rgba8(110, 220, 255);
            sprite.order = 1;
            platform::Body::AddBox(gem, {0.8f, 0.8f}, platform::Layer::Gem).boxOffset = kCellCentre;
            gem.AddComponent<Gem>();
          }};
}

}  // namespace

void BuildField(platform::Scene& scene, platform::GameObject& topPanel, platform::GameObject& bottomPanel) {
  GameObject& field = scene.CreateObject("field");
  GameObject& gridObject = scene.CreateObject("grid", &field);
  Grid& grid = gridObject.AddComponent<Grid>();
  grid.blockPrefab = BlockTemplate();
  grid.gemPrefab = GemTemplate();

  Game& game = field.AddComponent<Game>();
  game.wallPrefab = WallTemplate();
  game.ballPrefabList = BallTemplates();
  game.topPanel = &topPanel;
  game.bottomPanel = &bottomPanel;
  game.gridObject = &gridObject;
  game.gridSizeY = kGridRows;
}
