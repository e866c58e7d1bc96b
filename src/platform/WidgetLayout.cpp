#include "platform/WidgetLayout.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace platform {

namespace {

/// The child's frame once its own scale is applied about the centre of its rectangle.
WidgetFrame ScaledAboutCentre(const WidgetFrame& parent, Rect placed, Vec2 scale) {
  const Vec2 centre{placed.x + placed.width * 0.5f, placed.y + placed.height * 0.5f};
  // Scaling p about c is s·p + c·(1 − s); composed with the parent's mapping. With s = 1 the
  // offset gains exactly zero, so unscaled widgets keep exact rectangles.
  WidgetFrame frame;
  frame.layout = placed;
  frame.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
  frame.offset = {parent.offset.x + parent.scale.x * centre.x * (1.0f - scale.x),
                  parent.offset.y + parent.scale.y * centre.y * (1.0f - scale.y)};
  return frame;
}

/// A span mapped by a negative scale comes out reversed; turn it back so it still contains points.
void Unflip(float& start, float& length) {
  if (length >= 0.0f) return;
  start += length;
  length = -length;
}

float RowHeight(const GameObject& row, Rect listRect) { return row.rect.Resolve(listRect).height; }

int ColumnCount(const ListLayout& layout) { return std::max(layout.columns, 1); }

/// The list's rows up to `stop` (nullptr: all of them), taken line by line.
struct Lines {
  float height = 0.0f;    ///< the start given, plus each full line with the spacing after it
  int fullLines = 0;      ///< lines filled before `stop`
  int rowsInLine = 0;     ///< rows before `stop` in the line it falls in: its column
  float openLine = 0.0f;  ///< the tallest of those rows
};
Lines MeasureLines(const GameObject& list, const ListLayout& layout, Rect listRect, const GameObject* stop,
                   float start = 0.0f) {
  const int columns = ColumnCount(layout);
  Lines lines;
  lines.height = start;
  for (const GameObject* child : list.Children()) {
    if (child == stop) break;
    if (!IsListRow(*child)) continue;
    lines.openLine = std::max(lines.openLine, RowHeight(*child, listRect));
    if (++lines.rowsInLine == columns) {
      lines.height += lines.openLine + layout.spacing;
      ++lines.fullLines;
      lines.rowsInLine = 0;
      lines.openLine = 0.0f;
    }
  }
  return lines;
}

}  // namespace

Rect WidgetFrame::OnCanvas() const {
  Rect mapped{offset.x + scale.x * layout.x, offset.y + scale.y * layout.y, scale.x * layout.width,
              scale.y * layout.height};
  Unflip(mapped.x, mapped.width);
  Unflip(mapped.y, mapped.height);
  return mapped;
}

bool IsUsableScreen(const Screen& screen) { return screen.width > 0 && screen.height > 0; }

Rect CanvasBounds(const Screen& screen) {
  const Screen used = IsUsableScreen(screen) ? screen : Screen{};
  return {0.0f, 0.0f, Canvas::kReferenceWidth,
          Canvas::kReferenceWidth * static_cast<float>(used.height) / static_cast<float>(used.width)};
}

WidgetFrame ChildWidgetFrame(const WidgetFrame& parent, const GameObject& child) {
  Rect placed = child.rect.Resolve(parent.layout);
  // A list row keeps its own horizontal placement (in its column) and height; only its top comes
  // from the stack.
  const GameObject* owner = child.Parent();
  if (owner != nullptr) {
    if (const ListLayout* list = ActiveListLayout(*owner)) {
      if (ColumnCount(*list) > 1) placed = child.rect.Resolve(ListRowColumn(*owner, *list, parent.layout, child));
      placed.y = ListRowTop(*owner, *list, parent.layout, child);
    }
  }
  return ScaledAboutCentre(parent, placed, child.LocalScale().XY());
}

WidgetFrame WidgetFrameOf(const GameObject& widget, const GameObject* root, Rect rootBounds) {
  if (&widget == root) return WidgetFrame{rootBounds};
  const GameObject* parent = widget.Parent();
  const WidgetFrame parentFrame =
      parent != nullptr ? WidgetFrameOf(*parent, root, rootBounds) : WidgetFrame{rootBounds};
  return ChildWidgetFrame(parentFrame, widget);
}

const GameObject* CanvasRootOf(const GameObject& object) {
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (at->GetComponent<Canvas>() != nullptr) return at;
  }
  return nullptr;
}

const ListLayout* ActiveListLayout(const GameObject& object) {
  const auto* list = object.GetComponent<ListLayout>();
  return list != nullptr && list->enabled ? list : nullptr;
}

bool IsListRow(const GameObject& child) { return child.ActiveSelf() && !child.IsDestroyed(); }

float ListRowTop(const GameObject& list, const ListLayout& layout, Rect listRect, const GameObject& row) {
  return MeasureLines(list, layout, listRect, &row, listRect.y + layout.padding - layout.scroll).height;
}

Rect ListRowColumn(const GameObject& list, const ListLayout& layout, Rect listRect, const GameObject& row) {
  const int columns = ColumnCount(layout);
  if (columns == 1) return listRect;
  const float width = listRect.width / static_cast<float>(columns);
  const int column = MeasureLines(list, layout, listRect, &row).rowsInLine;
  return {listRect.x + width * static_cast<float>(column), listRect.y, width, listRect.height};
}

float ListContentHeight(const GameObject& list, const ListLayout& layout, Rect listRect) {
  const Lines lines = MeasureLines(list, layout, listRect, nullptr);
  // Every full line carries the spacing after it; the last line, full or not, takes none.
  float height = lines.height;
  if (lines.rowsInLine > 0) {
    height += lines.openLine;
  } else if (lines.fullLines > 0) {
    height -= layout.spacing;
  }
  return layout.padding + height + layout.padding;
}

}  // namespace platform
