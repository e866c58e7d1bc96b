#include "platform/Pointer.h"

#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/WidgetLayout.h"
#include "platform/Widgets.h"

namespace platform {

namespace {

float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

/// The enabled canvas the widget is drawn on, or nullptr: a widget under no canvas, or under a
/// switched-off one, is not on the screen.
const Canvas* DrawnOn(const GameObject& widget) {
  const GameObject* root = CanvasRootOf(widget);
  if (root == nullptr) return nullptr;
  const auto* canvas = root->GetComponent<Canvas>();
  return canvas != nullptr && canvas->enabled ? canvas : nullptr;
}

}  // namespace

std::optional<ViewMapping> Pointer::Mapping() const {
  const Screen screen = scene_.screen();
  if (!IsUsableScreen(screen)) return std::nullopt;
  return ViewMapping::ForScreen(screen);
}

void Pointer::Press(Vec2 pixel) {
  held_.reset();
  const std::optional<ViewMapping> mapping = Mapping();
  if (!mapping || !mapping->ContainsScreenPixel(pixel)) return;

  const Vec2 point = mapping->ScreenToCanvas(pixel);
  Hold held{point, point, std::nullopt, false};
  if (const ListLayout* list = TopmostListAt(point)) held.listObject = list->Owner().Id();
  held_ = held;
}

void Pointer::Move(Vec2 pixel) {
  if (!held_) return;
  const std::optional<ViewMapping> mapping = Mapping();
  if (!mapping || !mapping->ContainsScreenPixel(pixel)) return;

  // Within the slop nothing scrolls, so a tap never nudges a list; once it is a drag, the list
  // catches up with the whole way travelled and the content stays under the finger.
  const Vec2 point = mapping->ScreenToCanvas(pixel);
  if (!held_->dragged && Distance(held_->start, point) > kTapSlop) held_->dragged = true;
  if (!held_->dragged) return;
  const float movedUp = held_->last.y - point.y;
  held_->last = point;

  // The list may have gone since the press began (destroyed at the end of a frame, or the scene
  // replaced): only a list still live in the scene is scrolled.
  if (!held_->listObject) return;
  if (ListLayout* list = LiveList(*held_->listObject)) list->ScrollBy(movedUp);
}

TapOutcome Pointer::Release(Vec2 pixel) {
  if (!held_) return TapOutcome::None;
  const Hold held = *held_;
  held_.reset();
  if (held.dragged) return TapOutcome::None;

  const std::optional<ViewMapping> mapping = Mapping();
  if (!mapping || !mapping->ContainsScreenPixel(pixel)) return TapOutcome::None;
  const Vec2 point = mapping->ScreenToCanvas(pixel);
  // Released far away with no move on the way: still not a tap.
  if (Distance(held.start, point) > kTapSlop) return TapOutcome::None;
  return TapAt(point, mapping->ScreenToWorld(pixel));
}

TapOutcome Pointer::Tap(Vec2 pixel) {
  Press(pixel);
  return Release(pixel);
}

bool Pointer::Wheel(float notches, Vec2 pixel) {
  if (!std::isfinite(notches) || notches == 0.0f) return false;
  const std::optional<ViewMapping> mapping = Mapping();
  if (!mapping || !mapping->ContainsScreenPixel(pixel)) return false;
  ListLayout* list = TopmostListAt(mapping->ScreenToCanvas(pixel));
  if (list == nullptr) return false;
  // Turned away from the player, the wheel shows what is above: the scroll goes back.
  list->ScrollBy(-notches * kWheelStep);
  return true;
}

TapOutcome Pointer::TapAt(Vec2 canvasPoint, Vec2 worldPoint) const {
  // The interface first, the topmost canvas first: a toast's own canvas over the game's. The
  // first canvas that takes the tap ends the walk before a listener's changes can matter.
  const std::vector<Canvas*> canvases = scene_.FindComponents<Canvas>();
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    if ((*canvas)->enabled && (*canvas)->Click(canvasPoint)) return TapOutcome::Interface;
  }
  return scene_.TapWorld(worldPoint) ? TapOutcome::Field : TapOutcome::Missed;
}

ListLayout* Pointer::TopmostListAt(Vec2 canvasPoint) const {
  // The latest list made is the one on top (a panel opened over another).
  const std::vector<ListLayout*> lists = scene_.FindComponents<ListLayout>();
  for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
    if (!(*list)->enabled) continue;
    const Canvas* canvas = DrawnOn((*list)->Owner());
    if (canvas != nullptr && canvas->RectOf((*list)->Owner()).Contains(canvasPoint)) return *list;
  }
  return nullptr;
}

ListLayout* Pointer::LiveList(std::uint64_t objectId) const {
  for (ListLayout* list : scene_.FindComponents<ListLayout>()) {
    if (list->enabled && list->Owner().Id() == objectId) return list;
  }
  return nullptr;
}

}  // namespace platform
