/*
 * Builds interface widgets by layering small builders: Group makes an object with a rectangle, Box
 * and Label add an image or text to one, and Button and ShadedWindow combine those. The objects
 * are created in the scene under the given parent, and callers get references or pointers to fill
 * in or wire up. DialogOnItsOwnCanvas starts a separate canvas instead of using a parent.
 */
#include "app/WidgetKit.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace kit {

platform::GameObject& Group(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                            const platform::RectTransform& rect) {
  platform::GameObject& object = scene.CreateObject(name, &parent);
  object.rect = rect;
  return object;
}

platform::Image& Box(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                     const platform::RectTransform& rect, platform::Color color, float cornerRadius) {
  auto& image = Group(scene, parent, name, rect).AddComponent<platform::Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

platform::Text& Label(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                      const platform::RectTransform& rect, const std::string& text, const TextStyle& style) {
  auto& label = Group(scene, parent, name, rect).AddComponent<platform::Text>();
  label.text = text;
  label.fontSize = style.size;
  label.align = style.align;
  label.color = style.color;
  label.bold = style.bold;
  label.wrap = style.wrap;
  return label;
}

CaptionedButton Button(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                       const platform::RectTransform& rect, const std::string& caption, platform::Color color,
                       float captionSize) {
  platform::Image& image = Box(scene, parent, name, rect, color, 24.0f);
  platform::GameObject& object = image.Owner();
  // The button sits on the same object as its image, while the caption is a child object, so text
  // set later leaves the background alone.
  auto& button = object.AddComponent<platform::Button>();
  platform::Text& text = Label(scene, object, "caption", platform::RectTransform::Stretch(12, 0, 12, 0), caption,
                               {.size = captionSize, .align = platform::TextAlign::Center, .bold = true});
  return {&button, &image, &text};
}

platform::GameObject& ShadedWindow(platform::Scene& scene, platform::GameObject& canvas, const std::string& name,
                                   float shadeAlpha, const std::string& windowName,
                                   const platform::RectTransform& windowRect) {
  platform::GameObject& shade =
      Box(scene, canvas, name, platform::RectTransform::Stretch(), platform::Color::Black().WithAlpha(shadeAlpha))
          .Owner();
  // The window is the shade's child, so hiding the shade hides both, and callers reach the shade
  // through the window's parent.
  return Box(scene, shade, windowName, windowRect, colors::kPanelRaised, 36.0f).Owner();
}

Dialog DialogOnItsOwnCanvas(platform::Scene& scene, const std::string& name, float width, float height) {
  // Created without a parent, and separate from the shade: a component placed here is not on the
  // object that gets hidden.
  platform::GameObject& host = scene.CreateObject(name + "_canvas");
  host.AddComponent<platform::Canvas>();
  platform::RectTransform rect = platform::RectTransform::At(0, 0, width, height);
  // Equal anchors pin the window to one point, the canvas centre, and the matching pivot puts its
  // own middle there: a 900 by 760 window reaches 450 to either side and 380 up and down.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  return {host, ShadedWindow(scene, host, name, 0.6f, name + "_window", rect)};
}

}  // namespace kit
