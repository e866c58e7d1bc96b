#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/EventChannel.h"
#include "core/Singleton.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform
class GameEvents;
class GameState;

/// The first steps a new player is shown, in the order they usually come.
enum class HintKind : std::uint8_t { TapBlocks, BuyBall, UnlockKind, ClaimPerk };
inline constexpr std::size_t kHintCount = 4;

/// The beginner's hints: a one-line strip over the empty lower field that says what to tap: the
/// blocks themselves at the start of a new game (the first ball alone takes minutes to earn a
/// dollar), then the first time the player can afford another ball, the first time a new kind can be unlocked and
/// the first time a perk waits, and a highlight over the button meant. Each hint shows once: it
/// goes when the player does what it says, when its close button is pressed, or after
/// `kShowSeconds` on screen, and it is remembered as seen in the save so it never returns. One
/// hint shows at a time; one that comes due meanwhile waits its turn. Switched off, none shows.
///
/// Its moments come from the game's own state and events (the money against the prices, the
/// bus's new balls and taps on blocks, the perk level), never from a clock alone, and it only sets widget data: it
/// draws no random number and changes nothing the play depends on.
///
/// Order of use: the scene sets the widgets, `fieldCovered` and `targetOf`; every pointer may be
/// null (that part is skipped). The save loader sets `enabled` and `seen` in the game state's
/// start step; this start step then shows the switch. Every frame's update reads the state the
/// frame's taps and steps left, so a hint goes in the frame its step is taken. Main thread only.
class Hints : public Singleton<Hints> {
 public:
  /// Seconds a hint stays on screen when the player does not act on it; time spent hidden under a
  /// panel or modal does not count.
  static constexpr float kShowSeconds = 30.0f;

  platform::GameObject* strip = nullptr;  ///< the hint's box; active while its text shows
  platform::Text* stripText = nullptr;
  /// The highlight laid over the button the hint points at; active while it has one to mark.
  platform::GameObject* marker = nullptr;
  platform::Text* switchText = nullptr;    ///< the settings switch's "On" / "Off"
  platform::Image* switchImage = nullptr;  ///< the switch's face, in `onColor` or `offColor`
  platform::Color onColor;
  platform::Color offColor;
  /// Whether something covers the field now (a panel or modal, the daily bonus, the offline
  /// earnings): then the strip keeps out of the way and no new hint begins. Set by the scene.
  std::function<bool()> fieldCovered;
  /// The button the hint means as the screen stands now (the bar button, or the one inside its
  /// open panel), or null when none of them can be seen. Set by the scene, which knows the widgets.
  std::function<platform::GameObject*(HintKind)> targetOf;

  bool enabled = true;                  ///< the settings switch; saved
  std::array<bool, kHintCount> seen{};  ///< hints already shown (or done without them); saved

  void Start() override;
  void OnDestroy() override;
  /// Finishes a hint whose step is done, begins the next one that is due, and lays out the strip
  /// and the highlight.
  void Update() override;

  /// The settings switch: off hides the hint on show (it stays seen) and shows no other.
  void SetEnabled(bool on);
  void Toggle() { SetEnabled(!enabled); }
  /// The strip's close button: the hint on show goes for good.
  void Dismiss();

  /// The hint on show, if any.
  std::optional<HintKind> showing() const { return showing_; }
  static std::string_view TextOf(HintKind kind);
  /// Whether the game has already gone past the hint's step: what a save written before the game
  /// had hints decides them by, and what a player who found the way alone is spared a hint for.
  static bool DoneInState(HintKind kind, const GameState& state);

 private:
  /// Whether the player could take the hint's step right now.
  static bool IsDue(HintKind kind, const GameState& state);
  /// Whether the step of the hint on show has been taken: the state's record of it, or for the
  /// tap hint a tap since it began (a ball breaking a block is not the player's doing).
  bool StepTaken(HintKind kind, const GameState& state) const;
  bool Covered() const;
  void MarkDoneInState(const GameState& state);
  void Begin(HintKind kind);
  void Finish();
  void LayOut(float deltaTime);
  void PlaceMarker(platform::GameObject* target, float deltaTime);
  void RenderSwitch();

  std::optional<HintKind> showing_;
  GameEvents* bus_ = nullptr;  ///< the bus subscribed to in `Start`, for the taps on blocks
  Subscription taps_;
  bool tappedSinceBegun_ = false;
  float onScreenFor_ = 0.0f;  ///< seconds the hint on show has been visible
  float pulse_ = 0.0f;        ///< seconds the highlight has shown, for its pulse
};
