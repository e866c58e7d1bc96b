#pragma once

#include "platform/Math.h"
#include "platform/Platform.h"

namespace platform {

class GameObject;
class ListLayout;

/// Where a widget sits as the layout sees it: `layout` is its rectangle before any scale, in the
/// same units as its parents' layout rectangles; `scale` and `offset` map layout units to canvas
/// units and carry the scales of the widget and of all its parents (each about its own centre),
/// so a scaled button takes its label with it.
struct WidgetFrame {
  Rect layout;
  Vec2 scale{1.0f, 1.0f};
  Vec2 offset{0.0f, 0.0f};

  /// The rectangle as drawn, in canvas units.
  Rect OnCanvas() const;
};

/// The canvas rectangle for a screen: the reference width and the height its aspect gives. A
/// screen with no area (a minimised window) is laid out as the default screen.
Rect CanvasBounds(const Screen& screen);
/// Whether the screen has an area the canvas can be fitted to.
bool IsUsableScreen(const Screen& screen);

/// The frame of a child placed inside its parent's frame: its rectangle resolved in the parent's,
/// or, when the parent is a list, stacked in the list's rows. This is the one place a widget's
/// placement is decided; everything that needs a widget's rectangle comes through here.
WidgetFrame ChildWidgetFrame(const WidgetFrame& parent, const GameObject& child);
/// The frame of `widget` walking down from `root`, whose frame is `rootBounds` unscaled. A widget
/// not under `root` is walked from its topmost ancestor, which is placed inside `rootBounds`.
WidgetFrame WidgetFrameOf(const GameObject& widget, const GameObject* root, Rect rootBounds);
/// The nearest of the object and its ancestors that carries a Canvas, or nullptr.
const GameObject* CanvasRootOf(const GameObject& object);

/// The object's list layout if it has an enabled one: only then are its children stacked and
/// clipped.
const ListLayout* ActiveListLayout(const GameObject& object);
/// Whether a child of a list takes a row: active and not waiting for destruction.
bool IsListRow(const GameObject& child);
/// The top of `row` among the list's rows (scroll applied), in the list's layout units.
float ListRowTop(const GameObject& list, const ListLayout& layout, Rect listRect, const GameObject& row);
/// The share of the list's rectangle that `row` is placed in: the whole rectangle in a list of
/// one column, else the column the row falls in.
Rect ListRowColumn(const GameObject& list, const ListLayout& layout, Rect listRect, const GameObject& row);
/// Height of all rows with the spacing between them and the padding above and below.
float ListContentHeight(const GameObject& list, const ListLayout& layout, Rect listRect);

}  // namespace platform
