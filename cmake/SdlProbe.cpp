// Built only by the layer tests: an SDL include in a target that must not see SDL, which has to
// fail with the guard's message (cmake/SdlGuard.cmake).
#include PELLOQUAY_SDL_PROBE_HEADER
