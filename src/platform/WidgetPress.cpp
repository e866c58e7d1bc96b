#include "platform/WidgetPress.h"

#include <array>

#include "platform/GameObject.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/ViewMapping.h"
#include "platform/WidgetLayout.h"
#include "platform/Widgets.h"

namespace platform {

namespace {

/// Depth-first under `parent`, the shown match first; `hidden` keeps the first hidden one.
GameObject* Search(const GameObject& parent, std::string_view name, GameObject*& hidden) {
  for (GameObject* child : parent.Children()) {
    if (child->IsDestroyed()) continue;
    if (child->name == name) {
      if (child->ActiveInHierarchy()) return child;
      if (hidden == nullptr) hidden = child;
    }
    if (GameObject* found = Search(*child, name, hidden)) return found;
  }
  return nullptr;
}

const Canvas* CanvasOf(const GameObject& widget) {
  const GameObject* root = CanvasRootOf(widget);
  if (root == nullptr) return nullptr;
  const auto* canvas = root->GetComponent<Canvas>();
  return canvas != nullptr && canvas->enabled ? canvas : nullptr;
}

/// Where a player's finger would go, centre first, then a grid over the rectangle's inside (a
/// button half covered by the panel above it still shows its other half).
std::vector<Vec2> CandidatePoints(const Rect& rect) {
  std::vector<Vec2> points{{rect.x + rect.width / 2, rect.y + rect.height / 2}};
  constexpr std::array<float, 5> kAlong{0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  for (float v : kAlong) {
    for (float u : kAlong) points.push_back({rect.x + rect.width * u, rect.y + rect.height * v});
  }
  return points;
}

/// The widget's own enabled button, if it has one.
Button* OwnButton(const GameObject& widget) {
  Button* button = widget.GetComponent<Button>();
  return button != nullptr && button->enabled ? button : nullptr;
}

}  // namespace

GameObject* FindWidget(const Scene& scene, std::string_view name, const GameObject* under) {
  GameObject* hidden = nullptr;
  if (under != nullptr) {
    if (under->IsDestroyed()) return nullptr;
    GameObject* found = Search(*under, name, hidden);
    return found != nullptr ? found : hidden;
  }
  for (const auto& object : scene.Objects()) {
    if (object->Parent() != nullptr || object->IsDestroyed()) continue;
    if (object->name == name && object->ActiveInHierarchy()) return object.get();
    if (object->name == name && hidden == nullptr) hidden = object.get();
    if (GameObject* found = Search(*object, name, hidden)) return found;
  }
  return hidden;
}

GameObject* FindWidget(const Scene& scene, std::string_view name, std::string_view under) {
  GameObject* parent = FindWidget(scene, under, nullptr);
  if (parent == nullptr || !parent->ActiveInHierarchy()) return nullptr;
  return FindWidget(scene, name, parent);
}

std::optional<Vec2> WidgetCentre(const GameObject& widget) {
  const Canvas* canvas = CanvasOf(widget);
  if (canvas == nullptr) return std::nullopt;
  const Rect rect = canvas->RectOf(widget);
  return Vec2{rect.x + rect.width / 2, rect.y + rect.height / 2};
}

bool ScrollIntoView(Scene& scene, const GameObject& widget) {
  const Canvas* canvas = CanvasOf(widget);
  if (canvas == nullptr) return false;
  const ViewMapping mapping = ViewMapping::ForScreen(scene.screen());
  // Innermost list first; a list inside a scrolled list is moved by its own wheel.
  for (const GameObject* holder = widget.Parent(); holder != nullptr; holder = holder->Parent()) {
    const ListLayout* list = ActiveListLayout(*holder);
    if (list == nullptr) continue;
    // A notch is far shorter than any list, so a bounded number of them reaches every row.
    constexpr int kMaxNotches = 200;
    for (int notch = 0; notch < kMaxNotches; ++notch) {
      const Rect shown = canvas->RectOf(*holder);
      const Rect row = canvas->RectOf(widget);
      float notches = 0.0f;
      if (row.y < shown.y) notches = 1.0f;                                                  // above: scroll back
      if (row.y + row.height > shown.y + shown.height && row.y > shown.y) notches = -1.0f;  // below
      if (notches == 0.0f) break;
      const Vec2 middle{shown.x + shown.width / 2, shown.y + shown.height / 2};
      const float before = list->scroll;
      scene.pointer().Wheel(notches, mapping.CanvasToScreen(middle));
      if (list->scroll == before) break;  // at the end of the list, or another list is on top
    }
    const Rect shown = canvas->RectOf(*holder);
    const Rect row = canvas->RectOf(widget);
    if (row.y < shown.y - 0.5f || row.y + row.height > shown.y + shown.height + 0.5f) return false;
  }
  return true;
}

bool PressWidget(Scene& scene, const GameObject& widget) {
  if (widget.IsDestroyed() || !widget.ActiveInHierarchy()) return false;
  const Canvas* canvas = CanvasOf(widget);
  Button* button = OwnButton(widget);
  if (canvas == nullptr || button == nullptr) return false;
  ScrollIntoView(scene, widget);

  const ViewMapping mapping = ViewMapping::ForScreen(scene.screen());
  const Rect rect = canvas->RectOf(widget);
  for (const Vec2 point : CandidatePoints(rect)) {
    if (canvas->ButtonAt(point) != button) continue;
    return scene.pointer().Tap(mapping.CanvasToScreen(point)) == TapOutcome::Interface;
  }

  // A dimmed button on top of its middle: the player's press lands and the interface ignores it.
  const Vec2 middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
  if (!button->interactable && canvas->BlocksTap(middle) && canvas->ButtonAt(middle) == nullptr) {
    scene.pointer().Tap(mapping.CanvasToScreen(middle));
  }
  return false;
}

bool TapWorldPoint(Scene& scene, Vec2 worldPoint) {
  const ViewMapping mapping = ViewMapping::ForScreen(scene.screen());
  return scene.pointer().Tap(mapping.WorldToScreen(worldPoint)) == TapOutcome::Field;
}

}  // namespace platform
