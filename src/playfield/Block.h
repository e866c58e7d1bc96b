#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/BallList.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace platform {
class GameObject;
class Sprite;
}  // namespace platform

/// One breakable block of the level picture: it shows its remaining hit points, loses them to
/// ball contacts and taps, shakes when hit and, once they run out, bursts in its own colour, pays
/// its full `hitPoints` through the field and is recorded in the game state's broken-block list.
/// With reduced effects (DisplaySettings) it neither shakes nor bursts.
///
/// The block template carries the tag "block", a box `platform::Body` and this component, plus a
/// child "visual" object whose `platform::Sprite` is the block's colour, and under that a child
/// whose `platform::Sprite` draws the number as its `label`. The template's build step sets
/// `visualObject` and `textObject` to those children and `destroyEffect` to the break effect's
/// template (an object carrying a `platform::ParticleBurst`). The shake moves only the visual
/// child: the object with the static body stays on its cell, since a moving collider touches a
/// ball that is already leaving and hits it twice.
///
/// Order of use: `Awake` (right after the template is built at the block's world position) finds
/// the sprites and remembers the start position; the grid then calls `SetHitPoints`, `SetColor`
/// and writes `position`. Main thread only; hits may arrive after `destroyed` in the same step.
class Block : public platform::Component {
 public:
  std::int32_t hitPoints = 5;           ///< given at placement; the money the block pays
  std::int32_t remainingHitPoints = 5;  ///< what is left; may go below 0 after the final hit
  /// The child carrying the number text, set by the template. Owned by the scene (it is this
  /// block's child, so it lives exactly as long as the block).
  platform::GameObject* textObject = nullptr;
  /// The child carrying what is drawn (the block's sprite, with `textObject` under it), set by
  /// the template; the shake moves it. Without one the block's own sprite is used and nothing
  /// shakes. Owned by the scene, like `textObject`.
  platform::GameObject* visualObject = nullptr;
  platform::Template destroyEffect;
  platform::Sprite* mText = nullptr;    ///< the number's sprite on `textObject`; null if missing
  platform::Sprite* mSprite = nullptr;  ///< the block's colour sprite, on `visualObject`; null if missing
  platform::Color particleColor;
  bool destroyed = false;    ///< set by the first destruction; later hits never destroy again
  platform::Vec3 _startPos;  ///< where `visualObject` rests: the centre of the shake
  float _timer = 0.0f;
  platform::Vec3 _randomPos;
  float _time = 0.2f;
  float _distance = 0.03f;
  std::pair<int, int> position{0, 0};  ///< (map column, map row): the block's identity

  void Awake() override;
  void OnTap() override;
  void OnCollision(const platform::Collision& collision) override;

  void SetHitPoints(std::int32_t hits);
  /// An HTML colour text; one that does not parse gives magenta (the map loader warns of it).
  void SetColor(const std::string& color);
  void SetPosition(std::pair<int, int> pos);
  /// Breaks the block and returns its full `hitPoints`. With `report` the field pays and counts
  /// it; the bomb passes false and pays itself. The object goes at the end of the frame.
  std::int32_t DestoryBlock(bool report);
  /// Jitters what is drawn (`visualObject`) around `_startPos` for `_time` seconds, one new point
  /// per frame, then puts it back; the collider never moves. Start it through `RestartShake`,
  /// which restarts a running one in place.
  platform::Routine Shake();

 private:
  /// Takes `damage` off `remainingHitPoints`; returns whether the block is still intact, and
  /// breaks it (the first time only) when it is not.
  bool LoseHitPoints(std::int32_t damage);
  std::int32_t TapDamage() const;
  void ShowNumber(const std::string& text);
  /// What is left, in full (a tap) or in the short form (a contact); formatted only when
  /// something will draw it.
  void ShowRemaining(bool exact);
  /// A block hit mid-shake starts over from its first frame: the running shake is reset in
  /// place (no routine is stopped or made), and takes its first new point at once, as a fresh
  /// shake would.
  void RestartShake();
  /// One point of the shake: the time advanced by the step's duration, a new random offset.
  void JitterOnce();
  /// The damage of a contact with an object of this tag; nothing for what is not a ball (a ball
  /// of power 0 still shakes the block).
  std::optional<std::int32_t> ContactDamage(const std::string& tag);

  /// Where the last contact's kind and the power perk stood, for the power lookup of each contact.
  BallList::LookupHints powerHints_;
  /// Whether `Shake` is running; it clears this itself however it ends (run out, stopped with
  /// the block, dropped with the scene).
  bool shaking_ = false;
  /// The frame of the last in-place restart: the running shake skips that frame's point, as a
  /// shake started in it would.
  std::int64_t restartedInFrame_ = -1;
};
