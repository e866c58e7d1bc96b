#include "app/Window.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/DisplayFit.h"
#include "platform/Keyboard.h"
#include "platform/Log.h"
#include "platform/Pointer.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ViewMapping.h"
#include "platform/sdl/SdlRenderer.h"
#include "ui/DisplaySettings.h"

namespace {

constexpr platform::Screen kPortrait{1125, 2436};
// The window takes most of the display's height and leaves room for the desktop's own bars.
constexpr float kDisplayHeightShare = 0.85f;
constexpr int kFallbackHeight = 900;
constexpr int kMinimumHeight = 346;
// Without vsync (the software renderer) the loop would spin as fast as it can; a phone's rate is
// plenty.
constexpr Uint32 kUnpacedFrameMs = 16;
/// How long a paused loop sleeps between looks at its events.
constexpr int kPausedWaitMs = 100;
/// The game's icon among the assets, drawn by tools/draw_icons with the desktop's menu icons.
constexpr const char* kIconName = "icons/app.png";

/// The game's name for a key, if it listens to it. The number row and the keypad both count; a
/// phone's back button is Esc.
std::optional<platform::Key> GameKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return platform::Key::Escape;
    case SDLK_1:
    case SDLK_KP_1:
      return platform::Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
      return platform::Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
      return platform::Key::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
      return platform::Key::Digit4;
    default:
      return std::nullopt;
  }
}

}  // namespace

Window::Window() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No window: SDL video failed to start: %s\n", SDL_GetError());
    return;
  }
  videoStarted_ = true;

  // Portrait, as on a phone: the height from the display, the width from the reference aspect.
  int height = kFallbackHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    height = static_cast<int>(static_cast<float>(usable.h) * kDisplayHeightShare);
  }
  const int width = height * kPortrait.width / kPortrait.height;
  window_ = SDL_CreateWindow("Pelloquay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             // Hidden until the saved size and place are restored: it would
                             // otherwise flash up at the default ones first.
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    std::fprintf(stderr, "No window: %s\n", SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumHeight * kPortrait.width / kPortrait.height, kMinimumHeight);

  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "No window: no renderer: %s\n", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  UpdateViewport();
}

Window::~Window() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Available() {
  static const bool available = [] {
#if defined(__linux__)
    // With no display named there is nothing to find, and probing anyway makes the Wayland
    // library print its own complaint on the player's terminal.
    const char* explicitDriver = std::getenv("SDL_VIDEODRIVER");
    if (explicitDriver == nullptr && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The dummy and offscreen drivers start anywhere, but nobody would see the window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
                      SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
  }();
  return available;
}

platform::Screen Window::ViewportScreen() const {
  if (viewport_.width <= 0 || viewport_.height <= 0) return kPortrait;
  return {viewport_.width, viewport_.height};
}

void Window::UpdateViewport() {
  int width = 0;
  int height = 0;
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  viewport_ = platform::LetterboxViewport(width, height, kPortrait);
}

int Window::Run(platform::Scene& scene, std::function<void()> afterFrame) {
  platform::Platform& parts = scene.platform();
  if (renderer_ == nullptr || parts.resources == nullptr || parts.log == nullptr) {
    std::fprintf(stderr, "No window to play in (%s)\n",
                 renderer_ == nullptr ? "it could not be opened" : "the scene has no resources or log");
    return 1;
  }
  platform::SdlRenderer drawing(renderer_, *parts.resources, *parts.log);
  if (!iconTried_) ShowIcon(*parts.resources, *parts.log);
  UpdateViewport();
  scene.SetScreen(ViewportScreen());

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  for (;;) {
    // Input.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) drawing.ForgetTextures();
      if (!HandleEvent(event, scene)) {
        scene.Quit();
        return 0;
      }
    }

    // A move to a display of another density changes the pixels without a resize event.
    const platform::PixelRect before = viewport_;
    UpdateViewport();
    if (before != viewport_ && viewport_.width > 0 && viewport_.height > 0) scene.SetScreen(ViewportScreen());

    // While paused no game step runs: the loop only waits for the window to come back, and the
    // time out of sight is not caught up on return.
    if (paused_) {
      SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
      last = SDL_GetPerformanceCounter();
      continue;
    }

    // The frame, then the drawing.
    const Uint64 now = SDL_GetPerformanceCounter();
    scene.RunFrame(static_cast<float>(static_cast<double>(now - last) / frequency));
    last = now;
    if (afterFrame) afterFrame();
    if (scene.restartRequested()) return kRestart;
    FollowDisplaySettings(*parts.log);
    drawing.Draw(scene, viewport_);
    SDL_RenderPresent(renderer_);

    if (!vsync_) {
      const double spentMs = static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / frequency;
      if (spentMs < kUnpacedFrameMs) SDL_Delay(kUnpacedFrameMs - static_cast<Uint32>(spentMs));
    }
  }
}

