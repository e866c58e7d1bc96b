#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace platform {

// Rectangles print as numbers in failure messages, not as bytes.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

inline RectTransform Anchored(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 position = {}) {
  RectTransform rect;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = sizeDelta;
  rect.anchoredPosition = position;
  return rect;
}

/// A scene with a canvas, seeded random numbers, a captured log and widgets found by name.
class WidgetFixture : public ::testing::Test {
 protected:
  WidgetFixture() {
    log.SetEchoToStderr(false);
    log.StartCapture();
  }

  Log log;
  Random random{7};
  Platform platform{.random = &random, .log = &log};
  Scene scene{platform, Screen{1125, 2436}};
  GameObject& canvasObject = scene.CreateObject("canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  std::map<std::string, GameObject*> widgets;

  GameObject& Widget(const std::string& name, RectTransform rect, GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject(name, parent != nullptr ? parent : &canvasObject);
    object.rect = rect;
    widgets[name] = &object;
    return object;
  }
  Button& AddButton(const std::string& name, RectTransform rect, GameObject* parent = nullptr) {
    return Widget(name, rect, parent).AddComponent<Button>();
  }
  GameObject& W(const std::string& name) { return *widgets.at(name); }
  Rect RectOf(const std::string& name) { return canvas.RectOf(W(name)); }
  /// The name of the button under the point, or "" for none.
  std::string ButtonNameAt(Vec2 point) {
    Button* button = canvas.ButtonAt(point);
    return button != nullptr ? button->Owner().name : "";
  }
};

}  // namespace platform
