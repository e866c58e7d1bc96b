#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "core/BallInfo.h"
#include "core/BallList.h"
#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "playfield/Ball.h"
#include "playfield/Scatter.h"
#include "playfield/ScatterBall.h"
#include "playfield/SniperBall.h"

namespace balltest {

/// The four ball behaviours, and the kinds that share the basic one.
enum class Behaviour { Basic, PingPong, Wrecking, Sniper, Scatter, Small };

/// The ball behaviours as the scene assembly builds them: one template per behaviour (a dynamic
/// circle first, then the behaviour), a game state whose roster holds every kind at a speed of its
/// own, so a wrong speed lookup shows, and balls passing through each other. Walls, blocks and
/// gems are static boxes with their tags. Nothing has run until a test steps the scene.
class BallFixture : public ::testing::Test {
 protected:
  BallFixture() {
    log.SetEchoToStderr(false);
    log.StartCapture();
    Epoch::UseClock(&clock);
    scene.CreateObject("GameEvents").AddComponent<GameEvents>();
    state = &scene.CreateObject("GameState").AddComponent<GameState>();
    for (const char* kind : {"sniper", "scatter", "ping_pong", "wrecking"}) {
      state->ballState.insert(kind,
                              BallInfo::FromTables(1, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at(kind)));
    }
    SetSpeed("basic", 2.5f);
    SetSpeed("ping_pong", 6.0f);
    SetSpeed("wrecking", 0.75f);
    SetSpeed("sniper", 1.5f);
    SetSpeed("scatter", 1.25f);
    scene.physics().SetLayersCollide(platform::Layer::Ball, platform::Layer::Ball, false);
  }
  ~BallFixture() override { Epoch::UseClock(nullptr); }

  void SetSpeed(const std::string& kind, float speed) { state->ballState.at(kind).speed = speed; }
  static float Speed(const std::string& kind) { return BallList::GetSpeed(kind); }

  static platform::Template TemplateFor(Behaviour behaviour, bool withBody = true) {
    switch (behaviour) {
      case Behaviour::Basic:
        return Recipe<Ball>("basic", withBody, "basic");
      case Behaviour::PingPong:
        return Recipe<Ball>("ping_pong", withBody, "ping_pong");
      case Behaviour::Wrecking:
        return Recipe<Ball>("wrecking", withBody, "wrecking");
      case Behaviour::Sniper:
        return Recipe<SniperBall>("sniper", withBody);
      case Behaviour::Scatter: {
        platform::Template recipe = Recipe<ScatterBall>("scatter", withBody);
        const auto addBehaviour = recipe.build;
        recipe.build = [addBehaviour](platform::GameObject& object) {
          addBehaviour(object);
          object.GetComponent<ScatterBall>()->scatter = TemplateFor(Behaviour::Small);
        };
        return recipe;
      }
      case Behaviour::Small:
        return Recipe<Scatter>("scatter_small", withBody);
    }
    return {};
  }

  platform::GameObject& Spawn(Behaviour behaviour, platform::Vec2 at = {}, platform::GameObject* parent = nullptr) {
    return scene.Instantiate(TemplateFor(behaviour), {at.x, at.y, 0.0f}, parent);
  }
  static Ball& BallOf(platform::GameObject& object) { return *object.GetComponent<Ball>(); }

  platform::GameObject& Box(const std::string& tag, platform::Vec2 at, platform::Vec2 size, platform::Layer layer) {
    platform::GameObject& object = scene.CreateObject(tag);
    object.tag = tag;
    object.SetPosition({at.x, at.y, 0.0f});
    platform::Body::AddBox(object, size, layer);
    return object;
  }
  platform::GameObject& Wall(platform::Vec2 at, platform::Vec2 size) {
    return Box("wall", at, size, platform::Layer::Wall);
  }
  platform::GameObject& Block(platform::Vec2 at) { return Box("block", at, {0.5f, 0.5f}, platform::Layer::Block); }

  /// Frames of exactly one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(platform::Time::kFixedStep);
  }

  /// A contact as the scene delivers it, for handlers called directly.
  static platform::Collision Hit(platform::GameObject& other, platform::Vec2 normal) { return {&other, normal, {}}; }

  /// The velocity the game gives a ball moving along `direction`, multiplied in this order.
  static platform::Vec2 ByTheSpeedRule(platform::Vec2 direction, float speed, float deltaTime) {
    return {direction.x * speed * deltaTime * Constants::FORCE, direction.y * speed * deltaTime * Constants::FORCE};
  }
  /// A velocity along `direction` at the kind's speed, to within float noise of the direction.
  static void ExpectHeading(platform::Vec2 velocity, platform::Vec2 direction, float speed, float deltaTime,
                            float tolerance = 1e-5f) {
    const platform::Vec2 expected = ByTheSpeedRule(direction.Normalized(), speed, deltaTime);
    EXPECT_NEAR(velocity.x, expected.x, tolerance) << "velocity (" << velocity.x << ", " << velocity.y << ")";
    EXPECT_NEAR(velocity.y, expected.y, tolerance) << "velocity (" << velocity.x << ", " << velocity.y << ")";
  }

  std::size_t LinesSaying(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& entry : log.Captured()) count += !entry.warning && entry.text == text ? 1 : 0;
    return count;
  }
  bool Exists(std::uint64_t id) const {
    for (const auto& object : scene.Objects()) {
      if (object->Id() == id) return true;
    }
    return false;
  }

  platform::Log log;
  platform::SimulatedClock clock{1'700'000'000.0};
  platform::Random random{2024};
  platform::Platform platform{.clock = &clock, .random = &random, .log = &log};
  platform::Scene scene{platform};
  GameState* state = nullptr;

 private:
  template <typename BallBehaviour>
  static platform::Template Recipe(std::string tag, bool withBody, std::string kind = "") {
    const float radius = tag == "scatter_small" ? 0.1f : 0.25f;
    return {tag, tag, [=](platform::GameObject& object) {
              if (withBody) platform::Body::AddCircle(object, radius, platform::Layer::Ball);
              auto& behaviour = object.AddComponent<BallBehaviour>();
              if (!kind.empty()) behaviour.kind = kind;
            }};
  }
};

/// Names a table case after its `name` field (the cases print themselves through a friend
/// `operator<<`).
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

}  // namespace balltest
