#include "playfield/Block.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "core/Rounding.h"
#include "platform/GameObject.h"
#include "platform/HtmlColor.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "playfield/Game.h"
#include "progression/BoostManager.h"
#include "ui/DisplaySettings.h"
#include "ui/SoundManager.h"

namespace {

/// What a block shows for a colour text that does not parse: loud enough to be noticed on the
/// field, never mistaken for a colour of the picture.
constexpr platform::Color kFallbackColor{1.0f, 0.0f, 1.0f, 1.0f};
/// The small balls a scatter ball splits into hit for a third of its power.
constexpr const char* kScatterSmallTag = "scatter_small";
/// How long the break effect stays; its particles fade sooner.
constexpr float kEffectLifetime = 1.0f;

/// The ball kinds when no shop is in the scene (the kinds are fixed; the shop only lists them).
const std::vector<std::string>& BallKinds() {
  if (BallList::current != nullptr) return BallList::current->kinds;
  static const std::vector<std::string> fallback = BallList().kinds;
  return fallback;
}

/// a − b held in the 32-bit range: a block hit after its last hit must not wrap around to a
/// large positive number.
std::int32_t Minus(std::int32_t a, std::int32_t b) {
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and setup

void Block::Awake() {
  mText = textObject != nullptr ? textObject->GetComponent<platform::Sprite>() : nullptr;
  if (mText == nullptr) Warn("Block '" + Owner().name + "': no text object with a Sprite; its number is not shown");
  ShowNumber(NumberFormatter::format(hitPoints));

  // The colour's sprite only: the number's sprite lives on its own child.
  platform::GameObject& drawn = visualObject != nullptr ? *visualObject : Owner();
  mSprite = drawn.GetComponent<platform::Sprite>();
  if (mSprite == nullptr) Warn("Block '" + Owner().name + "': no Sprite; its colour is not shown");

  _startPos = drawn.Position();
}

void Block::SetHitPoints(std::int32_t hits) {
  hitPoints = hits;
  remainingHitPoints = hits;
  ShowNumber(NumberFormatter::format(hits));
}

void Block::SetColor(const std::string& color) {
  // Silent: the map loader reports a map's bad colours once, not once per block.
  const std::optional<platform::Color> parsed = platform::ParseHtmlColor(color);
  particleColor = parsed.value_or(kFallbackColor);
  if (mSprite != nullptr) mSprite->color = parsed.value_or(kFallbackColor);
  // The number stays readable on every colour: dark on light blocks, light on dark ones.
  if (mText != nullptr) {
    const platform::Color c = particleColor;
    const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    mText->labelColor = luminance > 0.55f ? platform::Color::Rgba8(20, 20, 28) : platform::Color::Rgba8(235, 235, 245);
  }
}

void Block::SetPosition(std::pair<int, int> pos) { position = pos; }

// ---------------------------------------------------------------------------------------------
// Hits

void Block::OnTap() {
  if (GameEvents::current != nullptr) GameEvents::current->BlockTapped();
  if (!LoseHitPoints(TapDamage())) return;
  // A tap shows the exact number, a contact the short form.
  ShowRemaining(true);
  RestartShake();
}

void Block::OnCollision(const platform::Collision& collision) {
  if (collision.other == nullptr) return;
  const std::optional<std::int32_t> damage = ContactDamage(collision.other->tag);
  if (!damage) return;

  if (!LoseHitPoints(*damage)) return;
  ShowRemaining(false);
  RestartShake();
}

std::int32_t Block::TapDamage() const {
  if (BoostManager::current == nullptr) {
    Warn("Block: no boosts panel; a tap deals no damage");
    return 0;
  }
  return TruncateToInt(static_cast<double>(BoostManager::current->ValueOf("tap_effectiveness")));
}

std::optional<std::int32_t> Block::ContactDamage(const std::string& tag) {
  if (tag == kScatterSmallTag) {
    const float third = static_cast<float>(BallList::GetPower("scatter", powerHints_)) / 3.0f;
    // However weak the scatter ball, each small ball still chips a block.
    return std::max(1, RoundToInt(static_cast<double>(third)));
  }
  const std::vector<std::string>& kinds = BallKinds();
  if (std::find(kinds.begin(), kinds.end(), tag) == kinds.end()) return std::nullopt;
  return BallList::GetPower(tag, powerHints_);
}

bool Block::LoseHitPoints(std::int32_t damage) {
  remainingHitPoints = Minus(remainingHitPoints, damage);
  if (remainingHitPoints > 0) return true;
  // Two balls can finish a block in the same step: it pays and is recorded once.
  if (!destroyed) DestoryBlock(true);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Breaking

std::int32_t Block::DestoryBlock(bool report) {
  destroyed = true;
  platform::Scene& scene = GetScene();

  // Half a cell right of and above the block's position. Without a field the block's own scale
  // stands in for the cell size: the grid scales every block by it.
  if (!DisplaySettings::EffectsReduced()) {
    const float unit = Game::current != nullptr ? Game::current->blockUnit : Owner().LossyScale().x;
    const platform::Vec3 at = Owner().Position();
    platform::GameObject& effect = scene.Instantiate(destroyEffect, {at.x + unit * 0.5f, at.y + unit * 0.5f, 0.0f});
    effect.localRotation = Owner().localRotation;
    // Set before the burst's start step, which spawns the particles.
    if (auto* burst = effect.GetComponentInChildren<platform::ParticleBurst>()) burst->color = particleColor;
    scene.Destroy(effect, kEffectLifetime);
  }

  // Removal and the record.
  scene.Destroy(Owner());
  if (GameState::current != nullptr) {
    GameState::current->brokenBlocks.push_back(position);
  } else {
    Warn("Block: no game state; the broken block is not recorded");
  }

  // Payment, which may end the level (and clear the broken-block list, this block included).
  if (report) {
    if (Game::current != nullptr) {
      Game::current->BlockDestroyed(hitPoints);
    } else {
      Warn("Block: no field; the broken block is not paid");
    }
  }
  if (SoundManager::current != nullptr) SoundManager::current->Break();
  return hitPoints;
}

// ---------------------------------------------------------------------------------------------
// Shaking

void Block::RestartShake() {
  // Calm mode: no shake, and none of its random draws.
  if (DisplaySettings::EffectsReduced()) return;
  if (!shaking_) {
    StartRoutine(Shake());
    return;
  }
  // The same first point a fresh shake takes at once; the running shake then waits out this
  // frame, as a shake started now would, so each shake draws as many random numbers as ever.
  _timer = 0.0f;
  if (_timer < _time) JitterOnce();
  restartedInFrame_ = GetTime().currentFrame();
}

platform::Routine Block::Shake() {
  struct Running {
    bool& flag;
    explicit Running(bool& shaking) : flag(shaking) { flag = true; }
    ~Running() { flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  };
  const Running running(shaking_);

  _timer = 0.0f;
  while (_timer < _time) {
    JitterOnce();
    do {
      co_await platform::NextFrame{};
    } while (restartedInFrame_ == GetTime().currentFrame());
  }
  if (visualObject != nullptr) visualObject->SetPosition(_startPos);
}

void Block::JitterOnce() {
  platform::Random* random = GetPlatform().random;
  _timer += GetTime().deltaTime();
  const platform::Vec3 offset = random != nullptr ? random->InsideUnitSphere() : platform::Vec3{};
  _randomPos = _startPos + offset * _distance;
  if (visualObject != nullptr) visualObject->SetPosition(_randomPos);
}

// ---------------------------------------------------------------------------------------------

void Block::ShowNumber(const std::string& text) {
  if (mText != nullptr) mText->label = text;
}

void Block::ShowRemaining(bool exact) {
  // A hit is the one frequent redraw, and the one skipped where nothing draws; the number set
  // at placement is always shown.
  if (mText == nullptr || !GetScene().drawn()) return;
  ShowNumber(exact ? std::to_string(remainingHitPoints) : NumberFormatter::format(remainingHitPoints));
}
