#pragma once

#include <filesystem>
#include <string>

namespace platform {

class Log;
class Resources;
class Scene;

/// Draws the scene as the window would, into an off-screen frame of `width` x `height` pixels
/// (the game letterboxed to the scene's screen aspect), and writes it as a PNG. Needs no display
/// and no SDL video subsystem. Returns false, with the reason in the log, when the size is not
/// positive, the frame cannot be made or the file cannot be written; it never throws. The file is
/// written whole or not at all: on any failure a file already at `pngPath` is left as it was.
bool WriteScreenshot(const Scene& scene, Resources& resources, Log& log, const std::string& pngPath, int width,
                     int height);

/// The screenshot the player asked for, at the scene's own size: refused (false, with the reason
/// told) when `pngPath` is the save or a file kept beside it, which a PNG would destroy; otherwise
/// as WriteScreenshot. Every front-end writes the player's screenshot through this one check.
bool WritePlayerScreenshot(const Scene& scene, Resources& resources, Log& log, const std::string& pngPath,
                           const std::filesystem::path& savePath);

}  // namespace platform
