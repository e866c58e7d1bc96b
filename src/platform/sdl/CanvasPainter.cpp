#include "platform/sdl/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ViewMapping.h"
#include "platform/WidgetLayout.h"
#include "platform/Widgets.h"
#include "platform/sdl/SdlTypes.h"
#include "platform/sdl/Shapes.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"

namespace platform {

namespace {

/// A button the player cannot press reads as switched off: darker, but as solid as it was, so
/// the balls flying behind the gem buttons never show through one.
Color Dimmed(Color color) { return {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a}; }

/// The largest rectangle of the picture's aspect centred in the box.
SDL_FRect FitAspect(const SDL_FRect& box, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return box;
  const float scale = std::min(box.w / static_cast<float>(pictureWidth), box.h / static_cast<float>(pictureHeight));
  const float width = static_cast<float>(pictureWidth) * scale;
  const float height = static_cast<float>(pictureHeight) * scale;
  return {box.x + (box.w - width) / 2, box.y + (box.h - height) / 2, width, height};
}

/// The height scale the widget is drawn at, its parents' up to the canvas included, as the layout
/// applies them: a text shrinks and grows with the box it is laid out in (a window shrunk to fit a
/// short screen keeps its lines inside their buttons).
float DrawnScale(const GameObject& widget) {
  float scale = 1.0f;
  for (const GameObject* at = &widget; at != nullptr && at->GetComponent<Canvas>() == nullptr; at = at->Parent()) {
    scale *= std::fabs(at->LocalScale().y);
  }
  return scale;
}

/// The pixels a box covers, rounded outward so nothing inside it is cut.
SDL_Rect Covering(const SDL_FRect& box) {
  const int left = static_cast<int>(std::floor(box.x));
  const int top = static_cast<int>(std::floor(box.y));
  const int right = static_cast<int>(std::ceil(box.x + box.w));
  const int bottom = static_cast<int>(std::ceil(box.y + box.h));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

void CanvasPainter::Draw(const Canvas& canvas) {
  clip_.reset();
  ApplyClip();
  DrawWidget(canvas, canvas.Owner());
  clip_.reset();
  ApplyClip();
}

void CanvasPainter::DrawWidget(const Canvas& canvas, const GameObject& widget) {
  if (!widget.ActiveSelf() || widget.IsDestroyed()) return;
  const SDL_FRect box = ToSdlRect(mapping_.CanvasToScreen(canvas.RectOf(widget)));

  DrawImage(widget, box);
  DrawSlider(widget, box);
  DrawText(widget, box);
  DrawChildren(canvas, widget, box, ActiveListLayout(widget) != nullptr);
}

void CanvasPainter::DrawChildren(const Canvas& canvas, const GameObject& widget, const SDL_FRect& box, bool clipped) {
  if (widget.Children().empty()) return;
  const std::optional<SDL_Rect> outer = clip_;
  if (clipped) {
    // A list inside a list shows only where both do.
    SDL_Rect inner = Covering(box);
    if (outer && !SDL_IntersectRect(&*outer, &inner, &inner)) return;
    if (inner.w <= 0 || inner.h <= 0) return;
    clip_ = inner;
    ApplyClip();
  }

  for (const GameObject* child : widget.Children()) DrawWidget(canvas, *child);

  if (clipped) {
    clip_ = outer;
    ApplyClip();
  }
}

void CanvasPainter::DrawImage(const GameObject& widget, const SDL_FRect& box) {
  const Image* image = widget.GetEnabledComponent<const Image>();
  if (image == nullptr) return;
  const Button* button = widget.GetEnabledComponent<const Button>();
  const Color scaled = image->color.WithAlpha(std::clamp(image->color.a * image->alphaScale, 0.0f, 1.0f));
  const Color color = button != nullptr && !button->interactable ? Dimmed(scaled) : scaled;

  if (!image->picture.empty()) {
    const TextureCache::Picture& picture = pictures_.Get(image->picture);
    const SDL_FRect target = image->preserveAspect ? FitAspect(box, picture.width, picture.height) : box;
    // A missing picture (logged once by the cache) leaves the plain rectangle in its place.
    if (DrawPicture(renderer_, picture, target, color)) return;
  }
  shapes_.FillRoundedRect(box, image->cornerRadius * mapping_.PixelsPerCanvasUnit(), ToSdlColor(color));
}

void CanvasPainter::DrawSlider(const GameObject& widget, const SDL_FRect& box) {
  const Slider* slider = widget.GetEnabledComponent<const Slider>();
  if (slider == nullptr) return;
  const float radius = box.h / 2;
  shapes_.FillRoundedRect(box, radius, ToSdlColor(slider->background));
  const float filled = box.w * slider->Fraction();
  if (filled > 0.0f) shapes_.FillRoundedRect({box.x, box.y, filled, box.h}, radius, ToSdlColor(slider->fill));
}

void CanvasPainter::DrawText(const GameObject& widget, const SDL_FRect& box) {
  const Text* text = widget.GetEnabledComponent<const Text>();
  if (text == nullptr || text->text.empty() || !(text->fontSize > 0.0f)) return;

  TextStyle style;
  style.pixelSize =
      std::max(1, static_cast<int>(std::lround(text->fontSize * DrawnScale(widget) * mapping_.PixelsPerCanvasUnit())));
  style.bold = text->bold;
  style.align = text->align;
  if (text->wrap) {
    style.wrapWidth = std::max(1, static_cast<int>(std::floor(box.w)));
  } else {
    // A line wider than its rectangle gets a smaller font rather than spilling over.
    style.pixelSize = text_.FitSize(text->text, style.pixelSize, text->bold, box.w);
  }
  text_.Draw(text->text, style, text->color, box);
}

void CanvasPainter::ApplyClip() {
  if (clip_) {
    SDL_RenderSetClipRect(renderer_, &*clip_);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

}  // namespace platform
