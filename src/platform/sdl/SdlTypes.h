#pragma once

#include <SDL.h>

#include "platform/Math.h"
#include "platform/ViewMapping.h"

namespace platform {

// The engine's own geometry as SDL wants it, converted only where SDL is called.
inline SDL_Rect ToSdlRect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
inline SDL_FRect ToSdlRect(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
inline SDL_FPoint ToSdlPoint(Vec2 point) { return {point.x, point.y}; }

}  // namespace platform
