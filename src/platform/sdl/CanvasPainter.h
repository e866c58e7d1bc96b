#pragma once

#include <SDL.h>

#include <optional>

namespace platform {

class Canvas;
class GameObject;
class ShapePainter;
class TextCache;
class TextureCache;
struct ViewMapping;

/// Draws a canvas's widget tree for one frame, depth-first in hierarchy order (a parent before
/// its children, siblings in order), skipping inactive objects. On each object the image comes
/// first, then the slider, then the text, so a label always shows over its own button. Children
/// of a list are clipped to the list's rectangle. Every rectangle comes from `Canvas::RectOf`.
/// Made for one `Draw` and dropped: it borrows everything it is given.
class CanvasPainter {
 public:
  CanvasPainter(SDL_Renderer* renderer, ShapePainter& shapes, TextCache& text, TextureCache& pictures,
                const ViewMapping& mapping)
      : renderer_(renderer), shapes_(shapes), text_(text), pictures_(pictures), mapping_(mapping) {}

  /// Leaves the clip rectangle as it found it (none).
  void Draw(const Canvas& canvas);

 private:
  void DrawWidget(const Canvas& canvas, const GameObject& widget);
  void DrawChildren(const Canvas& canvas, const GameObject& widget, const SDL_FRect& box, bool clipped);
  void DrawImage(const GameObject& widget, const SDL_FRect& box);
  void DrawSlider(const GameObject& widget, const SDL_FRect& box);
  void DrawText(const GameObject& widget, const SDL_FRect& box);
  void ApplyClip();

  SDL_Renderer* renderer_;
  ShapePainter& shapes_;
  TextCache& text_;
  TextureCache& pictures_;
  const ViewMapping& mapping_;
  std::optional<SDL_Rect> clip_;  ///< viewport pixels; none: nothing clipped
};

}  // namespace platform
