#pragma once

#include "platform/Math.h"

namespace platform {

/// Where a widget sits inside its parent's rectangle, in canvas units (y down, origin top-left).
/// The anchors are fractions of the parent's rectangle; `sizeDelta` is added to the anchored
/// span and `anchoredPosition` moves the pivot away from the anchor point. With both anchors at
/// the same point, `sizeDelta` is simply the widget's size.
struct RectTransform {
  Vec2 anchorMin{0.0f, 0.0f};
  Vec2 anchorMax{0.0f, 0.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 pivot{0.0f, 0.0f};

  /// This rectangle placed inside the parent's (unscaled).
  Rect Resolve(const Rect& parent) const {
    const float anchorX0 = parent.x + anchorMin.x * parent.width;
    const float anchorY0 = parent.y + anchorMin.y * parent.height;
    const float width = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
    const float height = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
    const float pivotRefX = anchorX0 + (anchorMax.x - anchorMin.x) * parent.width * pivot.x;
    const float pivotRefY = anchorY0 + (anchorMax.y - anchorMin.y) * parent.height * pivot.y;
    return {pivotRefX + anchoredPosition.x - pivot.x * width, pivotRefY + anchoredPosition.y - pivot.y * height,
            width, height};
  }

  /// A fixed-size rectangle whose top-left corner is at (x, y) in the parent.
  static RectTransform At(float x, float y, float width, float height) {
    RectTransform r;
    r.anchoredPosition = {x, y};
    r.sizeDelta = {width, height};
    return r;
  }
  /// Fills the parent, less the given margins.
  static RectTransform Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) {
    RectTransform r;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.anchoredPosition = {left, top};
    r.sizeDelta = {-(left + right), -(top + bottom)};
    return r;
  }
};

}  // namespace platform
