#pragma once

#include <SDL.h>

#include <functional>

#include "platform/Math.h"
#include "platform/Platform.h"
#include "platform/ViewMapping.h"

namespace platform {
class Log;
class Resources;
class Scene;
}  // namespace platform

/// The desktop front-end: a resizable, high-DPI portrait window titled "Pelloquay" with the game
/// letterboxed in it, and the loop that feeds it input and draws it. The mouse, fingers and wheel
/// become events of the scene's pointer, in pixels of the viewport; what a press means is the
/// pointer's business; the keys the game knows become presses of the scene's keyboard. Being
/// minimised or hidden pauses the scene once and coming back resumes it once; no game step runs
/// in between (the offline earnings pay that time). Losing focus only cancels a held press.
///
/// The player's display settings (DisplaySettings, loaded with the save) are followed every
/// frame: the saved size and place are restored once, before the window is first shown, fitted
/// to the displays there are now; fullscreen (the settings' switch, or F11) is switched as it
/// changes; and the windowed size and place are written back for the save as the player moves
/// or resizes the window (not while it is fullscreen, maximised or minimised).
///
/// One window per process: it starts SDL's video subsystem and stops it when destroyed. When no
/// window can be opened, `Run` says why on stderr and returns 1.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Whether a real display can be opened (SDL's video starts with a driver other than the dummy).
  static bool Available();

  /// The letterboxed viewport's size in pixels: the largest 1125:2436 rectangle in the output.
  platform::Screen ViewportScreen() const;

  /// What `Run` returns when the scene asked to be built anew (`Scene::RequestRestart`).
  static constexpr int kRestart = -1;

  /// Plays until the player closes the window: each frame polls input, runs the scene's frame,
  /// calls `afterFrame`, draws and presents. Returns 0 after `Scene::Quit` on a quit request, or
  /// kRestart, without quitting, after a frame in which the scene asked for a restart.
  /// The scene's platform must hold its resources and log; both must outlive the call.
  int Run(platform::Scene& scene, std::function<void()> afterFrame = {});

 private:
  void UpdateViewport();
  /// Handles one event; returns false when the player asked to quit.
  bool HandleEvent(const SDL_Event& event, platform::Scene& scene);
  void HandleWindowEvent(const SDL_WindowEvent& event, platform::Scene& scene);
  void SetPaused(bool paused, platform::Scene& scene);
  /// Gives the window the game's icon from the assets, before it is first shown; without a
  /// readable icon file it warns once and the window keeps the desktop's default.
  void ShowIcon(const platform::Resources& resources, platform::Log& log);
  /// After each frame: the first time restores the saved placement and shows the window; every
  /// time switches fullscreen as the settings say and records the windowed placement.
  void FollowDisplaySettings(platform::Log& log);
  void RestorePlacement(int x, int y, int width, int height, platform::Log& log);
  void SwitchFullscreen(bool on, platform::Log& log);
  /// Window coordinates (points) to output pixels: they differ on a high-DPI display.
  platform::Vec2 MouseToPixel(int x, int y) const;
  platform::Vec2 FingerToPixel(float x, float y) const;
  /// Output pixels to pixels of the game's viewport, which is what the pointer takes.
  platform::Vec2 ToViewport(platform::Vec2 outputPixel) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  platform::PixelRect viewport_{0, 0, 0, 0};
  bool paused_ = false;
  bool placementRestored_ = false;  ///< once per window: a restarted scene keeps the window where it is
  bool fullscreen_ = false;         ///< what the window is, which the settings may ask to change
  bool iconTried_ = false;          ///< the icon is tried once per window, like the placement
};
