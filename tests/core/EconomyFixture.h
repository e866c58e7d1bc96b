#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/BallList.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/BoostManager.h"
#include "progression/BoostRow.h"
#include "ui/Toast.h"

/// The economy's components built into a scene the way the scene assembly builds them: the bus,
/// then the game state (whose start step drives the game's start), the shop, the purchases, the
/// boosts panel with a row template, and the toast, all waking together and then starting in
/// creation order. Time comes from a simulated clock that only the tests move.
///
/// A test fixture that needs the state before the start (a "loaded save") overrides
/// `BeforeStart`; the start steps run in `SetUp`.
class EconomyFixture : public ::testing::Test {
 protected:
  static constexpr double kStartTime = 1'700'000'000.0;

  EconomyFixture() {
    log.SetEchoToStderr(false);
    log.StartCapture();
    Epoch::UseClock(&clock);
    Build();
  }
  ~EconomyFixture() override { Epoch::UseClock(nullptr); }

  void SetUp() override {
    BeforeStart();
    // A frame of no time: every start step runs, no fixed step moves the clock.
    scene.RunFrame(0.0f);
  }
  virtual void BeforeStart() {}

  BoostRow& Row(const std::string& code) { return *boosts->rows.at(code); }
  const BallInfo& Basic() { return state->ballState.at("basic"); }
  std::string ToastText() const { return toastText->text; }
  bool ToastShown() const { return toastBox->ActiveSelf(); }

  platform::Log log;
  platform::SimulatedClock clock{kStartTime};
  platform::Platform platform{.clock = &clock, .log = &log};
  platform::Scene scene{platform};

  GameEvents* bus = nullptr;
  GameState* state = nullptr;
  BallList* shop = nullptr;
  PurchaseHandler* purchases = nullptr;
  BoostManager* boosts = nullptr;
  platform::GameObject* boostPanel = nullptr;
  platform::GameObject* toastBox = nullptr;
  platform::Text* toastText = nullptr;

 private:
  platform::Text& Label(const std::string& name, const std::string& initial = "") {
    platform::Text& text = scene.CreateObject(name).AddComponent<platform::Text>();
    text.text = initial;
    return text;
  }

  static platform::Template BoostRowTemplate() {
    return {"BoostRow", "", [](platform::GameObject& row) {
              platform::Scene& rowScene = row.GetScene();
              BoostRow& widgets = row.AddComponent<BoostRow>();
              widgets.title = &rowScene.CreateObject("Title", &row).AddComponent<platform::Text>();
              widgets.currentValue = &rowScene.CreateObject("Value", &row).AddComponent<platform::Text>();
              widgets.level = &rowScene.CreateObject("Level", &row).AddComponent<platform::Text>();
              widgets.price = &rowScene.CreateObject("Price", &row).AddComponent<platform::Text>();
              widgets.button = &rowScene.CreateObject("Buy", &row).AddComponent<platform::Button>();
            }};
  }

  void Build() {
    scene.BeginLoad();
    bus = &scene.CreateObject("GameEvents").AddComponent<GameEvents>();

    state = &scene.CreateObject("GameState").AddComponent<GameState>();
    state->moneyText = &Label("MoneyText");
    state->moneyPerSecText = &Label("MoneyPerSecText");
    state->levelText = &Label("LevelText");
    state->gemText = &Label("GemText");
    state->ballCountText = &Label("BallCountText");
    state->levelSlider = &scene.CreateObject("LevelSlider").AddComponent<platform::Slider>();

    shop = &scene.CreateObject("BallList").AddComponent<BallList>();
    purchases = &scene.CreateObject("PurchaseHandler").AddComponent<PurchaseHandler>();

    boostPanel = &scene.CreateObject("BoostsPanel");
    boosts = &scene.CreateObject("BoostManager").AddComponent<BoostManager>();
    boosts->scrollView = boostPanel;
    boosts->rowPrefab = BoostRowTemplate();

    platform::GameObject& toastRoot = scene.CreateObject("Toast");
    toastBox = &scene.CreateObject("ToastBox", &toastRoot);
    toastBox->AddComponent<platform::Image>();
    toastBox->SetActive(false);
    platform::GameObject& label = scene.CreateObject("ToastText", toastBox);
    toastText = &label.AddComponent<platform::Text>();
    Toast& toast = toastRoot.AddComponent<Toast>();
    toast.container = toastBox;
    toast.text = &label;
    scene.EndLoad();
  }
};
