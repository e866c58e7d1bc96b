#pragma once

#include <string>

namespace platform {

class Log;
class Resources;
class Scene;

/// Draws the scene as the window would, into an off-screen frame of `width` x `height` pixels
/// (the game letterboxed to the scene's screen aspect), and writes it as a PNG. Needs no display
/// and no SDL video subsystem. Returns false, with the reason in the log, when the size is not
/// positive, the frame cannot be made or the file cannot be written; it never throws.
bool WriteScreenshot(const Scene& scene, Resources& resources, Log& log, const std::string& pngPath, int width,
                     int height);

}  // namespace platform
