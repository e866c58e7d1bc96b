/*
 * Passes the URL unchanged to SDL_OpenURL and logs either outcome; true means only that SDL
 * accepted the request.
 */
#include "platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/Log.h"

namespace platform {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.Warning("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  log_.Line("opened link: " + url);
  return true;
}

}  // namespace platform
