#include "ui/Hints.h"

#include <cmath>
#include <numbers>

#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace {

constexpr HintKind kEveryHint[] = {HintKind::TapBlocks, HintKind::BuyBall, HintKind::UnlockKind, HintKind::ClaimPerk};

std::size_t Slot(HintKind kind) { return static_cast<std::size_t>(kind); }

/// How far the highlight reaches past the button's edge, in canvas units.
constexpr float kMarkerMargin = 10.0f;
/// One beat of the highlight's pulse, in seconds: slow enough to read as a glow, not a blink.
constexpr float kPulsePeriod = 1.2f;

platform::Canvas* CanvasAbove(platform::GameObject& object) {
  for (platform::GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (auto* canvas = at->GetComponent<platform::Canvas>()) return canvas;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What each hint says and when it is due

std::string_view Hints::TextOf(HintKind kind) {
  switch (kind) {
    case HintKind::TapBlocks:
      return "Tap the blocks to break them for money";
    case HintKind::BuyBall:
      return "Tap Balls \u25BC to buy another ball";
    case HintKind::UnlockKind:
      return "Tap Balls \u25BC to unlock a new kind of ball";
    case HintKind::ClaimPerk:
      return "A perk is ready: tap Perks \u25B2 to pick it";
  }
  return "";
}

bool Hints::DoneInState(HintKind kind, const GameState& state) {
  // A player who has made a prestige has been through every first step.
  if (state.prestigeLevel > 0) return true;
  switch (kind) {
    case HintKind::TapBlocks:
      // Money earned or a level passed: the game is no longer new, whoever broke the blocks.
      return state.totalEarned > 0 || state.level > 1;
    case HintKind::BuyBall:
      return state.ownedBalls > static_cast<int>(state.ballState.size());
    case HintKind::UnlockKind:
      return state.ballState.size() > 1;
    case HintKind::ClaimPerk:
      return state.perkIndex > 0;
  }
  return false;
}

bool Hints::IsDue(HintKind kind, const GameState& state) {
  const bool room = state.ownedBalls < state.GetMaxBalls();
  switch (kind) {
    case HintKind::TapBlocks:
      return true;  // from the first frame the field can be seen
    case HintKind::BuyBall:
      return room && !state.ballState.empty() && state.money >= BallList::GetBallCost(state.ballState.begin()->first);
    case HintKind::UnlockKind: {
      // The unlock row's button is there only while kinds remain to unlock.
      const BallList* shop = BallList::current;
      return room && shop != nullptr && shop->unlockButton != nullptr && shop->unlockCost > 0 &&
             state.money >= shop->unlockCost;
    }
    case HintKind::ClaimPerk:
      return state.level >= state.nextPerkLevel;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Every frame

void Hints::Start() {
  if (strip != nullptr) strip->SetActive(false);
  if (marker != nullptr) marker->SetActive(false);
  RenderSwitch();
  bus_ = GameEvents::current;
  if (bus_ != nullptr) taps_ = bus_->onBlockTapped.Subscribe([this] { tappedSinceBegun_ = true; });
}

void Hints::OnDestroy() {
  // A bus that outlives this scene must not call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) bus_->onBlockTapped.Unsubscribe(taps_);
  bus_ = nullptr;
}

void Hints::Update() {
  const GameState* state = GameState::current;
  if (state == nullptr) return;

  // The step of the hint on show (or of one still to come) may have been taken this frame.
  if (showing_ && StepTaken(*showing_, *state)) Finish();
  MarkDoneInState(*state);

  // One hint at a time, the earliest step first; none begins under a panel, where it could not
  // be read, so a hint marked seen has always been on screen.
  if (!showing_ && enabled && !Covered()) {
    for (HintKind kind : kEveryHint) {
      if (seen[Slot(kind)] || !IsDue(kind, *state)) continue;
      Begin(kind);
      break;
    }
  }
  LayOut(GetTime().deltaTime());
}

void Hints::SetEnabled(bool on) {
  enabled = on;
  if (!on && showing_) Finish();
  RenderSwitch();
}

void Hints::Dismiss() {
  if (showing_) Finish();
}

// ---------------------------------------------------------------------------------------------
// Steps

bool Hints::Covered() const { return fieldCovered && fieldCovered(); }

bool Hints::StepTaken(HintKind kind, const GameState& state) const {
  if (kind == HintKind::TapBlocks) return tappedSinceBegun_;
  return DoneInState(kind, state);
}

void Hints::MarkDoneInState(const GameState& state) {
  for (HintKind kind : kEveryHint) {
    if (DoneInState(kind, state)) seen[Slot(kind)] = true;
  }
}

void Hints::Begin(HintKind kind) {
  // Seen from the moment it shows: a game closed with the hint on screen does not show it again.
  seen[Slot(kind)] = true;
  showing_ = kind;
  tappedSinceBegun_ = false;
  onScreenFor_ = 0.0f;
  pulse_ = 0.0f;
  if (stripText != nullptr) stripText->text = std::string(TextOf(kind));
}

void Hints::Finish() {
  showing_.reset();
  if (strip != nullptr) strip->SetActive(false);
  if (marker != nullptr) marker->SetActive(false);
}

void Hints::LayOut(float deltaTime) {
  const bool stripVisible = showing_.has_value() && !Covered();
  if (stripVisible) {
    onScreenFor_ += deltaTime;
    if (onScreenFor_ >= kShowSeconds) {
      Finish();
      return;
    }
  }
  if (strip != nullptr && strip->ActiveSelf() != stripVisible) strip->SetActive(stripVisible);
  PlaceMarker(showing_ && targetOf ? targetOf(*showing_) : nullptr, deltaTime);
}

void Hints::PlaceMarker(platform::GameObject* target, float deltaTime) {
  if (marker == nullptr) return;
  platform::Canvas* canvas = CanvasAbove(*marker);
  const bool visible =
      target != nullptr && target->ActiveInHierarchy() && canvas != nullptr && marker->Parent() != nullptr;
  if (marker->ActiveSelf() != visible) marker->SetActive(visible);
  if (!visible) return;

  // The highlight lives on the hint's own layer, above the panels, and follows the button there:
  // a list row the shop re-renders is a new object, so it is looked up anew every frame.
  const platform::Rect at = canvas->RectOf(*target);
  const platform::Rect layer = canvas->RectOf(*marker->Parent());
  marker->rect = platform::RectTransform::At(at.x - layer.x - kMarkerMargin, at.y - layer.y - kMarkerMargin,
                                             at.width + 2 * kMarkerMargin, at.height + 2 * kMarkerMargin);
  pulse_ += deltaTime;
  if (auto* image = marker->GetComponent<platform::Image>()) {
    const float beat = 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * pulse_ / kPulsePeriod);
    image->color.a = 0.22f + 0.23f * beat;
  }
}

void Hints::RenderSwitch() {
  if (switchText != nullptr) switchText->text = enabled ? "On" : "Off";
  if (switchImage != nullptr) switchImage->color = enabled ? onColor : offColor;
}