bool Window::HandleEvent(const SDL_Event& event, platform::Scene& scene) {
  platform::Pointer& pointer = scene.pointer();
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window, scene);
      break;
    // Touches also arrive as synthetic mouse events; those are skipped, the finger events count.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        pointer.Press(ToViewport(MouseToPixel(event.button.x, event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        pointer.Move(ToViewport(MouseToPixel(event.motion.x, event.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        pointer.Release(ToViewport(MouseToPixel(event.button.x, event.button.y)));
      }
      break;
    case SDL_FINGERDOWN:
      pointer.Press(ToViewport(FingerToPixel(event.tfinger.x, event.tfinger.y)));
      break;
    case SDL_FINGERMOTION:
      pointer.Move(ToViewport(FingerToPixel(event.tfinger.x, event.tfinger.y)));
      break;
    case SDL_FINGERUP:
      pointer.Release(ToViewport(FingerToPixel(event.tfinger.x, event.tfinger.y)));
      break;
    // A held key repeats; a menu key means one press however long it is held.
    case SDL_KEYDOWN:
      // F11 is the window's own key: it flips the setting, which the next frame applies.
      if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11 && DisplaySettings::current != nullptr) {
        DisplaySettings::current->fullscreen = !DisplaySettings::current->fullscreen;
      }
      if (event.key.repeat == 0) {
        if (const std::optional<platform::Key> key = GameKey(event.key.keysym.sym)) scene.keyboard().Press(*key);
      }
      break;
    case SDL_MOUSEWHEEL: {
      const float notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      pointer.Wheel(notches, ToViewport(MouseToPixel(event.wheel.mouseX, event.wheel.mouseY)));
      break;
    }
    default:
      break;
  }
  return true;
}

void Window::HandleWindowEvent(const SDL_WindowEvent& event, platform::Scene& scene) {
  switch (event.event) {
    // The release of a press held now may never reach us.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      scene.pointer().Cancel();
      break;
    // Only a window out of sight pauses: the time away is then paid once, by the offline
    // earnings, so the game must not also play on meanwhile. Focus alone changes nothing.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      scene.pointer().Cancel();
      SetPaused(true, scene);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      SetPaused(false, scene);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateViewport();
      // A minimised window has no area: the scene keeps the last screen it could lay out.
      if (viewport_.width > 0 && viewport_.height > 0) scene.SetScreen(ViewportScreen());
      break;
    default:
      break;
  }
}

void Window::SetPaused(bool paused, platform::Scene& scene) {
  // Minimising and hiding may both report; the scene hears each change once.
  if (paused == paused_) return;
  paused_ = paused;
  scene.Pause(paused);
}

void Window::ShowIcon(const platform::Resources& resources, platform::Log& log) {
  // Tried once: a missing icon is worth one warning, not one per restart of the scene.
  iconTried_ = true;
  const std::optional<std::filesystem::path> path = resources.FindFile(kIconName, {}, "Window icon");
  if (!path) return;
  SDL_Surface* icon = IMG_Load(path->string().c_str());
  if (icon == nullptr) {
    log.Warning(
        fmt::format("Window icon could not be read: {} ({}); the window has none", path->string(), IMG_GetError()));
    return;
  }
  // SDL keeps its own copy of the pixels.
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Window::FollowDisplaySettings(platform::Log& log) {
  DisplaySettings* settings = DisplaySettings::current;
  if (!placementRestored_) {
    placementRestored_ = true;
    if (settings != nullptr && settings->window.Known()) {
      const WindowPlacement& saved = settings->window;
      RestorePlacement(saved.x, saved.y, saved.width, saved.height, log);
    }
    SDL_ShowWindow(window_);
  }
  if (settings == nullptr) return;

  SwitchFullscreen(settings->fullscreen, log);
  // A refused switch shows as such in the settings.
  settings->fullscreen = fullscreen_;

  // Only a plain window's size and place are worth keeping: a fullscreen or maximised one would
  // come back as a window the size of the screen, a minimised one as nothing.
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (fullscreen_ || (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
  WindowPlacement now;
  SDL_GetWindowPosition(window_, &now.x, &now.y);
  SDL_GetWindowSize(window_, &now.width, &now.height);
  if (now.Known()) settings->window = now;
}

void Window::RestorePlacement(int x, int y, int width, int height, platform::Log& log) {
  std::vector<platform::PixelRect> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      displays.push_back({usable.x, usable.y, usable.w, usable.h});
    }
  }
  // With no display known the saved place could be anywhere: the default one is safer.
  if (displays.empty()) return;
  int minimumWidth = 0;
  int minimumHeight = 0;
  SDL_GetWindowMinimumSize(window_, &minimumWidth, &minimumHeight);
  const platform::PixelRect fitted =
      platform::FitOnDisplays({x, y, width, height}, displays, minimumWidth, minimumHeight);
  log.Line(fmt::format("Window: saved at {},{} size {}x{}; opens at {},{} size {}x{}", x, y, width, height, fitted.x,
                       fitted.y, fitted.width, fitted.height));
  SDL_SetWindowSize(window_, fitted.width, fitted.height);
  SDL_SetWindowPosition(window_, fitted.x, fitted.y);
  UpdateViewport();
}

void Window::SwitchFullscreen(bool on, platform::Log& log) {
  if (on == fullscreen_) return;
  // The desktop's own mode: no change of resolution, and the letterbox fills the rest.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log.Warning(std::string("The window could not switch ") + (on ? "to" : "from") + " fullscreen: " + SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

platform::Vec2 Window::MouseToPixel(int x, int y) const {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return {static_cast<float>(x), static_cast<float>(y)};
  return {static_cast<float>(x) * static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
          static_cast<float>(y) * static_cast<float>(outputHeight) / static_cast<float>(windowHeight)};
}

platform::Vec2 Window::FingerToPixel(float x, float y) const {
  // Finger positions are fractions of the window.
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  return {x * static_cast<float>(outputWidth), y * static_cast<float>(outputHeight)};
}

platform::Vec2 Window::ToViewport(platform::Vec2 outputPixel) const {
  return platform::ViewMapping{viewport_}.OutputToScreen(outputPixel);
}
