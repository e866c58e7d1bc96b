#include "platform/Widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/WidgetLayout.h"

namespace platform {

namespace {

/// The object's enabled button, if it has one.
Button* ButtonOf(const GameObject& object) {
  for (const auto& component : object.Components()) {
    auto* button = dynamic_cast<Button*>(component.get());
    if (button != nullptr && button->enabled) return button;
  }
  return nullptr;
}

/// Buttons always stop a tap; images only when they say so (a decorative overlay lets it through).
bool BlocksTaps(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (!component->enabled) continue;
    if (dynamic_cast<const Button*>(component.get()) != nullptr) return true;
    const auto* image = dynamic_cast<const Image*>(component.get());
    if (image != nullptr && image->raycastTarget) return true;
  }
  return false;
}

/// Walks the widgets under `parent` in drawing order (a parent before its children, earlier
/// siblings before later ones) and keeps the last tap-blocker whose rectangle holds the point.
void FindTopmostBlocker(const GameObject& parent, const WidgetFrame& parentFrame, Vec2 point,
                        const GameObject*& topmost) {
  for (const GameObject* child : parent.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    const WidgetFrame frame = ChildWidgetFrame(parentFrame, *child);
    const bool under = frame.OnCanvas().Contains(point);
    if (under && BlocksTaps(*child)) topmost = child;

    // A list clips what it holds: outside the list, none of its rows can be hit.
    if (!under && ActiveListLayout(*child) != nullptr) continue;
    FindTopmostBlocker(*child, frame, point, topmost);
  }
}

/// The list's rectangle before scale, where its rows are stacked.
Rect ListRectOf(const ListLayout& list) {
  const GameObject& owner = list.Owner();
  return WidgetFrameOf(owner, CanvasRootOf(owner), CanvasBounds(owner.GetScene().screen())).layout;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Canvas

Screen Canvas::CheckedScreen() const {
  const Screen screen = Owner().GetScene().screen();
  if (IsUsableScreen(screen)) {
    warnedUnusableScreen_ = false;  // a later minimise is worth a warning of its own
    return screen;
  }
  if (!warnedUnusableScreen_) {
    warnedUnusableScreen_ = true;
    const Screen fallback;
    Warn(fmt::format("Canvas: the screen is {}x{} pixels; laying the interface out for {}x{} until it has an area",
                     screen.width, screen.height, fallback.width, fallback.height));
  }
  return Screen{};
}

Rect Canvas::Bounds() const { return CanvasBounds(CheckedScreen()); }

float Canvas::UnitsPerPixel() const { return kReferenceWidth / static_cast<float>(CheckedScreen().width); }

Rect Canvas::RectOf(const GameObject& widget) const { return WidgetFrameOf(widget, &Owner(), Bounds()).OnCanvas(); }

const GameObject* Canvas::TopmostBlockerAt(Vec2 canvasPoint) const {
  const GameObject& root = Owner();
  if (!Scene::IsLive(root)) return nullptr;
  const GameObject* topmost = nullptr;
  FindTopmostBlocker(root, WidgetFrame{Bounds()}, canvasPoint, topmost);
  return topmost;
}

Button* Canvas::ButtonAt(Vec2 canvasPoint) const {
  // Only the topmost blocker counts: a panel over a button, or a dimmed button, takes the tap.
  const GameObject* topmost = TopmostBlockerAt(canvasPoint);
  if (topmost == nullptr) return nullptr;
  Button* button = ButtonOf(*topmost);
  return button != nullptr && button->interactable ? button : nullptr;
}

bool Canvas::BlocksTap(Vec2 canvasPoint) const { return TopmostBlockerAt(canvasPoint) != nullptr; }

bool Canvas::Click(Vec2 canvasPoint) const {
  // Decided before clicking: a listener that closes the panel under the point must not let the
  // same tap fall through to the field.
  const GameObject* topmost = TopmostBlockerAt(canvasPoint);
  if (topmost == nullptr) return false;
  if (Button* button = ButtonOf(*topmost); button != nullptr && button->interactable) button->Click();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Button, Slider, ListLayout

bool Button::Click() {
  if (!interactable || !Owner().ActiveInHierarchy()) return false;
  // A copy: a listener may remove the listeners (a row rebinding itself) or destroy the button.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& listener : listeners) {
    if (listener) listener();
  }
  return true;
}

float Slider::Fraction() const {
  // Written so that NaN anywhere gives 0 rather than a bar the renderer cannot draw.
  const float range = maxValue - minValue;
  if (!(range > 0.0f)) return 0.0f;
  const float fraction = (value - minValue) / range;
  if (!(fraction > 0.0f)) return 0.0f;
  return std::min(fraction, 1.0f);
}

float ListLayout::ContentHeight() const { return ListContentHeight(Owner(), *this, ListRectOf(*this)); }

float ListLayout::MaxScroll() const {
  const Rect listRect = ListRectOf(*this);
  return std::max(0.0f, ListContentHeight(Owner(), *this, listRect) - listRect.height);
}

void ListLayout::ScrollBy(float delta) {
  if (!std::isfinite(delta)) {
    Warn(fmt::format("ListLayout on '{}': ignored a scroll by {}", Owner().name, delta));
    return;
  }
  // fmax/fmin rather than clamp: a scroll left as NaN comes back to the top.
  scroll = std::fmin(std::fmax(scroll + delta, 0.0f), MaxScroll());
}

}  // namespace platform
