#pragma once

#include <cstdint>

#include "core/Singleton.h"

/// The window's size and place on the desktop, in the desktop's points. A width or height of 0
/// means none is known yet (a new game, or a save from before the window was remembered): the
/// window then opens at its default size, centred.
struct WindowPlacement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool Known() const { return width > 0 && height > 0; }
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

/// How the game looks, as the player set it in the settings; the save keeps all of it.
///
/// `reducedEffects` is read where an effect would start: a block hit starts no shake, a broken
/// block no particle burst, and a pulsing button no pulse. With it on, those effects also draw
/// no random numbers, so a seeded run with it on differs from the same run with it off (and is
/// itself as repeatable as any other, since the setting is part of the save).
///
/// `fullscreen` and `window` belong to the desktop window, which applies them after the load and
/// writes its size and place back here as the player changes them; without a window (headless,
/// tests) they are only loaded and saved again unchanged.
class DisplaySettings : public Singleton<DisplaySettings> {
 public:
  bool reducedEffects = false;
  bool fullscreen = false;
  WindowPlacement window;

  /// Switches the calm mode and brings every pulsing button of the scene in line at once: a
  /// running pulse stops at its start scale, and one that was asked for starts again.
  void SetReducedEffects(bool on);

  /// Whether effects are reduced; false when there is no settings component (a bare scene).
  static bool EffectsReduced() { return current != nullptr && current->reducedEffects; }
};
