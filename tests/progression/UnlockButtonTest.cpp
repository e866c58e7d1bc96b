#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "progression/UnlockButton.h"

namespace {

/// An unlock widget for "sniper" with the row it stands in for and the next kind's widget, both
/// hidden, on a bus of its own.
class UnlockButtonTest : public ::testing::Test {
 protected:
  platform::Log log;
  platform::Platform platform{.log = &log};
  platform::Scene scene{platform};
  GameEvents* bus = nullptr;
  platform::GameObject* widget = nullptr;
  platform::GameObject* row = nullptr;
  platform::GameObject* next = nullptr;

  void SetUp() override {
    log.SetEchoToStderr(false);
    scene.BeginLoad();
    bus = &scene.CreateObject("bus").AddComponent<GameEvents>();
    row = &scene.CreateObject("sniper_row");
    next = &scene.CreateObject("next_unlock");
    widget = &scene.CreateObject("unlock_sniper");
    widget->tag = "unlock_button_sniper";
    auto& unlock = widget->AddComponent<UnlockButton>();
    unlock.row = row;
    unlock.nextButton = next;
    row->SetActive(false);
    next->SetActive(false);
    scene.EndLoad();
    scene.RunFrame(platform::Time::kFixedStep);
  }
};

TEST_F(UnlockButtonTest, OnlyItsOwnKindReplacesItWithTheRowAndTheNextButton) {
  bus->BallUnlocked("scatter");
  EXPECT_TRUE(widget->ActiveSelf());
  EXPECT_FALSE(row->ActiveSelf());
  EXPECT_FALSE(next->ActiveSelf());

  bus->BallUnlocked("sniper");
  EXPECT_FALSE(widget->ActiveSelf());
  EXPECT_TRUE(row->ActiveSelf());
  EXPECT_TRUE(next->ActiveSelf());
}

TEST_F(UnlockButtonTest, AWidgetGoneLeavesTheBus) {
  scene.Destroy(*widget);
  scene.RunFrame(platform::Time::kFixedStep);
  bus->BallUnlocked("sniper");  // would reach the destroyed widget if it were still subscribed
  EXPECT_FALSE(row->ActiveSelf());
}

}  // namespace
