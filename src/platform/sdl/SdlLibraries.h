#pragma once

namespace platform {

class Log;

/// SDL_ttf and SDL_image, started on first use and kept for the life of the process. Both are
/// safe to call again and again (a screenshot after a window, one screenshot after another), and
/// neither needs SDL's video subsystem, so they work with no display. Failures are logged once.
bool EnsureFontLibrary(Log& log);
bool EnsureImageLibrary(Log& log);

}  // namespace platform
