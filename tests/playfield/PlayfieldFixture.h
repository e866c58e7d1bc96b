#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
#include "platform/Sprite.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "playfield/Gem.h"
#include "progression/BoostManager.h"
#include "progression/BoostRow.h"

/// Blocks, gems and the grid among the parts they talk to: the bus, the game state, the shop's
/// kinds and the boosts table, all started as the game starts them, with a simulated clock and a
/// seeded random generator. Every money change on the bus is recorded in `payments`.
///
/// The field (`Game::current`) lives in a scene of its own that never runs a frame, so its start
/// step, which would size the field and play a real level, stays out of these tests. It reports
/// `blockUnit` and counts `blocks` (kept high, so no level ends unless a test wants it to).
class PlayfieldFixture : public ::testing::Test {
 protected:
  static constexpr double kStartTime = 1'700'000'000.0;
  static constexpr float kUnit = 0.4f;

  struct Payment {
    std::int64_t change;
    bool countsAsAnIncome;
    friend bool operator==(const Payment&, const Payment&) = default;
  };

  PlayfieldFixture() {
    log.SetEchoToStderr(false);
    log.StartCapture();
    Epoch::UseClock(&clock);
    BuildEconomy();
    // A frame of no time: every start step runs, no fixed step moves the clock.
    scene.RunFrame(0.0f);
    bus->onMoneyChange.Subscribe([this](std::int64_t change, bool countsAsAnIncome) {
      payments.push_back({change, countsAsAnIncome});
    });

    field = &fieldScene.CreateObject("Field").AddComponent<Game>();
    field->blockUnit = kUnit;
    field->blocks = 1000;
  }
  ~PlayfieldFixture() override { Epoch::UseClock(nullptr); }

  // The templates, built the way the scene assembly builds them.

  /// The break effect lives longer than its scheduled removal, so the removal is what takes it.
  static platform::Template EffectTemplate() {
    return {"BreakEffect", "effect",
            [](platform::GameObject& effect) { effect.AddComponent<platform::ParticleBurst>().lifetime = 5.0f; }};
  }
  static platform::Template BlockTemplate() {
    return {"Block", "block", [](platform::GameObject& object) {
              platform::Body::AddBox(object, {1.0f, 1.0f}, platform::Layer::Block);
              Block& block = object.AddComponent<Block>();
              platform::GameObject& visual = object.GetScene().CreateObject("visual", &object);
              visual.AddComponent<platform::Sprite>();
              platform::GameObject& text = object.GetScene().CreateObject("text", &visual);
              text.AddComponent<platform::Sprite>().color = platform::Color{0.0f, 0.0f, 0.0f, 0.0f};
              block.visualObject = &visual;
              block.textObject = &text;
              block.destroyEffect = EffectTemplate();
            }};
  }
  static platform::Template GemTemplate() {
    return {"Gem", "gem", [](platform::GameObject& object) {
              object.AddComponent<platform::Sprite>().shape = platform::Sprite::Shape::Circle;
              platform::Body::AddBox(object, {1.0f, 1.0f}, platform::Layer::Gem);
              object.AddComponent<Gem>();
            }};
  }

  // Helpers.

  Block& PlaceBlock(std::int32_t hitPoints, platform::Vec3 at = {1.0f, 2.0f, 1.0f}) {
    Block& block = *scene.Instantiate(BlockTemplate(), at).GetComponent<Block>();
    block.SetHitPoints(hitPoints);
    block.SetColor("#FF8000");
    block.position = {3, 4};
    return block;
  }
  /// An object that a block's contact sees as the other side.
  platform::GameObject& Tagged(const std::string& tag) {
    platform::GameObject& object = scene.CreateObject("Other " + tag);
    object.tag = tag;
    return object;
  }
  static platform::Collision ContactWith(platform::GameObject& other) {
    platform::Collision contact;
    contact.other = &other;
    return contact;
  }
  /// Gives the kind a roster entry (if it had none) with this base power.
  void SetPower(const std::string& kind, int power) {
    if (!state->ballState.contains(kind)) {
      state->ballState.insert(kind,
                              BallInfo::FromTables(1, Constants::BASE_PRICES[1], Constants::BALL_VALUES.at(kind)));
    }
    state->ballState.at(kind).power = power;
  }
  void SetBoost(const std::string& code, float value) { boosts->boosts.at(code).value = value; }
  int WarningsNaming(const std::string& text) const {
    int count = 0;
    for (const platform::Log::Entry& entry : log.Captured()) {
      if (entry.warning && entry.text.find(text) != std::string::npos) ++count;
    }
    return count;
  }
  std::vector<platform::GameObject*> Live(const std::string& tag) const { return scene.FindAllWithTag(tag); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(platform::Time::kFixedStep);
  }

  platform::Log log;
  platform::SimulatedClock clock{kStartTime};
  platform::Random random{2024};
  platform::Platform platform{.clock = &clock, .random = &random, .log = &log};
  std::vector<Payment> payments;
  platform::Scene scene{platform};
  platform::Scene fieldScene{platform};  // destroyed first: the field unsubscribes from the bus

  GameEvents* bus = nullptr;
  GameState* state = nullptr;
  BallList* shop = nullptr;
  BoostManager* boosts = nullptr;
  Game* field = nullptr;

 private:
  void BuildEconomy() {
    scene.BeginLoad();
    bus = &scene.CreateObject("GameEvents").AddComponent<GameEvents>();
    state = &scene.CreateObject("GameState").AddComponent<GameState>();
    shop = &scene.CreateObject("BallList").AddComponent<BallList>();
    boosts = &scene.CreateObject("BoostManager").AddComponent<BoostManager>();
    boosts->scrollView = &scene.CreateObject("BoostsPanel");
    boosts->rowPrefab = {"BoostRow", "", [](platform::GameObject& row) { row.AddComponent<BoostRow>(); }};
    scene.EndLoad();
  }
};
