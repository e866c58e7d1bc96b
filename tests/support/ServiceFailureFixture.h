#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "playfield/Game.h"
#include "support/GameFixture.h"

/// The whole game, played frame by frame while an outside service misbehaves, with what the
/// player was told written down: every message the toast showed, in order, repeats included.
class ServiceFailureFixture : public GameFixture {
 public:
  /// What may happen while a service keeps the player waiting; public, so the tables of cases
  /// can name them.
  void ChangeLevel() {
    const int level = State().level;
    Game::current->BlowUpLevel();
    Play(1.0);
    ASSERT_GT(State().level, level);
  }

 protected:
  std::vector<std::string> toasts;

  /// Plays `seconds` of game time one frame at a time, noting each new toast message. The text is
  /// blanked once read, so the same message shown again counts again.
  void Play(double seconds) {
    platform::Text& toast = *Object("toast_text").GetComponent<platform::Text>();
    const int frames = static_cast<int>(seconds / platform::Time::kFixedStepSeconds + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      if (!toast.text.empty()) toasts.push_back(toast.text);
      toast.text.clear();
    }
  }
  int Told(const std::string& message) const {
    int count = 0;
    for (const std::string& toast : toasts) count += toast == message;
    return count;
  }
  bool Lit(const std::string& button) { return Object(button).GetComponent<platform::Button>()->interactable; }
  GameState& State() { return *GameState::current; }

  /// Whether the game still plays: over a few seconds the game time moves on and the first ball
  /// flies.
  bool StillSteps() {
    const platform::GameObject* ball = scene->FindWithTag("basic");
    if (ball == nullptr) return false;
    const platform::Vec3 from = ball->LocalPosition();
    const double before = scene->time().gameTime();
    Play(3.0);
    const platform::Vec3 to = ball->LocalPosition();
    return scene->time().gameTime() > before && (to.x != from.x || to.y != from.y);
  }
};
