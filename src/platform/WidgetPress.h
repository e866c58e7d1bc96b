#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace platform {

class GameObject;
class Scene;

/// Finding a widget by name and pressing it the way a player does: through the scene's pointer,
/// at a point of the screen where the widget shows. Whatever a click there would do is what
/// happens, so a hidden, covered or non-interactable button cannot be used this way.

/// The object named `name` under `under` (any depth; the whole scene when `under` is null),
/// preferring one that is shown; nullptr when there is none or it waits for destruction.
GameObject* FindWidget(const Scene& scene, std::string_view name, const GameObject* under = nullptr);
/// The same under the first shown object named `under`; nullptr when that is not shown.
GameObject* FindWidget(const Scene& scene, std::string_view name, std::string_view under);

/// The middle of the widget as its canvas lays it out, in canvas units; none when it lies under
/// no canvas.
std::optional<Vec2> WidgetCentre(const GameObject& widget);

/// Scrolls the lists holding the widget (with the pointer's wheel over them) until the widget
/// lies inside each; returns whether it does. A widget in no list is always in view.
bool ScrollIntoView(Scene& scene, const GameObject& widget);

/// Presses the widget: scrolls it into view, then taps the first point of it (its middle first)
/// at which its own button is the one a tap would click. Returns whether such a point was found
/// and tapped. With no such point nothing is tapped, except that a shown button that is not
/// interactable is pressed in its middle as a player would press a dimmed button, which the
/// interface takes and ignores; that too returns false.
bool PressWidget(Scene& scene, const GameObject& widget);

/// Taps a world point (the middle of a gem's cell, say) through the pointer; the interface still
/// hears it first. Returns whether a collider on the field took it.
bool TapWorldPoint(Scene& scene, Vec2 worldPoint);

}  // namespace platform
