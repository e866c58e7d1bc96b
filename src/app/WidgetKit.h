#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "platform/Widgets.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// Small builders for the interface, so the scene assembly reads as a description of the screen.
/// Every builder creates one object under `parent` with the given rectangle (canvas units).
namespace kit {

/// The game's palette.
namespace colors {
inline constexpr platform::Color kPanel = platform::Color::Rgba8(26, 28, 48);
inline constexpr platform::Color kPanelRaised = platform::Color::Rgba8(40, 43, 70);
inline constexpr platform::Color kAccent = platform::Color::Rgba8(255, 196, 64);
inline constexpr platform::Color kBuy = platform::Color::Rgba8(58, 168, 96);
inline constexpr platform::Color kMoney = platform::Color::Rgba8(140, 235, 140);
inline constexpr platform::Color kGem = platform::Color::Rgba8(110, 220, 255);
inline constexpr platform::Color kMuted = platform::Color::Rgba8(170, 175, 200);
}  // namespace colors

/// An object with only a rectangle: a group to lay other widgets in.
platform::GameObject& Group(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                            const platform::RectTransform& rect);

/// A filled (optionally rounded) rectangle.
platform::Image& Box(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                     const platform::RectTransform& rect, platform::Color color, float cornerRadius = 0.0f);

struct TextStyle {
  float size = 48.0f;
  platform::TextAlign align = platform::TextAlign::Left;
  platform::Color color = platform::Color::White();
  bool bold = false;
  bool wrap = false;
};
platform::Text& Label(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                      const platform::RectTransform& rect, const std::string& text, const TextStyle& style);

/// A rounded button with a centred caption (which may be empty: the caller adds its own content).
struct CaptionedButton {
  platform::Button* button;
  platform::Image* image;
  platform::Text* caption;
};
CaptionedButton Button(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                       const platform::RectTransform& rect, const std::string& caption, platform::Color color,
                       float captionSize = 44.0f);

/// A window over a shade that dims the whole canvas and takes every tap that misses the window:
/// what a modal is made of. The shade is named `name` and is the object to show and hide; the
/// window, a raised rounded panel, is returned for the content.
platform::GameObject& ShadedWindow(platform::Scene& scene, platform::GameObject& canvas, const std::string& name,
                                   float shadeAlpha, const std::string& windowName,
                                   const platform::RectTransform& windowRect);

/// A question's window, centred over a shade on a canvas of its own (`name` + "_canvas"), so it
/// lies above every panel and modal of the main canvas. The shade is named `name`, the window
/// `name` + "_window".
struct Dialog {
  platform::GameObject& canvas;  ///< holds the dialog's component
  platform::GameObject& window;  ///< for the content; its parent is the shade
};
Dialog DialogOnItsOwnCanvas(platform::Scene& scene, const std::string& name, float width, float height);

}  // namespace kit
