/*
 * Both starts run under the same mutex and report success as a bool; a failed start is tried again
 * on the next call, though its warning is not repeated.
 */
#include "platform/sdl/SdlLibraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <mutex>
#include <string>

#include "platform/Log.h"

namespace platform {

namespace {

std::mutex startMutex;

}  // namespace

bool EnsureFontLibrary(Log& log) {
  std::lock_guard lock(startMutex);
  static bool reported = false;
  // TTF_Init counts its calls, so the library's own count is checked first and a running SDL_ttf
  // is not started twice.
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() == 0) return true;
  if (!reported) log.Warning(std::string("Text cannot be drawn: SDL_ttf failed to start: ") + TTF_GetError());
  reported = true;
  return false;
}

bool EnsureImageLibrary(Log& log) {
  std::lock_guard lock(startMutex);
  static bool started = false;
  static bool reported = false;
  if (started) return true;
  // PNG is the one format the game ships and saves; the others are not needed.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0) {
    started = true;
    return true;
  }
  if (!reported) log.Warning(std::string("Images cannot be loaded: SDL_image failed to start: ") + IMG_GetError());
  reported = true;
  return false;
}

}  // namespace platform
